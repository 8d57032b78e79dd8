/*
 * Loads scenes and templates by name and lists which ones exist. A load parses the file through a
 * cache, expands it into a tree of nodes, creates an object for each node that is kept, and then
 * sets component fields; a stage runs only when the one before it succeeded. The builder and the
 * expansion share the node tree and the recorded error, so the expansion must outlive the builder.
 * Node values point into the cached JSON, which must therefore stay cached until the load ends. A
 * failed load discards its objects and hands back the message.
 */
#include "engine/data/scene_library.h"

#include "engine/data/data_json.h"
#include "engine/data/field_codec.h"
#include "engine/data/json_read.h"
#include "engine/data/scene_expand.h"

#include <algorithm>
#include <functional>
#include <set>

namespace tf {
namespace {

using scene_expand::Expansion;
using scene_expand::Node;

// The second half of loading a file: creates the objects of an expanded file, then sets fields
// once every object exists. References resolve in the scope their value was written in.
class FileBuilder : public LoadContext {
 public:
  FileBuilder(Runtime& rt, Expansion& ex, bool scene) : rt_(rt), ex_(ex), scene_(scene) {}

  Runtime& runtime() override { return rt_; }

  // Field readers call this while a value is read, so scope_ must already hold that value's scope.
  // A path that matches no node, or a node left out of its instance, gives nullptr.
  Object* object_at(std::string_view path) override {
    if (path.substr(0, scene_expand::kScenePrefix.size()) == scene_expand::kScenePrefix) {
      path.remove_prefix(scene_expand::kScenePrefix.size());
      if (scene_) return built(ex_.scope(0).at(path));
      // A template made at run time: the scene is the one that is loaded.
      size_t slash = path.find('/');
      // For "Board/Tile" the slash is at 5: the root must be named "Board" and "Tile" is looked up
      // below it. A root without that child does not end the search, as another root may share its
      // name.
      for (Object* r : rt_.scene_roots())
        if (r->name() == path.substr(0, slash)) {
          if (slash == std::string_view::npos) return r;
          if (Object* o = r->find_child(path.substr(slash + 1))) return o;
        }
      return nullptr;
    }
    return built(ex_.scope(scope_).at(path));
  }

  // Creates the objects of `n` and its children (those not left out); nullptr on error.
  Object* build(Node& n, const std::string& parent_path) {
    Object* o = rt_.create_object(n.name);
    // Recorded before anything can fail, so that discard_all() also finds objects that never got a
    // parent.
    built_.push_back(o);
    n.built = o;
    std::string path = parent_path.empty() ? n.name : parent_path + "/" + n.name;
    if (n.tag) {
      if (!n.tag->json->is_string()) return fail(path, "", "tag: expected a text", n.tag->scope);
      o->set_tag(n.tag->json->get<std::string>());
    }
    if (n.active) {
      if (!n.active->json->is_boolean()) return fail(path, "", "active: expected true or false", n.active->scope);
      o->set_active(n.active->json->get<bool>());
    }
    // Each value is a pointer to an optional, so the first test skips keys the file did not give
    // and leaves the object's own default.
    for (auto [key, value] : {std::pair{"position", &n.position}, {"rotation", &n.rotation}, {"scale", &n.scale}}) {
      if (!*value) continue;
      Vec3 v;
      scope_ = (*value)->scope;
      if (auto err = FieldCodec<Vec3>::read(view_of(*(*value)->json), v, *this); !err.empty())
        return fail(path, "", std::string(key) + ": " + err, (*value)->scope);
      if (key[0] == 'p') o->set_local_position(v);
      else if (key[0] == 'r') o->set_local_euler(v);
      else o->set_local_scale(v);
    }
    // Only the component is created here; its fields wait in pending_ because they may refer to
    // objects not built yet. The stored spec address needs the node's component list to stay
    // unchanged until apply_fields() is done.
    for (auto& spec : n.components) pending_.push_back({o->add_component(*spec.cls), &spec, path});
    for (auto& ch : n.children) {
      if (ch->omitted) continue;
      // A child gets its parent only after its whole subtree is built, so a failure deep down
      // leaves several loose objects rather than one tree.
      Object* child = build(*ch, path);
      if (!child) return nullptr;
      child->set_parent(o, false);
    }
    return o;
  }

