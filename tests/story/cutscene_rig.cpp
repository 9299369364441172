/*
 * Builds the dialogue box under a canvas, hands its parts and numbered text lists to the game
 * controller, and makes directors for the tests. `opened` goes through `director`, runs the
 * settling frames and only then opens the scene, so start and first physics step are over by then.
 */
#include "tests/story/cutscene_rig.h"

namespace story_test {

CutsceneRig::CutsceneRig() {
  eng::GameObject* canvas = rt.createObject("Canvas");
  canvas->addComponent<eng::ui::Canvas>();
  box = rt.createObject("hudchat", canvas);
  box->addComponent<eng::Animator>()->setController("hudchat");
  rt.createObject("fundo", box)->addComponent<eng::ui::Image>();
  line = rt.createObject("textchat", box)->addComponent<eng::ui::Text>();
  nick = rt.createObject("textNick", box)->addComponent<eng::ui::Text>();
  portrait = rt.createObject("CurrentAvatar", box)->addComponent<eng::ui::Image>();
  box->setActive(false);
  gc->hudchat = box;
  gc->textchat = line;
  gc->textNick = nick;
  gc->CurrentAvatar = portrait;
  for (int i = 0; i < kLines; ++i) {
    gc->dialogos.push_back("linha " + std::to_string(i));
    gc->dialoQuemFala.push_back("quem " + std::to_string(i));
    gc->avatar.push_back("rosto " + std::to_string(i));
  }
}

cutscene* CutsceneRig::director(const std::string& name, const std::function<void(cutscene&)>& setup) {
  eng::GameObject* go = rt.createObject(name);
  // Inactive until `setup` is done, so the director cannot start with unset fields.
  go->setActive(false);
  auto* d = go->addComponent<cutscene>();
  if (setup) setup(*d);
  go->setActive(true);
  return d;
}

cutscene* CutsceneRig::opened(const std::string& name, const std::function<void(cutscene&)>& setup) {
  cutscene* d = director(name, setup);
  frames(kSettleFrames);
  d->timeclic = 0;
  d->semColisao();
  return d;
}

// The small tolerance keeps rounding in the summed frame times from costing an extra frame.
void CutsceneRig::until(double from, double seconds) {
  while (now() - from < seconds - 1e-6) frames(1);
}

}  // namespace story_test
