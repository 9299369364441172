#include "core/TelaDeCarregamento.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/scene_manager.h"

namespace {
constexpr float kReadyProgress = 0.9f;  // an asynchronous load waits here, ready to activate
}

ENG_REFLECT(TelaDeCarregamento) {
  r.field("loadingScreen", &TelaDeCarregamento::loadingScreen);
  r.field("slider", &TelaDeCarregamento::slider);
  r.field("textProgress", &TelaDeCarregamento::textProgress);
  r.method("LoadLevel", &TelaDeCarregamento::LoadLevel);
  r.method("LoadAsynchronously", &TelaDeCarregamento::LoadAsynchronously);
}

void TelaDeCarregamento::LoadLevel(int sceneIndex) { startRoutine(LoadAsynchronously(sceneIndex), "LoadAsynchronously"); }

float TelaDeCarregamento::barValue(float progress) { return std::clamp(progress / kReadyProgress, 0.0f, 1.0f); }

std::string TelaDeCarregamento::percentText(float bar) {
  char buf[32];
  const float percent = bar * 100.0f;
  std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(percent));
  return buf;
}

// The scene manager says why a load cannot start or failed; the loading screen goes
// away again then, so that nothing stays covered.
eng::Routine TelaDeCarregamento::LoadAsynchronously(int sceneIndex) {
  std::shared_ptr<eng::AsyncSceneLoad> op = eng::SceneManager::get().loadSceneAsync(sceneIndex);
  if (!op) co_return;
  if (loadingScreen) loadingScreen->setActive(true);
  while (!op->isDone()) {
    const float bar = barValue(op->progress());
    if (slider) slider->setValue(bar);
    if (textProgress) textProgress->text = percentText(bar);
    co_await eng::nextFrame();
  }
  if (op->failed() && loadingScreen) loadingScreen->setActive(false);
}