  bool build_roots() {
    for (auto& r : ex_.roots()) {
      if (r->omitted) continue;
      Object* o = build(*r, "");
      if (!o) return false;
      roots_.push_back(o);
    }
    return true;
  }

  // Sets every component's fields, then runs the class checks.
  bool apply_fields() {
    // Components come in build order, an object's own before its children's. The checks of one run
    // before the fields of the next are set, so a check cannot count on later components being
    // filled in.
    for (const auto& p : pending_) {
      const ComponentClass& cls = *p.component->component_class();
      for (const auto& [key, value] : p.spec->fields) {
        scope_ = value.scope;
        const nlohmann::json& j = *value.json;
        // Handled ahead of the class lookup, so a class field named "enabled" would not be reached
        // from a file.
        if (key == "enabled") {
          if (!j.is_boolean()) return fail_bool(p.path, cls.name + ".enabled", "expected true or false", value.scope);
          p.component->set_enabled(j.get<bool>());
          continue;
        }
        const FieldInfo* f = cls.field(key);
        if (!f) return fail_bool(p.path, cls.name + "." + key, "unknown field", value.scope);
        std::string err = f->load(*p.component, view_of(j), *this);
        if (!err.empty()) return fail_bool(p.path, cls.name + "." + key, err, value.scope);
      }
      for (const auto& check : cls.checks) {
        std::string err = check(*p.component);
        if (!err.empty()) return fail_bool(p.path, cls.name, err, p.spec->scope);
      }
    }
    return true;
  }

  // Discards everything built so far (roots first, then loose objects of a failed subtree).
  void discard_all() {
    std::set<Object*> gone;
    // Goes from the newest object back, climbing from each to the top of its tree and discarding
    // that tree whole. If A has the finished child B and then D fails, D goes first as a loose
    // object, then B leads to A, and A itself is skipped as already gone.
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
      Object* o = *it;
      // Compares the pointer only, and must come before the object is used, since discarding its
      // tree may have ended it.
      if (gone.count(o)) continue;
      if (!rt_.resolve(o->ref())) continue;
      Object* top = o;
      while (Object* p = top->parent()) top = p;
      std::function<void(Object*)> mark = [&](Object* x) {
        gone.insert(x);
        for (const auto& c : x->children())
          if (Object* ch = c.get()) mark(ch);
      };
      // The tree has to be marked while it can still be walked, so this precedes the discard.
      mark(top);
      rt_.discard(*top);
    }
    roots_.clear();
  }

  // Runs `fn` (the building of the file); an exception from a field reader becomes the file's
  // error instead of ending the game.
  template <class Fn>
  bool guarded(Fn fn) {
    try {
      return fn();
    } catch (const std::exception& e) {
      ex_.fail("", "", std::string("cannot be loaded: ") + e.what());
      return false;
    }
  }

  std::vector<Object*>& roots() { return roots_; }

 private:
  // A component whose fields are still to be set; both pointers are borrowed, the spec from the
  // expansion's nodes.
  struct Pending {
    Component* component;
    const scene_expand::ComponentSpec* spec;
    std::string path;
  };
  static Object* built(const Node* n) { return n ? n->built : nullptr; }
  Object* fail(const std::string& path, const std::string& field, const std::string& what, int scope) {
    ex_.fail(path, field, what, scope);
    return nullptr;
  }
  bool fail_bool(const std::string& path, const std::string& field, const std::string& what, int scope) {
    return ex_.fail(path, field, what, scope);
  }

  Runtime& rt_;
  Expansion& ex_;
  bool scene_;
  int scope_ = 0;  // the scope of the value being read
  std::vector<Object*> roots_;
  // Every object created, in creation order, while roots_ holds only roots whose subtree was
  // completed.
  std::vector<Object*> built_;
  std::vector<Pending> pending_;
};

std::string scene_file(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }
std::string template_file(std::string_view path) { return "templates/" + std::string(path) + ".json"; }

}  // namespace

