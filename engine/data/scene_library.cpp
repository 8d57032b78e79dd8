#include "engine/data/scene_library.h"

#include "engine/data/data_json.h"
#include "engine/data/field_codec.h"
#include "engine/data/json_read.h"

#include <algorithm>
#include <functional>
#include <set>

namespace tf {
namespace {

const std::set<std::string, std::less<>> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                                         "scale", "components", "children", "template"};

// Builds the objects of one file, then sets fields once every object of the file exists.
class FileBuilder : public LoadContext {
 public:
  FileBuilder(Runtime& rt, SceneLibrary& lib, std::string file) : rt_(rt), lib_(lib), file_(std::move(file)) {}

  Runtime& runtime() override { return rt_; }

  Object* object_at(std::string_view path) override {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Object* r : roots_)
      if (r->name() == head) {
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->find_child(path.substr(slash + 1))) return o;
      }
    return nullptr;
  }

  // Builds one object tree at nesting `depth` (templates count from where they are nested); on
  // error returns nullptr with error_ set (what was built is discarded).
  Object* build(const nlohmann::json& j, const std::string& parent_path, int depth) {
    if (!j.is_object()) return fail(parent_path, "", "expected an object");
    std::string own = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    std::string here = parent_path.empty() ? own : parent_path + "/" + own;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key())) return fail(here, "", "unknown key \"" + it.key() + "\"");
    if (depth >= SceneLibrary::kMaxDepth)
      return fail(here, "", "objects nest deeper than " + std::to_string(SceneLibrary::kMaxDepth) + " levels");

    Object* o = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) return fail(parent_path, "", "template: expected a template path");
      std::string err;
      o = lib_.build_nested_template(j["template"].get<std::string>(), rt_, depth, err);
      if (!o) return fail(parent_path, "", err);
    } else {
      if (!j.contains("name") || !j["name"].is_string()) return fail(parent_path, "", "every object needs a name");
      o = rt_.create_object(j["name"].get<std::string>());
    }
    built_.push_back(o);
    std::string path = parent_path.empty() ? "" : parent_path + "/";
    if (j.contains("name")) {
      if (!j["name"].is_string()) return fail(parent_path, "", "name: expected a text");
      o->set_name(j["name"].get<std::string>());
    }
    path += o->name();
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail(path, "", "tag: expected a text");
      o->set_tag(j["tag"].get<std::string>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail(path, "", "active: expected true or false");
      o->set_active(j["active"].get<bool>());
    }
    for (const char* key : {"position", "rotation", "scale"}) {
      if (!j.contains(key)) continue;
      Vec3 v;
      if (auto err = FieldCodec<Vec3>::read(view_of(j[key]), v, *this); !err.empty()) return fail(path, "", std::string(key) + ": " + err);
      if (key[0] == 'p') o->set_local_position(v);
      else if (key[0] == 'r') o->set_local_euler(v);
      else o->set_local_scale(v);
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) return fail(path, "", "components: expected a list");
      for (const auto& cj : j["components"]) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          return fail(path, "", "every component needs a \"type\"");
        std::string type = cj["type"].get<std::string>();
        const ComponentClass* cls = ClassRegistry::global().find(type);
        if (!cls) return fail(path, "", "unknown component " + type);
        Component* c = o->add_component(*cls);
        pending_.push_back({c, &cj, path});
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return fail(path, "", "children: expected a list");
      for (const auto& ch : j["children"]) {
        Object* child = build(ch, path, depth + 1);
        if (!child) return nullptr;
        child->set_parent(o, false);
      }
    }
    return o;
  }

  bool add_root(const nlohmann::json& j, int depth) {
    Object* o = build(j, "", depth);
    if (!o) return false;
    roots_.push_back(o);
    return true;
  }

  // Sets every component's fields, then runs the class checks.
  bool apply_fields() {
    for (const auto& p : pending_) {
      const ComponentClass& cls = *p.component->component_class();
      for (auto it = p.data->begin(); it != p.data->end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
          if (!it->is_boolean()) return fail_bool(p.path, cls.name + ".enabled", "expected true or false");
          p.component->set_enabled(it->get<bool>());
          continue;
        }
        const FieldInfo* f = cls.field(it.key());
        if (!f) return fail_bool(p.path, cls.name + "." + it.key(), "unknown field");
        std::string err = f->load(*p.component, view_of(*it), *this);
        if (!err.empty()) return fail_bool(p.path, cls.name + "." + it.key(), err);
      }
      for (const auto& check : cls.checks) {
        std::string err = check(*p.component);
        if (!err.empty()) return fail_bool(p.path, cls.name, err);
      }
    }
    return true;
  }

  // Discards everything built so far (roots first, then loose objects of a failed subtree).
  void discard_all() {
    std::set<Object*> gone;
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
      Object* o = *it;
      if (gone.count(o)) continue;
      if (!rt_.resolve(o->ref())) continue;
      Object* top = o;
      while (Object* p = top->parent()) top = p;
      std::function<void(Object*)> mark = [&](Object* x) {
        gone.insert(x);
        for (const auto& c : x->children())
          if (Object* ch = c.get()) mark(ch);
      };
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
      fail("", "", std::string("cannot be loaded: ") + e.what());
      return false;
    }
  }

  const std::string& error() const { return error_; }
  std::vector<Object*>& roots() { return roots_; }

 private:
  struct Pending {
    Component* component;
    const nlohmann::json* data;
    std::string path;
  };
  Object* fail(const std::string& path, const std::string& field, const std::string& what) {
    if (error_.empty()) {
      error_ = file_ + ": " + (path.empty() ? std::string("(root)") : path);
      if (!field.empty()) error_ += ": " + field;
      error_ += ": " + what;
    }
    return nullptr;
  }
  bool fail_bool(const std::string& path, const std::string& field, const std::string& what) {
    fail(path, field, what);
    return false;
  }

  Runtime& rt_;
  SceneLibrary& lib_;
  std::string file_;
  std::string error_;
  std::vector<Object*> roots_;
  std::vector<Object*> built_;
  std::vector<Pending> pending_;
};

