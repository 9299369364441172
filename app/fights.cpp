#include "app/fights.h"

#include <algorithm>
#include <cmath>

#include "core/_GameController.h"
#include "enemies/chefao/chefao.h"
#include "enemies/chefao/orccaindo.h"
#include "enemies/fireBoss/fireBoss.h"
#include "enemies/mulherchefe/mulherchefe.h"

namespace app {

void FightWatch::sample(const eng::Runtime& runtime) {
  for (const chefao* c : runtime.findObjectsOfType<chefao>(true)) {
    for (const char* r : {"combat1", "combat2", "combat3", "death"})
      if (c->routineCount(r) > 0) note("marionete", r);
    for (auto& f : fights_)
      if (f.name == "marionete") f.life = c->vida;
  }
  for (const orccaindo* o : runtime.findObjectsOfType<orccaindo>(true))
    if (o->routineCount("end1") > 0) note("marionete", "end1");
  for (const fireBoss* f : runtime.findObjectsOfType<fireBoss>(true)) {
    if (f->gameObject().name.find("(Clone)") == std::string::npos && !f->gameObject().activeInHierarchy()) continue;
    // Beaten, the boss's combat routine may run out its last steps: no phase of it counts.
    if (f->vida > 0)
      for (const char* r : {"combat1", "combat2", "combat3", "combat4"})
        if (f->routineCount(r) > 0) note("fogo", r);
    if (f->vida <= 0 && f->death && f->death->activeSelf()) note("fogo", "derrota");
    for (auto& k : fights_)
      if (k.name == "fogo") k.life = f->vida;
    fireId_ = f->id;
  }
  sampleSorceress(runtime);
}

// The final fight: her turns as they run, "morte" while the player's death sequence
// runs in her fight and "final" once the ending has begun; her life as last seen (a
// fresh sorceress after a death shows hers).
void FightWatch::sampleSorceress(const eng::Runtime& runtime) {
  for (const mulherchefe* m : runtime.findObjectsOfType<mulherchefe>()) {
    // Her turn goes on while the player falls; the fall is what the entry shows then.
    if (!playerDying_)
      for (const char* r : {"fighter1", "fighter2", "fighter3"})
        if (m->routineCount(r) > 0) note("mulher", r);
    fight("mulher").life = static_cast<float>(m->vida);
  }
  const _GameController* gc = _GameController::instance.get();
  if (!gc) return;
  const bool dying = gc->routineCount("playerdeath") > 0;
  const bool seen = std::any_of(fights_.begin(), fights_.end(), [](const Fight& f) { return f.name == "mulher"; });
  if (dying && !playerDying_ && seen && gc->finalBoss) note("mulher", "morte");
  playerDying_ = dying;
  if (seen && gc->routineCount("final") > 0) note("mulher", "final");
}

FightWatch::Fight& FightWatch::fight(const std::string& name) {
  for (auto& f : fights_)
    if (f.name == name) return f;
  fights_.push_back({name, {}, 0});
  return fights_.back();
}

void FightWatch::note(const std::string& name, const std::string& phase) {
  Fight& f = fight(name);
  if (f.phases.empty() || f.phases.back() != phase) f.phases.push_back(phase);
}

std::string FightWatch::summary() const {
  std::string out;
  for (const Fight& f : fights_) {
    out += (out.empty() ? "" : ";") + f.name + ":";
    for (size_t i = 0; i < f.phases.size(); ++i) out += (i ? ">" : "") + f.phases[i];
    out += eng::str("@", static_cast<long long>(std::lround(f.life)));
    if (f.name == "fogo" && !fireId_.empty())
      if (const _GameController* gc = _GameController::instance.get())
        out += eng::str(",id=", std::count(gc->persist.begin(), gc->persist.end(), fireId_));
  }
  return out;
}

}  // namespace app
