#include "world/zones/playanimation1.h"

ENG_REFLECT(playanimation1) {
  r.field("Animation", &playanimation1::Animation);
  r.field("timeStart", &playanimation1::timeStart);
  r.field("animationName", &playanimation1::animationName);
  r.method("iniciaanimacao", &playanimation1::iniciaanimacao);
}

void playanimation1::onEnable() {
  // Only the latest enabling counts: an earlier wait would start the animation early.
  stopRoutine("iniciaanimacao");
  startRoutine("iniciaanimacao");
}

eng::Routine playanimation1::iniciaanimacao() {
  if (Animation) Animation->setEnabled(false);
  co_await eng::wait(timeStart);
  if (!Animation) co_return;
  Animation->setEnabled(true);
  Animation->play(animationName);
}
