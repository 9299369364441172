#pragma once
// A list of C++ listeners that code can add and remove.
#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

template <class... A>
class Signal {
 public:
  // Returns an id for remove().
  int add(std::function<void(A...)> f) {
    listeners_.emplace_back(next_, std::move(f));
    return next_++;
  }
  void remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  // Listeners added or removed while this runs take effect next time.
  void emit(A... args) const {
    auto copy = listeners_;
    for (auto& [id, f] : copy)
      if (f) f(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
  int next_ = 1;
};

}  // namespace eng::ui
