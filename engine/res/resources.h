#pragma once
// Resources by path under the assets folder: text files, templates, and any type that
// knows how to load itself. The same path gives the same shared, mutable object for
// the whole run (until the statics are reset, as each new runtime does).
//
//   TextAsset* t = Resources::text("lang/EN");          // tries lang/EN, then .txt/.xml/.json
//   Prefab* p = Resources::load<Prefab>("drops/espada");
//
// A resource type derives from Resource and provides
//   static std::unique_ptr<T> loadResource(std::string_view path, std::string& error);
// which usually finds its file with Resources::locate.
//
// Paths often come from outside data (a save record, a language file), so they may
// not leave the assets folder: an empty path, an absolute path, a ".." or "." part,
// an empty part, a backslash or a NUL gives none and a warning, and nothing is read.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/log/log.h"
#include "engine/object/object.h"

namespace eng {

class Resource : public Object {
 public:
  ~Resource() override = default;
  // The path it was loaded by.
  const std::string& resourcePath() const { return path_; }

 private:
  friend class Resources;
  std::string path_;
};

// A text file, as read (UTF-8 expected, not checked).
class TextAsset : public Resource {
 public:
  std::string text;
  static std::unique_ptr<TextAsset> loadResource(std::string_view path, std::string& error);
};

class Resources {
 public:
  // The assets folder (by default the one in the source tree). Launch configuration:
  // not reset with the statics.
  static const std::filesystem::path& root();
  static void setRoot(std::filesystem::path dir);

  // Whether a path from data may be used; why not, when it may not.
  static bool checkPath(std::string_view path, std::string* why = nullptr);
  // The file for a checked path under root()/folder: the path as written, then with
  // each extension in turn. None (with a warning for a refused path) when absent.
  static std::optional<std::filesystem::path> locate(std::string_view path, std::string_view folder = {},
                                                     std::initializer_list<std::string_view> extensions = {});
  // A whole file, or none.
  static std::optional<std::string> readFile(const std::filesystem::path& file);

  // The shared resource of that type at that path, loading it on first use; none
  // (and one warning per path) when it cannot be loaded.
  template <class T>
  static T* load(std::string_view path);
  static TextAsset* text(std::string_view path) { return load<TextAsset>(path); }

  // Whether that resource is loaded already (no load).
  template <class T>
  static bool isLoaded(std::string_view path) {
    return lookup(typeid(T), path) != nullptr;
  }
  // Forgets every loaded resource (their objects are freed; handles read as none).
  static void clear();

 private:
  static Resource* lookup(std::type_index type, std::string_view path);
  static Resource* keep(std::type_index type, std::string_view path, std::unique_ptr<Resource> r);
  static void refused(std::string_view path, const std::string& why);
};

template <class T>
T* Resources::load(std::string_view path) {
  static_assert(std::is_base_of_v<Resource, T>, "resources derive from eng::Resource");
  std::string why;
  if (!checkPath(path, &why)) {
    refused(path, why);
    return nullptr;
  }
  if (Resource* r = lookup(typeid(T), path)) return static_cast<T*>(r);
  std::string error;
  std::unique_ptr<T> loaded = T::loadResource(path, error);
  if (!loaded) {
    warnOnce(str("resource:", typeid(T).name(), ":", path),
             error.empty() ? str("resource '", path, "' not found") : error);
    return nullptr;
  }
  return static_cast<T*>(keep(typeid(T), path, std::move(loaded)));
}

}  // namespace eng
