/*
 * Maps plain structs to JSON through a list of their members made at compile time. ENG_RECORD
 * generates functions that hand each listed member, with its name, to a visitor; the JsonRecord
 * concept recognises types that have them. Value<T> pairs a write that appends text with a read
 * from a parsed Json, and the versions for lists, arrays and records call the Value of what they
 * hold, so nesting needs no extra code. A read returns an empty string for success, or a message
 * to which each enclosing level adds its own position.
 */
#pragma once
// Plain records to and from JSON, for the save data and other small files.
//
//   struct PlayerData {
//     int level = 1;
//     float XpMax = 100;
//     std::string timeText;
//     std::vector<std::string> persist;
//   };
//   ENG_RECORD(PlayerData, level, XpMax, timeText, persist)   // same namespace, after the struct
//
//   std::string text = eng::toJson(data);          // {"level":1,"XpMax":100,"timeText":"","persist":[]}
//   eng::Parsed<PlayerData> back = eng::fromJson<PlayerData>(text);
//
// Writing: compact, members in the order listed, each under its own name; floats in
// the shortest form that reads back to the same single-precision value; integers as
// integers; strings as UTF-8 written raw; lists as arrays (empty ones as []); nested
// records as objects; Vec2/Vec3 as {"x":..,"y":..(,"z":..)}. NaN and infinities,
// which JSON cannot hold, are written as null.
// Reading: a missing member (or null) keeps the record's default, unknown members
// are ignored, \u escapes are accepted; malformed text, a value of the wrong kind or
// a number out of the member's range gives a failure with a message, never an
// exception. At most 96 members per record.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/math.h"
#include "engine/res/json.h"
#include "engine/res/parsed.h"

