#pragma once
// Calls by method name that scene data binds to a 2D trigger: when a trigger contact
// begins on the object (its own trigger collider) with an object whose tag is `tag`
// (any object when `tag` is empty), the calls of `onEnter` are sent as a button's are
// (see UICall). With `once` only the first such contact sends them. A relay that is
// switched off sends nothing.
//
//   {"type": "TriggerCalls2D", "fields": {"tag": "Player", "once": true,
//     "onEnter": [{"target": "hobb", "method": "semColisao"}]}}
#include <string>
#include <vector>

#include "engine/behaviour/behaviour.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class TriggerCalls2D : public Behaviour {
  ENG_TYPE(TriggerCalls2D)
  std::string tag;
  bool once = false;
  std::vector<UICall> onEnter;

  void onTriggerEnter2D(Collider2D& other) override;

  // Whether a once-only relay has sent its calls.
  bool fired() const { return fired_; }

 private:
  bool fired_ = false;
};

}  // namespace eng::ui