// The returned pointer stays valid while more files are added, because a std::map does not move
// its entries; clearing the cache ends it. Failures are not stored, so the next call tries the
// file again.
const nlohmann::json* SceneLibrary::parsed(const std::string& file, std::string& error) {
  if (auto it = cache_.find(file); it != cache_.end()) return &it->second;
  if (!AssetFiles::is_safe(file)) {
    error = file + ": not a valid asset path";
    return nullptr;
  }
  auto text = files_.read(file);
  if (!text) {
    error = file + ": cannot read the file";
    return nullptr;
  }
  auto j = json_read::parse(*text, file, error);
  if (!j) return nullptr;
  return &cache_.emplace(file, std::move(*j)).first->second;
}

// Scene names are flat: one with a slash is refused, in line with scene_names(), which skips
// subfolders.
bool SceneLibrary::has_scene(std::string_view name) const {
  return AssetFiles::is_safe(name) && name.find('/') == std::string_view::npos && files_.exists(scene_file(name));
}

std::vector<std::string> SceneLibrary::scene_names() const {
  std::vector<std::string> out;
  // "scenes/" is 7 characters and ".json" 5, hence 12: "scenes/Main.json" has 16, which leaves the
  // 4 of "Main".
  for (const auto& f : files_.list("scenes"))
    if (f.size() > 12 && f.compare(f.size() - 5, 5, ".json") == 0 && f.find('/', 7) == std::string::npos)
      out.push_back(f.substr(7, f.size() - 12));
  return out;
}

// Returns nullopt on success and the message otherwise; `roots` is written only on success.
std::optional<std::string> SceneLibrary::build_scene(std::string_view name, Runtime& rt, std::vector<Object*>& roots) {
  std::string file = scene_file(name);
  std::string error;
  const nlohmann::json* j = parsed(file, error);
  if (!j) return error;
  if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array())
    return file + ": expected {\"objects\": [...]}";
  for (auto it = j->begin(); it != j->end(); ++it)
    if (it.key() != "objects") return file + ": unknown key \"" + it.key() + "\"";
  // Templates are read through the same cache, which may grow during expansion without disturbing
  // `j`.
  Expansion ex(file, [this](const std::string& f, std::string& err) { return parsed(f, err); });
  FileBuilder b(rt, ex, true);
  bool ok = b.guarded([&] { return ex.expand_objects((*j)["objects"]) && b.build_roots() && b.apply_fields(); });
  if (!ok) {
    b.discard_all();
    return ex.error();
  }
  roots = b.roots();
  return std::nullopt;
}

Object* SceneLibrary::build_template(std::string_view path, Runtime& rt, std::string& error) {
  std::string file = template_file(path);
  // Parsing first reports an unreadable file directly; the expansion then finds it in the cache.
  if (!parsed(file, error)) return nullptr;
  Expansion ex(file, [this](const std::string& f, std::string& err) { return parsed(f, err); });
  FileBuilder b(rt, ex, false);
  if (!b.guarded([&] { return ex.expand_template(std::string(path)) && b.build_roots() && b.apply_fields(); })) {
    error = ex.error();
    b.discard_all();
    return nullptr;
  }
  // Relies on expand_template() giving exactly one root when it succeeds.
  return b.roots().front();
}

std::vector<std::string> SceneLibrary::templates_under(std::string_view folder) const {
  std::vector<std::string> out;
  std::string base = folder.empty() ? "templates" : "templates/" + std::string(folder);
  // "templates/" is 10 characters and ".json" 5: "templates/Pair/Tile.json" has 24, which leaves
  // the 9 of "Pair/Tile". The folder stays in the name, so the result can be passed to
  // build_template().
  for (const auto& f : files_.list(base))
    if (f.size() > 15 && f.compare(f.size() - 5, 5, ".json") == 0) out.push_back(f.substr(10, f.size() - 15));
  return out;
}

}  // namespace tf
