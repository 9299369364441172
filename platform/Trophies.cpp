/*
 * Provides the shared trophy facade, created under a lock at its first use. Unlock() only reports
 * ids to the live UnlockRecorder objects, which form a chain from the innermost outwards; without
 * a recorder it has no effect.
 */
#include "platform/Trophies.h"

#include "engine/log/log.h"
#include "platform/PS5LogHelper.h"

namespace Mirvex::Playstation {

namespace {
UnlockRecorder* g_recorder = nullptr;
}  // namespace

std::mutex Trophies::lock_;
std::unique_ptr<Trophies> Trophies::instance_;

Trophies& Trophies::Instance() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!instance_) instance_.reset(new Trophies());
  return *instance_;
}

void Trophies::discardInstanceForTest() {
  std::lock_guard<std::mutex> hold(lock_);
  // References obtained from Instance() earlier are invalid after this.
  instance_.reset();
}

void Trophies::Initialize(std::function<void(bool)> callback) { (void)callback; }

void Trophies::Unlock(std::int32_t trophyId) {
  // Each recorder in the chain gets the id, and repeats are kept.
  for (UnlockRecorder* r = g_recorder; r; r = r->outer_) r->ids_.push_back(trophyId);
}

bool Trophies::HasTrophy(std::uint32_t trophyId) const {
  (void)trophyId;
  return false;
}

void Trophies::OnUnlockEvent(std::int32_t trophyId) {
  std::string text = eng::str("OnUnlockEvent was released with id ", trophyId);
  eng::logDebug(text);
  PS5LogHelper::LogTaggedMessage(text);
}

// outer_ must take the old head before the body replaces it.
UnlockRecorder::UnlockRecorder() : outer_(g_recorder) { g_recorder = this; }
UnlockRecorder::~UnlockRecorder() {
  // Recorders are strictly nested, so this is the innermost one.
  g_recorder = outer_;
}

}  // namespace Mirvex::Playstation
