#pragma once
// The outcome of reading outside data: a value, or a message saying what was wrong.
// Readers never throw into game code; they return one of these.
#include <optional>
#include <string>
#include <utility>

namespace eng {

template <class T>
class Parsed {
 public:
  static Parsed success(T value) {
    Parsed p;
    p.value_ = std::move(value);
    return p;
  }
  static Parsed failure(std::string message) {
    Parsed p;
    p.error_ = std::move(message);
    return p;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
  // Empty when ok().
  const std::string& error() const { return error_; }

 private:
  Parsed() = default;
  std::optional<T> value_;
  std::string error_;
};

}  // namespace eng
