/*
 * Creates the one toolkit object on demand and accepts start requests that go nowhere.
 */
#include "platform/UniversalData.h"

namespace Mirvex::Playstation {

std::mutex UniversalData::lock_;
std::unique_ptr<UniversalData> UniversalData::instance_;

UniversalData& UniversalData::Instance() {
  // Held over both the test and the creation, so two threads asking first cannot each make an
  // instance.
  std::lock_guard<std::mutex> hold(lock_);
  if (!instance_) instance_.reset(new UniversalData());
  return *instance_;
}

void UniversalData::discardInstanceForTest() {
  std::lock_guard<std::mutex> hold(lock_);
  instance_.reset();
}

void UniversalData::Initialize(std::function<void(bool)> callback) { (void)callback; }
void UniversalData::InitializeToolkit(std::function<void(bool)> callback) { (void)callback; }

}  // namespace Mirvex::Playstation
