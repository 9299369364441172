#pragma once
// The console's universal data toolkit facade; empty on this platform.
#include <functional>
#include <memory>
#include <mutex>

namespace Mirvex::Playstation {

class UniversalData {
 public:
  // The single toolkit instance, created on first use under the class's own lock;
  // safe from any thread. It lives for the rest of the process.
  static UniversalData& Instance();

  // Both would start the toolkit; here neither calls its callback.
  void Initialize(std::function<void(bool)> callback);
  void InitializeToolkit(std::function<void(bool)> callback);

  // Test seam: drops the single instance so that the next request creates it again.
  static void discardInstanceForTest();

 private:
  UniversalData() = default;
  static std::mutex lock_;
  static std::unique_ptr<UniversalData> instance_;
};

}  // namespace Mirvex::Playstation
