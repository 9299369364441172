/*
 * Plays a scripted lightning sequence from one endless routine. onEnable() reports missing
 * references but starts raio() all the same, since show() and light() skip whatever is not set.
 * Each round waits, clears the old afterglow, flickers obj[0] and obj[1] along with the light, and
 * leaves a new glow on.
 */
#include "world/effects/relampago.h"

#include "engine/platform/random.h"

namespace {
constexpr int kQuietShortest = 20;      // whole seconds between storms, included
constexpr int kQuietLongestBelow = 30;  // excluded
constexpr float kFlash = 3.0f;          // light intensity while it flashes
constexpr float kCalm = 1.0f;
}  // namespace

ENG_REFLECT(relampago) {
  r.field("obj", &relampago::obj);
  r.field("luzfundo", &relampago::luzfundo);
  r.method("raio", &relampago::raio);
}

void relampago::onEnable() {
  for (size_t i = 0; i < obj.size(); ++i)
    if (!obj[i]) eng::logWarning("relampago on '", gameObject().name, "' has no obj[", i, "]");
  if (!luzfundo) eng::logWarning("relampago on '", gameObject().name, "' has no background light (luzfundo)");
  startRoutine("raio");
}

void relampago::show(int index, bool on) {
  // The index is not checked, so callers must stay within 0 to 3.
  if (auto& o = obj[static_cast<size_t>(index)]) o->setActive(on);
}

void relampago::light(float intensity) {
  if (luzfundo) luzfundo->intensity = intensity;
}

eng::Routine relampago::raio() {
  for (;;) {
    co_await eng::wait(eng::Random::range(kQuietShortest, kQuietLongestBelow));
    // Both afterglows are switched off, as the routine does not remember which one it left on.
    show(2, false);
    show(3, false);
    light(kFlash);
    show(1, true);
    co_await eng::wait(eng::Random::range(0.05f, 0.1f));
    show(0, false);
    co_await eng::wait(eng::Random::range(0.1f, 0.2f));
    show(1, true);
    show(0, false);
    light(kFlash);
    co_await eng::wait(eng::Random::range(0.05f, 0.1f));
    show(0, true);
    show(1, false);
    light(kCalm);
    co_await eng::wait(eng::Random::range(0.1f, 0.2f));
    show(0, false);
    show(1, true);
    light(kFlash);
    // The flicker before this takes 0.3 to 0.6 s in all; the last two steps are held for a full
    // second each.
    co_await eng::wait(1.0);
    // obj[0] stays on from here through the quiet time, until the next storm's first flash is
    // over.
    show(0, true);
    show(1, false);
    light(kCalm);
    co_await eng::wait(1.0);
    const int glow = eng::Random::range(1, 3);
    eng::logDebug("relampago: afterglow ", glow);
    show(glow == 1 ? 2 : 3, true);
  }
}
