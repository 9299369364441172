/*
 * Answers for the state of selectables, runs button clicks and slider changes, and sends the calls
 * by method name that scene data binds to them. Selectables are registered with the UISystem while
 * enabled and leave the selection itself to it. A click or a real value change reaches the C++
 * listeners first and then goes through invokeCalls(). FieldCodec turns one such call into JSON
 * and back, and refuses malformed ones with an error text.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

template <class S>
static void reflectSelectable(Reflector<S>& r) {
  r.field("interactable", &S::interactable);
  r.field("navigation", &S::navigation);
  r.field("selectOnUp", &S::selectOnUp);
  r.field("selectOnDown", &S::selectOnDown);
  r.field("selectOnLeft", &S::selectOnLeft);
  r.field("selectOnRight", &S::selectOnRight);
  r.field("targetGraphic", &S::targetGraphic);
  r.field("normalColor", &S::normalColor);
  r.field("selectedColor", &S::selectedColor);
  r.field("disabledColor", &S::disabledColor);
  r.field("onSelect", &S::selectCalls);
}

ENG_REFLECT(Button) {
  reflectSelectable(r);
  r.field("onClick", &Button::onClick);
  r.method("Select", &Button::select);
  r.method("click", &Button::click);
}

ENG_REFLECT(Slider) {
  reflectSelectable(r);
  r.field("minValue", &Slider::minValue);
  r.field("maxValue", &Slider::maxValue);
  r.field("value", &Slider::value_, &Slider::setValue);
  r.field("fillImage", &Slider::fillImage);
  r.field("onValueChanged", &Slider::onValueChanged);
}

// ---- calls by name ----

namespace {
// The object's own call: switches the target on or off.
constexpr const char* kSetActive = "SetActive";

// Integers are tested before numbers in general, since is_number() is true for them too: 2 arrives
// as an int, 2.5 as a float. Null gives an empty any.
std::any toAny(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}
}  // namespace

void invokeCalls(const std::vector<UICall>& calls, GameObject& self, const std::any* value) {
  // An earlier call may destroy the object itself; later calls without a target of their own then
  // find keep empty and are skipped.
  Ref<GameObject> keep(&self);
  for (const UICall& c : calls) {
    GameObject* target = c.hasTarget ? c.target.get() : keep.get();
    if (!target) {
      logWarning("call '", c.method, "' from '", keep ? keep->name : std::string("?"), "' skipped: its target is gone");
      continue;
    }
    if (c.method.empty()) continue;
    // Handled ahead of the inactive check below, which would otherwise stop a call from switching
    // an inactive target on.
    if (c.method == kSetActive) {
      if (!c.argument.is_boolean()) {
        logError("call 'SetActive' on '", target->name, "' needs true or false as its argument");
        continue;
      }
      target->setActive(c.argument.get<bool>());
      continue;
    }
    if (!target->activeInHierarchy()) {
      logWarning("call '", c.method, "' skipped: '", target->name, "' is inactive");
      continue;
    }
    // An argument bound in scene data wins over the caller's value: a slider call with argument 2
    // sends 2 at every change, one without sends the slider's new value.
    std::any arg = !c.argument.is_null() ? toAny(c.argument) : value ? *value : std::any{};
    target->sendMessage(c.method, SendMode::Required, arg);
  }
}

// ---- selectables ----

void Selectable::onEnable() { gameObject().runtime().system<UISystem>().add(this); }
void Selectable::onDisable() { gameObject().runtime().system<UISystem>().remove(this); }

// Climbs from the object itself to the root. A group that ignores its parents ends the climb only
// after its own flag has been checked; disabled groups count for nothing.
bool Selectable::isInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    if (CanvasGroup* cg = g->getComponent<CanvasGroup>(); cg && cg->enabled()) {
      if (!cg->interactable) return false;
      if (cg->ignoreParentGroups) break;
    }
  }
  return true;
}

bool Selectable::select() { return gameObject().runtime().system<UISystem>().setSelected(&gameObject()); }

bool Selectable::isSelected() const {
  const UISystem* s = gameObject().runtime().findSystem<UISystem>();
  return s && s->selected() == &gameObject();
}

Color Selectable::stateTint() const {
  // Tested first, so a selected object that stops being interactable shows the disabled colour.
  if (!isInteractable()) return disabledColor;
  return isSelected() ? selectedColor : normalColor;
}

Graphic* Selectable::graphic() const {
  if (targetGraphic) return targetGraphic->getComponent<Graphic>();
  return gameObject().getComponent<Graphic>();
}

Vec2 Selectable::screenCenter() const {
  Element* e = elementOf(gameObject());
  Canvas* c = canvasOf(gameObject());
  Vec2 mid;
  if (e) {
    Vec2 lo, hi;
    UISystem::elementBox(*e, lo, hi);
    mid = (lo + hi) * 0.5f;
  } else {
    mid = transform().position().xy();
    if (c) mid = mid - c->transform().position().xy();
  }
  return c && c->renderMode == RenderMode::ScreenSpace ? UISystem::canvasToScreen(*c, mid) : mid;
}

// ---- button ----

void Button::click() {
  // A listener may destroy the button, so the calls are sent only if it is still there.
  Ref<Button> self(this);
  clicked.emit();
  if (self) invokeCalls(onClick, gameObject());
}

void Button::onSubmit() { click(); }

// ---- slider ----

// A value from scene data is brought into range quietly.
void Slider::awake() { setValueWithoutNotify(value_); }

void Slider::setValueWithoutNotify(float v) {
  // Limits given in reverse order work too: with 10 and 0, a value of 12 becomes 10. NaN is
  // replaced first because it fails every comparison and would pass through the clamp.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  value_ = std::min(std::max(v, lo), hi);
}

void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  // Compared after clamping: at a maximum of 1, setting 5 on a slider already at 1 tells nobody.
  if (value_ == before) return;
  // A listener may set the value again; the calls of this change still get the value it made.
  float now = value_;
  valueChanged.emit(now);
  std::any arg = now;
  invokeCalls(onValueChanged, gameObject(), &arg);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed ones need no care: 7.5 between 10 and 0 is -2.5 /
  // -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::min(std::max((value_ - minValue) / (maxValue - minValue), 0.0f), 1.0f);
}

}  // namespace eng::ui

namespace eng {

// Returns an empty string on success, else the error text. The call is reset first, so nothing of
// its earlier content survives a member left out.
std::string FieldCodec<ui::UICall>::read(const Json& j, ui::UICall& v, LoadContext& ctx) {
  if (!j.is_object()) return "expected a call {\"target\", \"method\"}, found " + jsonKindName(j);
  v = ui::UICall{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "method") {
      if (!it->is_string() || it->get<std::string>().empty()) return "the call's method is not a name";
      v.method = it->get<std::string>();
    } else if (k == "target") {
      // hasTarget stays false, which means the object carrying the field. A target that was named
      // but is gone later keeps hasTarget true and is skipped with a warning instead of falling
      // back to that object.
      if (it->is_null()) continue;
      v.hasTarget = true;
      std::string err = FieldCodec<Ref<GameObject>>::read(*it, v.target, ctx);
      if (!err.empty()) return "the call's target: " + err;
    } else if (k == "argument") {
      if (!it->is_null() && !it->is_boolean() && !it->is_number() && !it->is_string())
        return "the call's argument must be a number, a string or a boolean";
      v.argument = *it;
    } else {
      return "unknown member '" + k + "' of a call";
    }
  }
  if (v.method.empty()) return "the call names no method";
  if (v.method == ui::kSetActive && !v.argument.is_boolean()) return "a SetActive call needs true or false as its argument";
  return {};
}

Json FieldCodec<ui::UICall>::write(const ui::UICall& v) {
  Json j = Json::object();
  j["target"] = v.hasTarget ? FieldCodec<Ref<GameObject>>::write(v.target) : Json(nullptr);
  j["method"] = v.method;
  if (!v.argument.is_null()) j["argument"] = v.argument;
  return j;
}

}  // namespace eng
