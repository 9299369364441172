#pragma once
// Cameras, the follow camera with its noise channel, lights and fog.
#include <string>

#include "engine/behaviour/clamped.h"
#include "engine/behaviour/reflect.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/object.h"
#include "engine/render/material.h"

namespace eng::render {

// Scene-wide drawing settings. `fog` is the global fog switch: a camera veils its
// view in fog when the switch is on while it renders (behaviours on the camera may
// change it in onPreRender and restore it in onPostRender).
struct RenderSettings {
  static inline bool fog = false;
  static inline Color fogColor{0.55f, 0.65f, 0.75f, 1.0f};
  static inline float fogDensity = 0.35f;  // how opaque the veil is, 0..1
  static void reset();
};

// An orthographic camera looking along +z: larger z is farther away. Cameras draw
// by `depth`, lower first; the first clears to its background.
class Camera : public Component {
  ENG_TYPE(Camera)
 public:
  float orthographicSize = 5.0f;  // half the view height, in world units
  Color backgroundColor{0.12f, 0.14f, 0.22f, 1.0f};
  bool clearBackground = true;  // false: draws over what earlier cameras drew
  float depth = 0;
  // Physics layers whose objects this camera draws (bit i for layer i).
  unsigned cullingMask = 0xFFFFFFFFu;
  bool allowFog = true;

  void onEnable() override;
  void onDisable() override;
  // The enabled camera tagged "MainCamera", else the first made of the enabled ones.
  static Camera* main();
  // Height and width of the view in world units (width from the world view's shape).
  float viewHeight() const { return orthographicSize * 2.0f; }
  float viewWidth() const;
  // World position to world-view pixels (origin top left, y down) and back.
  Vec2 worldToView(Vec3 world) const;
  Vec3 viewToWorld(Vec2 view) const;
};

// The noise channel of a follow camera: a smooth wobble added to the camera's
// position. `amplitude` (world units) and `frequency` (Hz) are the profile;
// `amplitudeGain` and `frequencyGain` scale them, and an amplitude gain of 0 keeps
// the camera still.
class CameraNoise : public Component {
  ENG_TYPE(CameraNoise)
 public:
  float amplitudeGain = 0;
  float frequencyGain = 1;
  float amplitude = 0.15f;
  float frequency = 6.0f;

  // Advances the noise by dt seconds and returns the offset for this frame.
  Vec2 step(float dt);
  Vec2 lastOffset() const { return offset_; }

 private:
  double phase_ = 0;
  Vec2 offset_{};
};

// Moves a camera to follow a target, after every frame step of the frame (so a
// target moved in late update is followed in the same frame), adding the noise
// of a CameraNoise on its own object.
class FollowCamera : public Component {
  ENG_TYPE(FollowCamera)
 public:
  Ref<Transform> follow;
  Vec3 offset{0, 0, 0};
  // Seconds to cover most of the way to the target; 0 snaps.
  float damping = 0;
  // The camera moved; none moves the main camera.
  Ref<Camera> camera;
  // When above 0, the camera's orthographic size is set to it.
  float orthographicSize = 0;
  // Higher wins when several follow cameras drive the same camera.
  int priority = 10;

  void onEnable() override;
  void onDisable() override;
  // The point followed (target + offset), before noise and damping.
  Vec3 followPoint() const;
  // Places the camera for this frame (called by the render system).
  void drive(float dt);
  CameraNoise* noise() const;

 private:
  Vec3 rig_{};
  bool rigSet_ = false;
};

// A light: kept as values and drawn as a soft additive glow.
class Light : public Component {
  ENG_TYPE(Light)
 public:
  float intensity = 1.0f;
  Color color{1.0f, 0.95f, 0.8f, 1.0f};
  float range = 3.0f;  // world units
  void onEnable() override;
  void onDisable() override;
};

// Projects a material onto what is below it; kept as values (textures by
// property name) and not drawn.
class Projector : public Component {
  ENG_TYPE(Projector)
 public:
  Material material;
};

}  // namespace eng::render