// clang-format off
#define ENG_FE_1(M, x) M(x)
// A macro cannot expand itself again, so each count has its own macro that handles one name and
// passes the rest down. ENG_FE_3(M, a, b, c) becomes M(a) ENG_FE_2(M, b, c), and in the end M(a)
// M(b) M(c).
#define ENG_FE_2(M, x, ...) M(x) ENG_FE_1(M, __VA_ARGS__)
#define ENG_FE_3(M, x, ...) M(x) ENG_FE_2(M, __VA_ARGS__)
#define ENG_FE_4(M, x, ...) M(x) ENG_FE_3(M, __VA_ARGS__)
#define ENG_FE_5(M, x, ...) M(x) ENG_FE_4(M, __VA_ARGS__)
#define ENG_FE_6(M, x, ...) M(x) ENG_FE_5(M, __VA_ARGS__)
#define ENG_FE_7(M, x, ...) M(x) ENG_FE_6(M, __VA_ARGS__)
#define ENG_FE_8(M, x, ...) M(x) ENG_FE_7(M, __VA_ARGS__)
#define ENG_FE_9(M, x, ...) M(x) ENG_FE_8(M, __VA_ARGS__)
#define ENG_FE_10(M, x, ...) M(x) ENG_FE_9(M, __VA_ARGS__)
#define ENG_FE_11(M, x, ...) M(x) ENG_FE_10(M, __VA_ARGS__)
#define ENG_FE_12(M, x, ...) M(x) ENG_FE_11(M, __VA_ARGS__)
#define ENG_FE_13(M, x, ...) M(x) ENG_FE_12(M, __VA_ARGS__)
#define ENG_FE_14(M, x, ...) M(x) ENG_FE_13(M, __VA_ARGS__)
#define ENG_FE_15(M, x, ...) M(x) ENG_FE_14(M, __VA_ARGS__)
#define ENG_FE_16(M, x, ...) M(x) ENG_FE_15(M, __VA_ARGS__)
#define ENG_FE_17(M, x, ...) M(x) ENG_FE_16(M, __VA_ARGS__)
#define ENG_FE_18(M, x, ...) M(x) ENG_FE_17(M, __VA_ARGS__)
#define ENG_FE_19(M, x, ...) M(x) ENG_FE_18(M, __VA_ARGS__)
#define ENG_FE_20(M, x, ...) M(x) ENG_FE_19(M, __VA_ARGS__)
#define ENG_FE_21(M, x, ...) M(x) ENG_FE_20(M, __VA_ARGS__)
#define ENG_FE_22(M, x, ...) M(x) ENG_FE_21(M, __VA_ARGS__)
#define ENG_FE_23(M, x, ...) M(x) ENG_FE_22(M, __VA_ARGS__)
#define ENG_FE_24(M, x, ...) M(x) ENG_FE_23(M, __VA_ARGS__)
#define ENG_FE_25(M, x, ...) M(x) ENG_FE_24(M, __VA_ARGS__)
#define ENG_FE_26(M, x, ...) M(x) ENG_FE_25(M, __VA_ARGS__)
#define ENG_FE_27(M, x, ...) M(x) ENG_FE_26(M, __VA_ARGS__)
#define ENG_FE_28(M, x, ...) M(x) ENG_FE_27(M, __VA_ARGS__)
#define ENG_FE_29(M, x, ...) M(x) ENG_FE_28(M, __VA_ARGS__)
#define ENG_FE_30(M, x, ...) M(x) ENG_FE_29(M, __VA_ARGS__)
#define ENG_FE_31(M, x, ...) M(x) ENG_FE_30(M, __VA_ARGS__)
#define ENG_FE_32(M, x, ...) M(x) ENG_FE_31(M, __VA_ARGS__)
#define ENG_FE_33(M, x, ...) M(x) ENG_FE_32(M, __VA_ARGS__)
#define ENG_FE_34(M, x, ...) M(x) ENG_FE_33(M, __VA_ARGS__)
#define ENG_FE_35(M, x, ...) M(x) ENG_FE_34(M, __VA_ARGS__)
#define ENG_FE_36(M, x, ...) M(x) ENG_FE_35(M, __VA_ARGS__)
#define ENG_FE_37(M, x, ...) M(x) ENG_FE_36(M, __VA_ARGS__)
#define ENG_FE_38(M, x, ...) M(x) ENG_FE_37(M, __VA_ARGS__)
#define ENG_FE_39(M, x, ...) M(x) ENG_FE_38(M, __VA_ARGS__)
#define ENG_FE_40(M, x, ...) M(x) ENG_FE_39(M, __VA_ARGS__)
#define ENG_FE_41(M, x, ...) M(x) ENG_FE_40(M, __VA_ARGS__)
#define ENG_FE_42(M, x, ...) M(x) ENG_FE_41(M, __VA_ARGS__)
#define ENG_FE_43(M, x, ...) M(x) ENG_FE_42(M, __VA_ARGS__)
#define ENG_FE_44(M, x, ...) M(x) ENG_FE_43(M, __VA_ARGS__)
#define ENG_FE_45(M, x, ...) M(x) ENG_FE_44(M, __VA_ARGS__)
#define ENG_FE_46(M, x, ...) M(x) ENG_FE_45(M, __VA_ARGS__)
#define ENG_FE_47(M, x, ...) M(x) ENG_FE_46(M, __VA_ARGS__)
#define ENG_FE_48(M, x, ...) M(x) ENG_FE_47(M, __VA_ARGS__)
#define ENG_FE_49(M, x, ...) M(x) ENG_FE_48(M, __VA_ARGS__)
#define ENG_FE_50(M, x, ...) M(x) ENG_FE_49(M, __VA_ARGS__)
#define ENG_FE_51(M, x, ...) M(x) ENG_FE_50(M, __VA_ARGS__)
#define ENG_FE_52(M, x, ...) M(x) ENG_FE_51(M, __VA_ARGS__)
#define ENG_FE_53(M, x, ...) M(x) ENG_FE_52(M, __VA_ARGS__)
#define ENG_FE_54(M, x, ...) M(x) ENG_FE_53(M, __VA_ARGS__)
#define ENG_FE_55(M, x, ...) M(x) ENG_FE_54(M, __VA_ARGS__)
#define ENG_FE_56(M, x, ...) M(x) ENG_FE_55(M, __VA_ARGS__)
#define ENG_FE_57(M, x, ...) M(x) ENG_FE_56(M, __VA_ARGS__)
#define ENG_FE_58(M, x, ...) M(x) ENG_FE_57(M, __VA_ARGS__)
#define ENG_FE_59(M, x, ...) M(x) ENG_FE_58(M, __VA_ARGS__)
#define ENG_FE_60(M, x, ...) M(x) ENG_FE_59(M, __VA_ARGS__)
#define ENG_FE_61(M, x, ...) M(x) ENG_FE_60(M, __VA_ARGS__)
#define ENG_FE_62(M, x, ...) M(x) ENG_FE_61(M, __VA_ARGS__)
#define ENG_FE_63(M, x, ...) M(x) ENG_FE_62(M, __VA_ARGS__)
#define ENG_FE_64(M, x, ...) M(x) ENG_FE_63(M, __VA_ARGS__)
#define ENG_FE_65(M, x, ...) M(x) ENG_FE_64(M, __VA_ARGS__)
#define ENG_FE_66(M, x, ...) M(x) ENG_FE_65(M, __VA_ARGS__)
#define ENG_FE_67(M, x, ...) M(x) ENG_FE_66(M, __VA_ARGS__)
#define ENG_FE_68(M, x, ...) M(x) ENG_FE_67(M, __VA_ARGS__)
#define ENG_FE_69(M, x, ...) M(x) ENG_FE_68(M, __VA_ARGS__)
#define ENG_FE_70(M, x, ...) M(x) ENG_FE_69(M, __VA_ARGS__)
#define ENG_FE_71(M, x, ...) M(x) ENG_FE_70(M, __VA_ARGS__)
#define ENG_FE_72(M, x, ...) M(x) ENG_FE_71(M, __VA_ARGS__)
#define ENG_FE_73(M, x, ...) M(x) ENG_FE_72(M, __VA_ARGS__)
#define ENG_FE_74(M, x, ...) M(x) ENG_FE_73(M, __VA_ARGS__)
#define ENG_FE_75(M, x, ...) M(x) ENG_FE_74(M, __VA_ARGS__)
#define ENG_FE_76(M, x, ...) M(x) ENG_FE_75(M, __VA_ARGS__)
#define ENG_FE_77(M, x, ...) M(x) ENG_FE_76(M, __VA_ARGS__)
#define ENG_FE_78(M, x, ...) M(x) ENG_FE_77(M, __VA_ARGS__)
#define ENG_FE_79(M, x, ...) M(x) ENG_FE_78(M, __VA_ARGS__)
#define ENG_FE_80(M, x, ...) M(x) ENG_FE_79(M, __VA_ARGS__)
#define ENG_FE_81(M, x, ...) M(x) ENG_FE_80(M, __VA_ARGS__)
#define ENG_FE_82(M, x, ...) M(x) ENG_FE_81(M, __VA_ARGS__)
#define ENG_FE_83(M, x, ...) M(x) ENG_FE_82(M, __VA_ARGS__)
#define ENG_FE_84(M, x, ...) M(x) ENG_FE_83(M, __VA_ARGS__)
#define ENG_FE_85(M, x, ...) M(x) ENG_FE_84(M, __VA_ARGS__)
#define ENG_FE_86(M, x, ...) M(x) ENG_FE_85(M, __VA_ARGS__)
#define ENG_FE_87(M, x, ...) M(x) ENG_FE_86(M, __VA_ARGS__)
#define ENG_FE_88(M, x, ...) M(x) ENG_FE_87(M, __VA_ARGS__)
#define ENG_FE_89(M, x, ...) M(x) ENG_FE_88(M, __VA_ARGS__)
#define ENG_FE_90(M, x, ...) M(x) ENG_FE_89(M, __VA_ARGS__)
#define ENG_FE_91(M, x, ...) M(x) ENG_FE_90(M, __VA_ARGS__)
#define ENG_FE_92(M, x, ...) M(x) ENG_FE_91(M, __VA_ARGS__)
#define ENG_FE_93(M, x, ...) M(x) ENG_FE_92(M, __VA_ARGS__)
#define ENG_FE_94(M, x, ...) M(x) ENG_FE_93(M, __VA_ARGS__)
#define ENG_FE_95(M, x, ...) M(x) ENG_FE_94(M, __VA_ARGS__)
#define ENG_FE_96(M, x, ...) M(x) ENG_FE_95(M, __VA_ARGS__)
// Yields its 97th argument, whatever the others are.
#define ENG_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77, _78, _79, _80, _81, _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92, _93, _94, _95, _96, NAME, ...) NAME
// The names push the descending list of macros to the right, so the one that lands in 97th place
// matches their count. With three names, the 94th macro of the list lands there, which is
// ENG_FE_3. To raise the limit of 96, extend the ENG_FE_ chain, the placeholders of ENG_FE_PICK
// and this list together.
#define ENG_FOR_EACH(M, ...) ENG_FE_PICK(__VA_ARGS__, ENG_FE_96, ENG_FE_95, ENG_FE_94, ENG_FE_93, ENG_FE_92, ENG_FE_91, ENG_FE_90, ENG_FE_89, ENG_FE_88, ENG_FE_87, ENG_FE_86, ENG_FE_85, ENG_FE_84, ENG_FE_83, ENG_FE_82, ENG_FE_81, ENG_FE_80, ENG_FE_79, ENG_FE_78, ENG_FE_77, ENG_FE_76, ENG_FE_75, ENG_FE_74, ENG_FE_73, ENG_FE_72, ENG_FE_71, ENG_FE_70, ENG_FE_69, ENG_FE_68, ENG_FE_67, ENG_FE_66, ENG_FE_65, ENG_FE_64, ENG_FE_63, ENG_FE_62, ENG_FE_61, ENG_FE_60, ENG_FE_59, ENG_FE_58, ENG_FE_57, ENG_FE_56, ENG_FE_55, ENG_FE_54, ENG_FE_53, ENG_FE_52, ENG_FE_51, ENG_FE_50, ENG_FE_49, ENG_FE_48, ENG_FE_47, ENG_FE_46, ENG_FE_45, ENG_FE_44, ENG_FE_43, ENG_FE_42, ENG_FE_41, ENG_FE_40, ENG_FE_39, ENG_FE_38, ENG_FE_37, ENG_FE_36, ENG_FE_35, ENG_FE_34, ENG_FE_33, ENG_FE_32, ENG_FE_31, ENG_FE_30, ENG_FE_29, ENG_FE_28, ENG_FE_27, ENG_FE_26, ENG_FE_25, ENG_FE_24, ENG_FE_23, ENG_FE_22, ENG_FE_21, ENG_FE_20, ENG_FE_19, ENG_FE_18, ENG_FE_17, ENG_FE_16, ENG_FE_15, ENG_FE_14, ENG_FE_13, ENG_FE_12, ENG_FE_11, ENG_FE_10, ENG_FE_9, ENG_FE_8, ENG_FE_7, ENG_FE_6, ENG_FE_5, ENG_FE_4, ENG_FE_3, ENG_FE_2, ENG_FE_1)(M, __VA_ARGS__)
// clang-format on

