#pragma once
// Selectable interface parts: buttons and sliders, the handlers that other
// components implement to hear about selection and the pointer, and the calls by
// method name that scene data binds to a button's click or a slider's change.
#include <any>
#include <string>
#include <vector>

#include "engine/behaviour/reflect.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/signal.h"

namespace eng::ui {

// A call by method name, set in scene data as
//   {"target": "Path/To/Object", "method": "OpenMenu", "argument": 2}
// (target null or left out: the object that carries the field; argument optional:
// a number, a string or a boolean). It is delivered with GameObject::sendMessage,
// so every component of the target that declares the method receives it.
// One method belongs to the object itself: "SetActive" with a boolean argument
// switches the target on or off (an inactive target too), e.g. a confirmation's
// buttons closing their own panel:
//   {"target": "Canvas/confirm", "method": "SetActive", "argument": false}
struct UICall {
  Ref<GameObject> target;
  bool hasTarget = false;  // false: the object that carries the field
  std::string method;
  Json argument;  // null: none
};

// Sends each call; `self` is the object the calls belong to. A call whose target
// is gone is skipped with a warning; a method nobody declares is an error.
void invokeCalls(const std::vector<UICall>& calls, GameObject& self, const std::any* value = nullptr);

// Components on a selectable's object that derive from this hear of it being
// selected or deselected (while they are enabled on an active object).
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void onSelect() {}
  virtual void onDeselect() {}
};

// Components on the object under the pointer (or its parents) that derive from
// this hear of the pointer.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
  virtual void onPointerClick() {}
};

enum class NavigationMode : int { Automatic = 0, None = 1, Explicit = 2 };
enum class MoveDirection : int { Up = 0, Down = 1, Left = 2, Right = 3 };

class Selectable : public Component {
 public:
  // A selectable that is not interactable can be neither selected nor submitted.
  bool interactable = true;
  NavigationMode navigation = NavigationMode::Automatic;
  Ref<GameObject> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // Explicit
  // The object whose first graphic is tinted by state; none: this object.
  Ref<GameObject> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color selectedColor{1.0f, 0.9f, 0.55f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};

  Signal<> onSelected;
  Signal<> onDeselected;
  // Calls by method name made each time it becomes the selection (scene data
  // "onSelect", after the select handlers), e.g. a choice that tells the menu which
  // row is under the pointer.
  std::vector<UICall> selectCalls;

  void onEnable() override;
  void onDisable() override;

  // Interactable, enabled on an active object, and no canvas group above says no.
  bool isInteractable() const;
  // Makes this the current selection; false when it cannot be selected.
  bool select();
  bool isSelected() const;
  // The tint its graphic is drawn with now.
  Color stateTint() const;
  Graphic* graphic() const;
  // Centre of its rectangle on the screen (screen coordinates, y up).
  Vec2 screenCenter() const;

  // The submit action ("confirm") on the selected one.
  virtual void onSubmit() {}
};

class Button : public Selectable {
  ENG_TYPE(Button)
 public:
  std::vector<UICall> onClick;  // scene data
  Signal<> clicked;             // code

  // Runs the click: the code listeners, then the calls of scene data.
  void click();
  void onSubmit() override;
};

class Slider : public Selectable {
  ENG_TYPE(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  // The image whose fill shows the value; none draws a plain bar on the slider's
  // own element.
  Ref<Image> fillImage;
  std::vector<UICall> onValueChanged;  // scene data, called with the new value (float)
  Signal<float> valueChanged;          // code

  void awake() override;
  float value() const { return value_; }
  // Sets the value within [minValue, maxValue]; listeners hear only real changes.
  void setValue(float v);
  // Sets it without telling anyone.
  void setValueWithoutNotify(float v);
  float normalizedValue() const;

 private:
  float value_ = 0;
};

}  // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::UICall> {
  static std::string read(const Json& j, ui::UICall& v, LoadContext& ctx);
  static Json write(const ui::UICall& v);
};
}  // namespace eng
