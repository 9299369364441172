/*
 * Starts a clip on the armature that turno selects, and registers the fields and toca under string
 * names so that they can be reached through reflection.
 */
#include "story/cutsceneAnimation.h"

namespace {
constexpr int kLoopForever = 0;
}

ENG_REFLECT(cutsceneAnimation) {
  r.field("armatureComponent", &cutsceneAnimation::armatureComponent);
  r.field("turno", &cutsceneAnimation::turno);
  r.field("AnimationName", &cutsceneAnimation::AnimationName);
  r.method("toca", &cutsceneAnimation::toca);
}

void cutsceneAnimation::toca() {
  // With two armatures, turno 1 picks the second; 2 or -1 gives null.
  eng::Armature* a = turno >= 0 && static_cast<size_t>(turno) < armatureComponent.size()
                         ? armatureComponent[static_cast<size_t>(turno)].get()
                         : nullptr;
  if (!a) {
    // The key includes turno, so another bad turno on this object warns too.
    eng::warnOnce("cutsceneAnimation.turno." + std::to_string(turno) + "." + gameObject().name,
                  "cutsceneAnimation on '" + gameObject().name + "': no armature " + std::to_string(turno) +
                      "; \"" + AnimationName + "\" is not played");
    return;
  }
  a->play(AnimationName, kLoopForever);
}