#define ENG_RECORD_MEMBER_(m) engVisit(#m, engRecord.m);
// Each member m becomes a call engVisit("m", engRecord.m), so the C++ name is also the JSON key,
// and renaming a member makes older text lose its value. Two overloads are made: the const one
// serves writing, the other lets a reader assign through the reference. They are free functions,
// so the listed members must be accessible from outside the struct.
#define ENG_RECORD(Type, ...)                                                  \
  template <class V>                                                           \
  inline void engRecordMembers(Type& engRecord, V&& engVisit) {                \
    ENG_FOR_EACH(ENG_RECORD_MEMBER_, __VA_ARGS__)                              \
  }                                                                            \
  template <class V>                                                           \
  inline void engRecordMembers(const Type& engRecord, V&& engVisit) {          \
    ENG_FOR_EACH(ENG_RECORD_MEMBER_, __VA_ARGS__)                              \
  }

namespace eng {

namespace json_detail {
// A visitor that accepts a member of any type and does nothing; it only gives the concept below
// something to pass.
struct NoVisit {
  template <class M>
  void operator()(const char*, M&) const {}
};
}  // namespace json_detail

// True when engRecordMembers can be called on T. The call is found through the namespace of T,
// which is why ENG_RECORD has to stand in the same namespace as the struct.
template <class T>
concept JsonRecord = requires(T& r) { engRecordMembers(r, json_detail::NoVisit{}); };

namespace json_detail {

// Defined in json.cpp; gives the words that follow "found" in the error messages.
std::string kindName(const Json& j);

// Left undefined on purpose of design: a member whose type has no specialisation below stops the
// build instead of being skipped. Enable is the slot in which the integer and enum versions state
// their condition.
template <class T, class Enable = void>
struct Value;

template <>
struct Value<bool> {
  static void write(std::string& o, bool v) { o += v ? "true" : "false"; }
  // Only a real boolean is taken; 0, 1 and "true" are refused, and v keeps its value.
  static std::string read(const Json& j, bool& v) {
    if (!j.is_boolean()) return "expected true or false, found " + kindName(j);
    v = j.get<bool>();
    return {};
  }
};

// Covers the integer types of every width. bool counts as integral too, so it is excluded here to
// keep its own version above the only match.
template <class T>
struct Value<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  // to_string promotes narrow types to int, so a signed char holding 65 is written as 65, not as
  // the letter A.
  static void write(std::string& o, T v) { o += std::to_string(v); }
  static std::string read(const Json& j, T& v) { return jsonToInteger(j, v); }
};

// An enum is stored as the number of its underlying type, so renumbering the enumerators changes
// the meaning of text already written.
template <class T>
struct Value<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void write(std::string& o, T v) { Value<U>::write(o, static_cast<U>(v)); }
  static std::string read(const Json& j, T& v) {
    // Read into the underlying type first, so that its range and kind checks apply and v is
    // assigned only once they pass.
    U u{};
    std::string err = Value<U>::read(j, u);
    if (err.empty()) v = static_cast<T>(u);
    return err;
  }
};

