#pragma once
// The console trophy facade. On this platform no trophy service stands behind it:
// every operation is empty, and an unlock reaches the facade and stops there.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Mirvex::Playstation {

class Trophies {
 public:
  // The single facade instance, created on first use under the class's lock; safe
  // from any thread. It lives for the rest of the process.
  static Trophies& Instance();

  // Would start the trophy service; here it never calls the callback.
  void Initialize(std::function<void(bool)> callback);
  // The unlock every achievement hook calls.
  void Unlock(std::int32_t trophyId);
  // No trophy is ever owned here.
  bool HasTrophy(std::uint32_t trophyId) const;
  // The service's unlock notification (nothing sends it on this platform).
  void OnUnlockEvent(std::int32_t trophyId);

  // Test seam: drops the single instance so that the next request creates it again.
  // Only for tests that exercise first use; nobody may hold the old instance.
  static void discardInstanceForTest();

 private:
  Trophies() = default;
  static std::mutex lock_;
  static std::unique_ptr<Trophies> instance_;
};

// Test seam: while a recorder is alive, every id that reaches Trophies::Unlock is
// appended to it, in order. Recorders nest and each sees every id. Main thread only.
class UnlockRecorder {
 public:
  UnlockRecorder();
  ~UnlockRecorder();
  UnlockRecorder(const UnlockRecorder&) = delete;
  UnlockRecorder& operator=(const UnlockRecorder&) = delete;

  const std::vector<std::int32_t>& ids() const { return ids_; }
  void clear() { ids_.clear(); }

 private:
  friend class Trophies;
  std::vector<std::int32_t> ids_;
  UnlockRecorder* outer_;
};

}  // namespace Mirvex::Playstation
