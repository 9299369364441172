/*
 * Turns cues without parameters, which scene data can call by name, into clips on a fixed
 * armature. Each cue passes its slot, clip and play count to playOn(), which does the checking for
 * all of them.
 */
#include "story/orcVCguarda.h"

#include <string>

namespace {
constexpr size_t kOrc = 0;
constexpr size_t kFirstGuard = 1;
constexpr size_t kSecondGuard = 2;
constexpr int kOnce = 1;
constexpr int kLoopForever = 0;
}  // namespace

ENG_REFLECT(orcVCguarda) {
  r.field("armatureComponent", &orcVCguarda::armatureComponent);
  r.method("orcatt", &orcVCguarda::orcatt);
  r.method("orcidle", &orcVCguarda::orcidle);
  r.method("guardacaindo", &orcVCguarda::guardacaindo);
  r.method("guardacorrendo", &orcVCguarda::guardacorrendo);
  r.method("guardacaind2", &orcVCguarda::guardacaind2);
  r.method("guardacorrend2", &orcVCguarda::guardacorrend2);
}

void orcVCguarda::playOn(size_t which, const char* clip, int playTimes) {
  // An index past the list and an empty entry both end as null; with two entries, slot 2 is not
  // read at all.
  eng::Armature* a = which < armatureComponent.size() ? armatureComponent[which].get() : nullptr;
  if (!a) {
    // The key leaves out the clip, so a second clip on the same missing slot stays silent.
    eng::warnOnce("orcVCguarda." + std::to_string(which) + "." + gameObject().name,
                  "orcVCguarda on '" + gameObject().name + "': no armature " + std::to_string(which) + "; \"" +
                      clip + "\" is not played");
    return;
  }
  a->play(clip, playTimes);
}

// Plays once, and nothing here returns to idle afterwards; that takes an orcidle() cue.
void orcVCguarda::orcatt() { playOn(kOrc, "att1_mob", kOnce); }
void orcVCguarda::orcidle() { playOn(kOrc, "idle_mob", kLoopForever); }
void orcVCguarda::guardacaindo() { playOn(kFirstGuard, "fall", kLoopForever); }
void orcVCguarda::guardacorrendo() { playOn(kFirstGuard, "walk", kLoopForever); }
void orcVCguarda::guardacaind2() { playOn(kSecondGuard, "fall", kLoopForever); }
void orcVCguarda::guardacorrend2() { playOn(kSecondGuard, "walk", kLoopForever); }