// Kept apart from double because the shortest text depends on the precision: 0.1f gives 0.1 here,
// but widened to a double it would give 0.10000000149011612.
template <>
struct Value<float> {
  static void write(std::string& o, float v) { o += formatFloat(v); }
  static std::string read(const Json& j, float& v) { return jsonToFloat(j, v); }
};

template <>
struct Value<double> {
  static void write(std::string& o, double v) { o += formatDouble(v); }
  static std::string read(const Json& j, double& v) {
    // Integers count as numbers too, so 3 is read as 3.0. A NaN was written as null, which lists
    // and records skip before they get here.
    if (!j.is_number()) return "expected a number, found " + kindName(j);
    v = j.get<double>();
    return {};
  }
};

template <>
struct Value<std::string> {
  // quoteJson adds the quotes and escapes, so the text can hold quotes, backslashes or line
  // breaks.
  static void write(std::string& o, const std::string& v) { o += quoteJson(v); }
  static std::string read(const Json& j, std::string& v) {
    if (!j.is_string()) return "expected a string, found " + kindName(j);
    v = j.get<std::string>();
    return {};
  }
};

// Written by hand with fixed keys, so (1.5, -2) gives {"x":1.5,"y":-2}. The reader lives in
// json.cpp and shares its axis loop with Vec3.
template <>
struct Value<Vec2> {
  static void write(std::string& o, Vec2 v) {
    o += "{\"x\":" + formatFloat(v.x) + ",\"y\":" + formatFloat(v.y) + "}";
  }
  static std::string read(const Json& j, Vec2& v);
};

