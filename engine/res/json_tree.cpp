/*
 * Parses JSON text into flat arrays of nodes that refer to each other by index, leaving strings in
 * the document text where they hold no escapes. Parser goes over the text once: each value takes a
 * node, and a list or object copies the entries of its children into one unbroken run when it
 * closes. Value then reads the tree by node index and can turn any part of it into a Json. Failure
 * carries no message; parse returns nothing and can hand the text back for another reader.
 */
#include "engine/res/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/res/json.h"
#include "engine/res/utf8.h"

namespace eng {

// A recursive-descent parser. p_ is the next unread byte and never passes the end of s_; a method
// that returns false leaves it anywhere, since the whole parse is then given up.
class JsonTree::Parser {
 public:
  Parser(JsonTree& t, std::string_view s) : t_(t), s_(s) {}

  bool run() {
    // A byte-order mark is skipped; a broken one is an error.
    if (s_.size() >= 1 && static_cast<unsigned char>(s_[0]) == 0xEF) {
      if (s_.size() < 3 || static_cast<unsigned char>(s_[1]) != 0xBB || static_cast<unsigned char>(s_[2]) != 0xBF)
        return false;
      p_ = 3;
    }
    skipSpace();
    // The first value takes the first node, so the root is node 0.
    if (!value(0)) return false;
    skipSpace();
    // Anything but white space after the root value is an error, so "1 2" fails here.
    return p_ == s_.size();
  }

