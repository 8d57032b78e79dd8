// engine/data/scene_expand.h — the first half of loading a scene or template file: every template
// instance is replaced by a copy of the template's objects with the instance's overrides applied,
// giving a plain tree of objects whose every value remembers the file it was written in. The second
// half (scene_library.cpp) creates the objects and sets their fields, so that the checks and their
// messages are the same whether a value was written in a scene, a template or an override.
// Knows the file format, not the objects: nothing here touches the runtime.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_class.h"

namespace tf::scene_expand {

/// A value from a file, with the scope its references resolve in.
struct Value {
  const nlohmann::json* json = nullptr;
  int scope = 0;
};

/// One component to create: its class and its field values in the order they are set
/// (the template's, each override replacing the value it overrides in place).
struct ComponentSpec {
  const ComponentClass* cls = nullptr;
  std::vector<std::pair<std::string, Value>> fields;
  int scope = 0;  // where the component was written, for the messages of its class checks
};

/// One object to create.
struct Node {
  std::string name;
  int depth = 0;
  std::optional<Value> tag, active, position, rotation, scale;
  std::vector<ComponentSpec> components;
  std::vector<std::unique_ptr<Node>> children;
  bool omitted = false;  // left out of its instance: neither it nor its children are created
  Object* built = nullptr;  // the object made from it, set by the builder
};

/// Where references resolve: one per file being loaded and one per template instance. Paths are
/// the names the scope's file sees (a template's own names, before an instance renames them).
struct Scope {
  std::string file;
  std::map<std::string, Node*, std::less<>> paths;
  /// The node at `path`, or nullptr.
  Node* at(std::string_view path) const;
};

/// Reads a parsed file ("templates/Pair/Tile.json"); nullptr with a message when it cannot.
using ReadFile = std::function<const nlohmann::json*(const std::string& file, std::string& error)>;

/// The result of expanding one file: its root nodes and its scopes (scope 0 is the file's own).
class Expansion {
 public:
  static constexpr int kMaxDepth = 64;  // objects nest at most this deep, counting through templates

  Expansion(std::string file, ReadFile read);
  /// Expands a scene's list of objects; false with error() set on the first problem.
  bool expand_objects(const nlohmann::json& objects);
  /// Expands a template file on its own (for instantiation at run time): one root.
  bool expand_template(const std::string& path);

  std::vector<std::unique_ptr<Node>>& roots() { return roots_; }
  const Scope& scope(int index) const { return scopes_[index]; }
  const std::string& file() const { return file_; }
  const std::string& error() const { return error_; }
  /// Records the first problem as "<file>: <object path>[: <field>]: <what>", adding the file the
  /// value was written in when that is another file; returns false.
  bool fail(const std::string& path, const std::string& field, const std::string& what, int scope = 0);

 private:
  // `as` is the name an instance gives the object, for the paths of messages ("" = its own).
  bool item(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
            std::vector<std::unique_ptr<Node>>& out, const std::string& as = "");
  bool list(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
            std::vector<std::unique_ptr<Node>>& out);
  std::unique_ptr<Node> plain(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
                              const std::string& as);
  bool instance(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
                std::vector<std::unique_ptr<Node>>& out, const std::string& as);
  int template_scope(const std::string& tpath, const std::string& parent_path, int depth,
                     std::vector<std::unique_ptr<Node>>& roots, bool& several, const std::string& as);
  bool own_keys(Node& n, const nlohmann::json& j, int scope, const std::string& path);
  bool components(Node& n, const nlohmann::json& list, int scope, const std::string& path);
  bool overrides(const nlohmann::json& j, int scope, int tscope, const std::string& tpath, const std::string& at,
                 const std::string& tname);
  bool patch(Node& n, const nlohmann::json& j, int scope, const std::string& path);
  bool override_fields(Node& n, const std::string& key, const nlohmann::json& j, int scope, const std::string& path);
  void index(int scope, Node& n, const std::string& path);

  std::string file_;
  ReadFile read_;
  std::string error_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Scope> scopes_;
  std::vector<std::string> building_;  // the templates being expanded, outermost first
};

/// References written "scene:Path" name an object of the scene that is being loaded (or, for a
/// template instantiated at run time, of the current scene), wherever the reference is written.
inline constexpr std::string_view kScenePrefix = "scene:";

}  // namespace tf::scene_expand