template <>
struct Value<Vec3> {
  static void write(std::string& o, Vec3 v) {
    o += "{\"x\":" + formatFloat(v.x) + ",\"y\":" + formatFloat(v.y) + ",\"z\":" + formatFloat(v.z) + "}";
  }
  // An axis that is left out keeps its value in v, as with a record's members.
  static std::string read(const Json& j, Vec3& v);
};

// Replaces the whole list on reading, unlike std::array below, which reads over the entries it
// has.
template <class T>
struct Value<std::vector<T>> {
  static void write(std::string& o, const std::vector<T>& v) {
    o += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      // The comma goes before every entry but the first, so an empty list comes out as [] and none
      // trails.
      if (i) o += ',';
      Value<T>::write(o, v[i]);
    }
    o += ']';
  }
  static std::string read(const Json& j, std::vector<T>& v) {
    if (!j.is_array()) return "expected a list, found " + kindName(j);
    // Entries start as value-initialised T, so a null keeps the zero or the record defaults:
    // [1,null,3] read as ints gives 1, 0, 3.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].is_null()) continue;
      std::string err = Value<T>::read(j[i], out[i]);
      // Each level puts its position in front, so a bad third entry of a member persist reads
      // "member 'persist': [2]: expected a string, ...". Indexes count from 0.
      if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    // Assigned only after every entry was read, so a bad entry leaves the old list whole.
    v = std::move(out);
    return {};
  }
};

// std::vector<bool> packs its values and its operator[] gives a proxy, which cannot bind to the
// bool& that Value<bool>::read takes. The general version would not compile for it, so the same
// steps are spelled out here.
template <>
struct Value<std::vector<bool>> {
  static void write(std::string& o, const std::vector<bool>& v) {
    o += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) o += ',';
      o += v[i] ? "true" : "false";
    }
    o += ']';
  }
  static std::string read(const Json& j, std::vector<bool>& v) {
    if (!j.is_array()) return "expected a list, found " + kindName(j);
    std::vector<bool> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].is_null()) continue;
      // Checked in place of Value<bool>::read; keep this wording in step with the message there.
      if (!j[i].is_boolean()) return "[" + std::to_string(i) + "]: expected true or false, found " + kindName(j[i]);
      out[i] = j[i].get<bool>();
    }
    v = std::move(out);
    return {};
  }
};