std::string scene_file(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }
std::string template_file(std::string_view path) { return "templates/" + std::string(path) + ".json"; }

}  // namespace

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

bool SceneLibrary::has_scene(std::string_view name) const {
  return AssetFiles::is_safe(name) && name.find('/') == std::string_view::npos && files_.exists(scene_file(name));
}

std::vector<std::string> SceneLibrary::scene_names() const {
  std::vector<std::string> out;
  for (const auto& f : files_.list("scenes"))
    if (f.size() > 12 && f.compare(f.size() - 5, 5, ".json") == 0 && f.find('/', 7) == std::string::npos)
      out.push_back(f.substr(7, f.size() - 12));
  return out;
}

std::optional<std::string> SceneLibrary::build_scene(std::string_view name, Runtime& rt, std::vector<Object*>& roots) {
  std::string file = scene_file(name);
  std::string error;
  const nlohmann::json* j = parsed(file, error);
  if (!j) return error;
  FileBuilder b(rt, *this, file);
  if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array())
    return file + ": expected {\"objects\": [...]}";
  for (auto it = j->begin(); it != j->end(); ++it)
    if (it.key() != "objects") return file + ": unknown key \"" + it.key() + "\"";
  bool ok = b.guarded([&] {
    for (const auto& oj : (*j)["objects"])
      if (!b.add_root(oj, 0)) return false;
    return b.apply_fields();
  });
  if (!ok) {
    b.discard_all();
    return b.error();
  }
  roots = b.roots();
  return std::nullopt;
}

Object* SceneLibrary::build_template(std::string_view path, Runtime& rt, std::string& error) {
  return build_nested_template(path, rt, 0, error);
}

Object* SceneLibrary::build_nested_template(std::string_view path, Runtime& rt, int depth, std::string& error) {
  std::string file = template_file(path);
  // A template that nests itself, directly or through others, would never end.
  if (std::find(building_.begin(), building_.end(), path) != building_.end()) {
    std::string chain;
    for (auto it = std::find(building_.begin(), building_.end(), path); it != building_.end(); ++it)
      chain += *it + " -> ";
    error = file + ": template " + std::string(path) + " contains itself (" + chain + std::string(path) + ")";
    return nullptr;
  }
  const nlohmann::json* j = parsed(file, error);
  if (!j) return nullptr;
  building_.emplace_back(path);
  struct Pop {
    std::vector<std::string>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{building_};
  FileBuilder b(rt, *this, file);
  if (!b.guarded([&] { return b.add_root(*j, depth) && b.apply_fields(); })) {
    error = b.error();
    b.discard_all();
    return nullptr;
  }
  return b.roots().front();
}

std::vector<std::string> SceneLibrary::templates_under(std::string_view folder) const {
  std::vector<std::string> out;
  std::string base = folder.empty() ? "templates" : "templates/" + std::string(folder);
  for (const auto& f : files_.list(base))
    if (f.size() > 15 && f.compare(f.size() - 5, 5, ".json") == 0) out.push_back(f.substr(10, f.size() - 15));
  return out;
}

}  // namespace tf