 private:
  void skipSpace() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
  }
  // substr stops at the end of the text, so a cut-off word such as "tru" compares unequal without
  // reading past it. What follows the word is left for the caller to refuse, as in "nullx".
  bool literal(std::string_view word) {
    if (s_.substr(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }
  // Gives an index, not a reference: nodes_ may move its contents when it grows, which would break
  // a reference held while children are parsed.
  std::uint32_t newNode() {
    t_.nodes_.emplace_back();
    return static_cast<std::uint32_t>(t_.nodes_.size() - 1);
  }

  bool value(int depth) {
    if (p_ >= s_.size()) return false;
    // The node is taken before anything else, so a parent comes before its children and a caller
    // can tell a child's index from the size of nodes_ beforehand.
    const std::uint32_t at = newNode();
    switch (s_[p_]) {
      // The root has depth 0, so the outermost list or object is level 1, the same count as
      // parseJson uses for its limit.
      case '{': return object(at, depth + 1);
      case '[': return array(at, depth + 1);
      case '"': {
        std::string_view text;
        if (!string(text)) return false;
        t_.nodes_[at].kind = Kind::String;
        t_.nodes_[at].text = {text.data(), text.size()};
        return true;
      }
      case 't':
        t_.nodes_[at].kind = Kind::Boolean;
        t_.nodes_[at].boolean = true;
        return literal("true");
      // This case and the one for null set nothing more, so they rely on a new node having boolean
      // false and kind Null.
      case 'f':
        t_.nodes_[at].kind = Kind::Boolean;
        return literal("false");
      case 'n': return literal("null");
      default: return number(at);
    }
  }

  // Children may be lists themselves and add their own entries, so indexes wait on the shared
  // stack items_ and move to the tree when this list closes. For [1,[2,3],4] the inner list closes
  // first and stores 3, 4 at position 0; the outer one then stores 1, 2, 5 at position 2.
  bool array(std::uint32_t at, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    // Entries below mark belong to the enclosing lists still open and must stay untouched.
    const size_t mark = items_.size();
    skipSpace();
    if (p_ < s_.size() && s_[p_] == ']') {
      ++p_;
    } else {
      for (;;) {
        skipSpace();
        const auto child = static_cast<std::uint32_t>(t_.nodes_.size());
        if (!value(depth)) return false;
        items_.push_back(child);
        skipSpace();
        if (p_ >= s_.size()) return false;
        if (s_[p_] == ',') {
          ++p_;
          // Another value has to follow a comma: for "[1,]" the next round meets the bracket,
          // which is not the start of a value, and fails.
          continue;
        }
        if (s_[p_] != ']') return false;
        ++p_;
        break;
      }
    }
    // Taken only now, after the last child was added, as nodes_ no longer grows while the
    // reference is in use.
    Node& n = t_.nodes_[at];
    n.kind = Kind::Array;
    n.first = static_cast<std::uint32_t>(t_.items_.size());
    n.count = static_cast<std::uint32_t>(items_.size() - mark);
    t_.items_.insert(t_.items_.end(), items_.begin() + static_cast<std::ptrdiff_t>(mark), items_.end());
    // Drops this list's entries but keeps the memory for the next one.
    items_.resize(mark);
    return true;
  }

  // Works as array does, with the stack members_ holding name and child index. Its entries end up
  // in name order, not in the order of the text, because find searches by halves.
  bool object(std::uint32_t at, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    const size_t mark = members_.size();
    skipSpace();
    if (p_ < s_.size() && s_[p_] == '}') {
      ++p_;
    } else {
      for (;;) {
        skipSpace();
        std::string_view key;
        // After a comma this demands a new name, so a trailing comma before the closing brace
        // fails.
        if (p_ >= s_.size() || s_[p_] != '"' || !string(key)) return false;
        skipSpace();
        if (p_ >= s_.size() || s_[p_] != ':') return false;
        ++p_;
        skipSpace();
        const auto child = static_cast<std::uint32_t>(t_.nodes_.size());
        if (!value(depth)) return false;
        members_.push_back({key, child});
        skipSpace();
        if (p_ >= s_.size()) return false;
        if (s_[p_] == ',') {
          ++p_;
          continue;
        }
        if (s_[p_] != '}') return false;
        ++p_;
        break;
      }
    }
    // By name; of a name given twice the last value stays, as a Json object keeps it.
    auto begin = members_.begin() + static_cast<std::ptrdiff_t>(mark);
    // Stable, so equal names stay in text order and the last of a run is the latest given.
    // {"b":1,"a":2,"b":3} sorts to a:2, b:1, b:3, and the loop below drops b:1.
    std::stable_sort(begin, members_.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    auto out = begin;
    for (auto it = begin; it != members_.end(); ++it) {
      if (it + 1 != members_.end() && (it + 1)->key == it->key) continue;
      *out++ = *it;
    }
    members_.erase(out, members_.end());
    Node& n = t_.nodes_[at];
    n.kind = Kind::Object;
    n.first = static_cast<std::uint32_t>(t_.members_.size());
    // Counted after the duplicates are gone, so it can be less than the number of members in the
    // text.
    n.count = static_cast<std::uint32_t>(members_.size() - mark);
    t_.members_.insert(t_.members_.end(), members_.begin() + static_cast<std::ptrdiff_t>(mark), members_.end());
    members_.resize(mark);
    return true;
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Four hex digits after "\u".
  bool codeUnit(unsigned& out) {
    // Checked up front, so the loop can read four bytes without testing for the end.
    if (p_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexDigit(s_[p_ + static_cast<size_t>(i)]);
      if (d < 0) return false;
      out = out * 16 + static_cast<unsigned>(d);
    }
    p_ += 4;
    return true;
  }
  // One well-formed UTF-8 sequence starting at p_ (a byte of 0x80 or more).
  bool utf8() {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // of the text fails the tests below.
    const auto b = [&](size_t i) { return p_ + i < s_.size() ? static_cast<unsigned char>(s_[p_ + i]) : 0u; };
    const unsigned c = b(0);
    auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
    size_t n = 0;
    // The narrower ranges for the second byte refuse what UTF-8 forbids: after E0 and F0, forms
    // longer than needed; after ED, surrogates; after F4, values above U+10FFFF. C0, C1 and F5
    // upwards start nothing. E2 82 AC matches the third test and gives 3.
    if (in(c, 0xC2, 0xDF)) n = in(b(1), 0x80, 0xBF) ? 2 : 0;
    else if (c == 0xE0) n = in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) n = in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xED) n = in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xF0) n = in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    else if (in(c, 0xF1, 0xF3)) n = in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    else if (c == 0xF4) n = in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    if (n == 0) return false;
    p_ += n;
    return true;
  }

  // A string at p_ (its opening quote); text points into the document, or into a
  // kept copy when it had escapes.
  bool string(std::string_view& text) {
    ++p_;
    const size_t start = p_;
    std::string* copy = nullptr;
    // Start of the stretch not yet copied; plain characters are appended in one piece when the
    // next escape or the end is reached.
    size_t plainFrom = start;
    for (;;) {
      if (p_ >= s_.size()) return false;
      const auto c = static_cast<unsigned char>(s_[p_]);
      if (c == '"') break;
      // Raw control characters, line breaks included, must be written as escapes in JSON.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!utf8()) return false;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      // Made at the first escape only. text will point into this copy, so unescaped_ must keep its
      // strings in place as more are added.
      if (!copy) copy = &t_.unescaped_.emplace_back();
      copy->append(s_.substr(plainFrom, p_ - plainFrom));
      ++p_;
      if (p_ >= s_.size()) return false;
      const char e = s_[p_++];
      switch (e) {
        case '"': *copy += '"'; break;
        case '\\': *copy += '\\'; break;
        case '/': *copy += '/'; break;
        case 'b': *copy += '\b'; break;
        case 'f': *copy += '\f'; break;
        case 'n': *copy += '\n'; break;
        case 'r': *copy += '\r'; break;
        case 't': *copy += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!codeUnit(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (!literal("\\u") || !codeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
          }
          appendUtf8(*copy, static_cast<char32_t>(cp));
          break;
        }
        default: return false;
      }
      plainFrom = p_;
    }
    if (copy) {
      copy->append(s_.substr(plainFrom, p_ - plainFrom));
      text = *copy;
    } else {
      text = s_.substr(start, p_ - start);
    }
    // Only now past the closing quote, so the quote is not part of text.
    ++p_;
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(std::uint32_t at) {
    const size_t start = p_;
    auto digit = [&] { return p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9'; };
    const bool negative = p_ < s_.size() && s_[p_] == '-';
    if (negative) ++p_;
    if (!digit()) return false;
    // Nothing may follow a leading zero but a fraction or exponent: "01" is read as 0 and the
    // leftover 1 makes the caller fail.
    if (s_[p_] == '0') {
      ++p_;
    } else {
      while (digit()) ++p_;
    }
    // Decides the kind by spelling, not by value: 1.0 and 1e2 become Float although they are
    // whole.
    bool whole = true;
    if (p_ < s_.size() && s_[p_] == '.') {
      whole = false;
      ++p_;
      if (!digit()) return false;
      while (digit()) ++p_;
    }
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      whole = false;
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (!digit()) return false;
      while (digit()) ++p_;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + p_;
    Node& n = t_.nodes_[at];
    // Negative numbers become Integer and the rest Unsigned, so values up to 18446744073709551615
    // stay exact. One more than that overflows from_chars and falls through to the double below.
    if (whole) {
      if (negative) {
        long long v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
          n.kind = Kind::Integer;
          n.integer = v;
          return true;
        }
      } else {
        unsigned long long v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
          n.kind = Kind::Unsigned;
          n.unsignedValue = v;
          return true;
        }
      }
    }
    // Out of the integers' range, or not whole. Values past a double's range, and
    // those that underflow, are left to the Json reader, which says what it makes of them.
    double d = 0;
    auto r = std::from_chars(first, last, d);
    // Returning false gives up the whole document, not just this number; 1e400 ends here.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) return false;
    n.kind = Kind::Float;
    n.number = d;
    return true;
  }

  // The tree being filled; it owns the text that s_ looks at.
  JsonTree& t_;
  std::string_view s_;
  size_t p_ = 0;
  // Stacks shared by all open lists and objects; each one uses the part above its own mark.
  std::vector<std::uint32_t> items_;
  std::vector<Member> members_;
};

// On success the tree owns the text. On failure unread, when given, receives the text back, so the
// caller needs no copy of its own to try again.
std::optional<JsonTree> JsonTree::parse(std::string text, std::string* unread) {
  std::optional<JsonTree> t(std::in_place);
  // Held on the heap so that moving the tree leaves the characters where they are; the string
  // nodes point at them.
  t->text_ = std::make_unique<std::string>(std::move(text));
  // Scene files hold about one value per 10 bytes.
  t->nodes_.reserve(t->text_->size() / 10 + 1);
  Parser p(*t, *t->text_);
  if (!p.run()) {
    if (unread) *unread = std::move(*t->text_);
    return std::nullopt;
  }
  return t;
}

// For lists only, with i below the count: first indexes items_ for a list but members_ for an
// object, and neither is checked here.
JsonTree::Value JsonTree::Value::operator[](size_t i) const {
  return Value(tree_, tree_->items_[node().first + i]);
}

// For objects only, with i below the count; i follows name order, and member(i) is the value that
// goes with it.
std::string_view JsonTree::Value::key(size_t i) const { return tree_->members_[node().first + i].key; }

JsonTree::Value JsonTree::Value::member(size_t i) const {
  return Value(tree_, tree_->members_[node().first + i].node);
}

JsonTree::Value JsonTree::Value::find(std::string_view name) const {
  // Any other kind gives an empty Value, the same answer as a name that is absent.
  if (!isObject()) return {};
  const Node& n = node();
  auto begin = tree_->members_.begin() + n.first;
  auto end = begin + n.count;
  // Finds the first name not less than the one sought, which may be a different one, hence the
  // test for equality. This holds only while the parser leaves members sorted by the same
  // comparison.
  auto it = std::lower_bound(begin, end, name, [](const Member& m, std::string_view k) { return m.key < k; });
  if (it == end || it->key != name) return {};
  return Value(tree_, it->node);
}

// Copies this value and everything below it, so the Json does not depend on the tree. The parser's
// depth limit also bounds the recursion here.
Json JsonTree::Value::toJson() const {
  const Node& n = node();
  switch (n.kind) {
    case Kind::Null: return nullptr;
    case Kind::Boolean: return n.boolean;
    // The casts keep signed, unsigned and floating values apart as Json's own number types.
    case Kind::Integer: return static_cast<Json::number_integer_t>(n.integer);
    case Kind::Unsigned: return static_cast<Json::number_unsigned_t>(n.unsignedValue);
    case Kind::Float: return static_cast<Json::number_float_t>(n.number);
    case Kind::String: return std::string(n.text.data, n.text.size);
    case Kind::Array: {
      Json a = Json::array();
      a.get_ref<Json::array_t&>().reserve(n.count);
      for (size_t i = 0; i < n.count; ++i) a.push_back((*this)[i].toJson());
      return a;
    }
    case Kind::Object: {
      Json o = Json::object();
      // emplace would keep the first of two equal names, but the parser has already left only the
      // last.
      for (size_t i = 0; i < n.count; ++i) o.emplace(std::string(key(i)), member(i).toJson());
      return o;
    }
  }
  return nullptr;
}

std::string JsonTree::Value::kindName() const {
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "a boolean";
    // How an integer is stored, signed or not, makes no difference to the reader of a message.
    case Kind::Integer:
    case Kind::Unsigned: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
  }
  return "an unsupported value";
}

}  // namespace eng