// The length is fixed by the type, so text may fill fewer entries than N but not more.
template <class T, size_t N>
struct Value<std::array<T, N>> {
  static void write(std::string& o, const std::array<T, N>& v) {
    o += '[';
    for (size_t i = 0; i < N; ++i) {
      if (i) o += ',';
      Value<T>::write(o, v[i]);
    }
    o += ']';
  }
  static std::string read(const Json& j, std::array<T, N>& v) {
    if (!j.is_array()) return "expected a list, found " + kindName(j);
    // Refused before any entry is read, because out has no room past N.
    if (j.size() > N) return "expected at most " + std::to_string(N) + " entries, found " + std::to_string(j.size());
    // Starts from the present values, so a short list changes only the front: [7] read over {1, 2,
    // 3} gives {7, 2, 3}. A null entry likewise keeps what stood there.
    std::array<T, N> out = v;
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].is_null()) continue;
      std::string err = Value<T>::read(j[i], out[i]);
      if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    v = out;
    return {};
  }
};

// Chosen for types that went through ENG_RECORD. A record inside a record, or in a list, comes
// back to this version through Value.
template <JsonRecord T>
struct Value<T> {
  static void write(std::string& o, const T& r) {
    o += '{';
    bool first = true;
    // The visitor is called in the order the members were listed, which fixes the order of the
    // keys in the text.
    engRecordMembers(r, [&](const char* name, const auto& m) {
      if (!first) o += ',';
      first = false;
      o += '"';
      o += name;  // member names are identifiers: nothing to escape
      o += "\":";
      // m arrives as a const reference; decay_t strips both const and reference, so that int
      // matches Value<int>.
      Value<std::decay_t<decltype(m)>>::write(o, m);
    });
    o += '}';
  }
  static std::string read(const Json& j, T& r) {
    if (!j.is_object()) return "expected an object, found " + kindName(j);
    // Works on a copy, so a failure halfway leaves r as it was. This needs T to be copyable.
    T out = r;
    std::string error;
    engRecordMembers(out, [&](const char* name, auto& m) {
      // The visit cannot be broken off, so after the first error the remaining members are passed
      // over and that error is the one reported.
      if (!error.empty()) return;
      auto it = j.find(name);
      // Absent and null are treated alike. This is also how a NaN written as null comes back: as
      // the member's default.
      if (it == j.end() || it->is_null()) return;
      std::string err = Value<std::decay_t<decltype(m)>>::read(*it, m);
      // Nested records chain these, giving for example "member 'a': member 'b': ..." from the
      // outside in.
      if (!err.empty()) error = std::string("member '") + name + "': " + err;
    });
    if (!error.empty()) return error;
    r = std::move(out);
    return {};
  }
};

}  // namespace json_detail

// The record as compact JSON text.
template <JsonRecord T>
std::string toJson(const T& record) {
  std::string out;
  // Every nested write appends to this one string, so the parts need no joining afterwards.
  json_detail::Value<T>::write(out, record);
  return out;
}

// Reads over a record's current values (its defaults); on failure it is unchanged.
template <JsonRecord T>
std::string readJson(const Json& j, T& record) {
  // Members missing from j keep what record holds now, so pass a freshly made record when the
  // struct's own defaults are wanted.
  return json_detail::Value<T>::read(j, record);
}

// A record from text: the record's defaults for what the text leaves out.
template <JsonRecord T>
Parsed<T> fromJson(std::string_view text) {
  // Syntax errors stop here, with line and column; errors of kind or range come from readJson
  // below and name the member instead.
  Parsed<Json> doc = parseJson(text);
  if (!doc) return Parsed<T>::failure(doc.error());
  // T must be default-constructible; its member initialisers are the defaults for whatever the
  // text leaves out.
  T record{};
  std::string err = readJson(doc.value(), record);
  if (!err.empty()) return Parsed<T>::failure(err);
  return Parsed<T>::success(std::move(record));
}

}  // namespace eng
