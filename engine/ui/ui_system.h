#pragma once
// The user interface system: the current selection, navigation between
// selectables, submit, the pointer, layout before drawing, and drawing.
//
//   eng::ui::setSelected(button)            // none clears the selection
//   eng::ui::selected()                     // the selected object, or none
//   eng::ui::navigate(MoveDirection::Down)  // the "movimento" action, one push
//   eng::ui::submit()                       // the "confirm" action
//   eng::ui::topmostAt(screenPos)           // touch buttons
//
// The pointer is the mouse (the window feeds it) and the first finger on a touch
// screen: a tap on a button selects and clicks it, as a click does.
//
// Selecting what is already selected raises no event. Navigation goes from the
// selected selectable to the interactable one that lies best in that direction
// (nearest and straightest, by their centres on the screen); non-interactable ones
// are skipped; with nothing selected it does nothing.
#include <vector>

#include "engine/input/input_system.h"
#include "engine/object/object.h"
#include "engine/render/render_system.h"
#include "engine/time/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class UISystem : public System, public render::RenderSource {
 public:
  UISystem();

  GameObject* selected() const { return selected_.get(); }
  // Makes the object the current selection (none clears it). Returns false, and
  // changes nothing, for an inactive object or one whose selectable is not
  // interactable. Selecting the selected object does nothing.
  bool setSelected(GameObject* go);
  bool navigate(MoveDirection dir);
  // Submits the selected selectable (a button clicks); false when nothing took it.
  bool submit();

  // The topmost element hit by the pointer at a screen position (y up), on screen
  // canvases; none where no element is.
  GameObject* topmostAt(Vec2 screen) const;
  // Pointer input in screen coordinates: enter and exit follow the element under
  // it; a press and release on the same selectable selects and clicks it.
  void pointerMove(Vec2 screen);
  void pointerDown(Vec2 screen);
  void pointerUp(Vec2 screen);

  // Screen canvases: from canvas units to screen coordinates and back.
  static float canvasScale(const Canvas& c);
  static Vec2 canvasToScreen(const Canvas& c, Vec2 p);
  static Vec2 screenToCanvas(const Canvas& c, Vec2 s);
  // An element's rectangle in its canvas's units (min, max), or in world units
  // for world elements.
  static void elementBox(const Element& e, Vec2& min, Vec2& max);

  // Lays out every layout group now (done every frame before drawing).
  void layoutNow();

  void endOfFrame() override;
  void collectWorld(const render::Camera& cam, std::vector<render::WorldItem>& out) override;
  void drawWorld(const render::WorldItem& item, render::DrawContext& ctx) override;
  void drawScreen(render::DrawContext& ctx) override;

  // Registries, kept by the components while they are enabled on active objects.
  void add(Canvas* c) { canvases_.push_back(c); }
  void remove(Canvas* c) { std::erase(canvases_, c); }
  void add(Element* e) { elements_.push_back(e); }
  void remove(Element* e) { std::erase(elements_, e); }
  void add(Selectable* s) { selectables_.push_back(s); }
  void remove(Selectable* s) { std::erase(selectables_, s); }
  void add(LayoutGroup* g) { layouts_.push_back(g); }
  void remove(LayoutGroup* g) { std::erase(layouts_, g); }
  const std::vector<Selectable*>& selectables() const { return selectables_; }

 private:
  // Answers the input system's touch queries (topmost element under a finger) and lets
  // the pointer finger act as the pointer: a tap on a button selects and clicks it.
  struct HitTester : UiHitTester {
    UISystem* ui = nullptr;
    GameObject* topmostAt(Vec2 screenPosition) override { return ui->topmostAt(screenPosition); }
    void pointerFinger(TouchPhase phase, Vec2 screenPosition) override;
  };
  HitTester hitTester_;

  struct Visit;
  void walk(GameObject& go, float alpha, bool hits, Visit& v) const;
  std::vector<Canvas*> screenCanvases() const;

  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
  Ref<Selectable> pressed_;
  std::vector<Canvas*> canvases_;
  std::vector<Element*> elements_;
  std::vector<Selectable*> selectables_;
  std::vector<LayoutGroup*> layouts_;
  // World items of this frame point here.
  std::vector<const Component*> worldRoots_;
};

// The user interface system of the current runtime (made on first use).
UISystem& system();
GameObject* selected();
bool setSelected(GameObject* go);
bool navigate(MoveDirection dir);
bool submit();
GameObject* topmostAt(Vec2 screen);

}  // namespace eng::ui
