#pragma once
// A read-only JSON document in a few flat blocks, for large files read once (scenes
// and templates): parsing makes no allocation per value and dropping it frees a
// handful of blocks, where a Json tree allocates and frees every member, string
// and list on its own.
//
// It reads exactly what parseJson accepts, and gives the same values: members of an
// object in the order of their names (a repeated name keeps its last value), whole
// numbers without a sign as unsigned, negative ones as signed, those too large for
// either and all others as doubles. Text it cannot read gives none; parseJson then
// says why.
//
//   std::optional<JsonTree> t = JsonTree::parse(std::move(text));
//   JsonTree::Value root = t->root();
//   if (auto v = root.find("objects"); v && v.isArray()) for (size_t i = 0; i < v.size(); ++i) ... v[i] ...
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/type_info.h"  // eng::Json

namespace eng {

class JsonTree {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

 private:
  struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint32_t first = 0;  // lists: into items_; objects: into members_
    std::uint32_t count = 0;
    union {
      long long integer = 0;  // Integer, and Unsigned values that fit
      unsigned long long unsignedValue;
      double number;
      struct {
        const char* data;
        size_t size;
      } text;  // strings
    };
  };
  struct Member {
    std::string_view key;
    std::uint32_t node;
  };
 public:
  JsonTree() = default;
  JsonTree(JsonTree&&) = default;
  JsonTree& operator=(JsonTree&&) = default;
  // Values point into the tree's own text.
  JsonTree(const JsonTree&) = delete;
  JsonTree& operator=(const JsonTree&) = delete;

  // None when the text is not one JSON value (or nests deeper than kMaxJsonDepth);
  // the text is then handed back through `unread` when given.
  static std::optional<JsonTree> parse(std::string text, std::string* unread = nullptr);

  // A value of the tree; an empty Value (false) stands for a member that is absent.
  class Value {
   public:
    Value() = default;
    explicit operator bool() const { return tree_ != nullptr; }
    Kind kind() const { return node().kind; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isInteger() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool isPrimitive() const { return !isObject() && !isArray(); }

    // Strings, booleans and integers; only for values of that kind.
    std::string_view str() const { return {node().text.data, node().text.size}; }
    bool boolean() const { return node().boolean; }
    long long integer() const {
      return kind() == Kind::Unsigned ? static_cast<long long>(node().unsignedValue) : node().integer;
    }

    // Lists and objects: how many items or members.
    size_t size() const { return isArray() || isObject() ? node().count : 0; }
    bool empty() const { return size() == 0; }
    // The item of a list.
    Value operator[](size_t i) const;
    // The members of an object, by the order of their names.
    std::string_view key(size_t i) const;
    Value member(size_t i) const;
    // The member of that name, or an empty Value (also for values that are no object).
    Value find(std::string_view name) const;
    bool contains(std::string_view name) const { return static_cast<bool>(find(name)); }

    // The same value as a Json tree.
    Json toJson() const;
    // "a string", "a list", ... as jsonKindName says.
    std::string kindName() const;

   private:
    friend class JsonTree;
    Value(const JsonTree* t, std::uint32_t i) : tree_(t), index_(i) {}
    const Node& node() const { return tree_->nodes_[index_]; }
    const JsonTree* tree_ = nullptr;
    std::uint32_t index_ = 0;
  };

  Value root() const { return Value(this, 0); }

 private:
  class Parser;
  friend class Parser;

  // The text the strings point into, and strings that needed unescaping.
  std::unique_ptr<std::string> text_;
  std::deque<std::string> unescaped_;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;
  std::vector<Member> members_;
};

}  // namespace eng
