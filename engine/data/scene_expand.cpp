/*
 * Turns the JSON of a scene or template into a tree of Nodes in which template instances are
 * replaced by their contents. Both entry points descend through item(), which picks plain() or
 * instance(); an instance expands its template in a scope of its own, then lays its own keys and
 * finally its overrides on top. Placement and field values are kept as addresses into the parsed
 * JSON, so the JSON passed in and that supplied by the reader must stay in place while the tree is
 * used. The first failure ends the walk.
 */
#include "engine/data/scene_expand.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace tf::scene_expand {
namespace {

// Keys accepted on plain objects and instances alike; plain() and instance() then refuse those
// that do not suit their kind.
const std::set<std::string, std::less<>> kObjectKeys = {"name",       "tag",      "active",   "position", "rotation", "scale",
                                                         "components", "children", "template", "overrides"};
// Each key here needs a branch in placement(): own_keys() dereferences the result without a null
// test.
const std::set<std::string, std::less<>> kPlacementKeys = {"tag", "active", "position", "rotation", "scale"};

std::string template_file(std::string_view path) { return "templates/" + std::string(path) + ".json"; }

std::string join(const std::string& parent, std::string_view name) {
  return parent.empty() ? std::string(name) : parent + "/" + std::string(name);
}

// The slot of `n` for a placement key, or null for any other key, which patch() relies on to go on
// to its remaining cases.
std::optional<Value>* placement(Node& n, std::string_view key) {
  if (key == "tag") return &n.tag;
  if (key == "active") return &n.active;
  if (key == "position") return &n.position;
  if (key == "rotation") return &n.rotation;
  if (key == "scale") return &n.scale;
  return nullptr;
}

}  // namespace

Node* Scope::at(std::string_view path) const {
  auto it = paths.find(path);
  return it == paths.end() ? nullptr : it->second;
}

Expansion::Expansion(std::string file, ReadFile read) : file_(std::move(file)), read_(std::move(read)) {
  // Scope 0 is the file being loaded; templates get the scopes after it.
  scopes_.push_back({file_, {}});
}

// Always returns false, so a caller can return it directly, or follow it with a comma and nullptr
// or -1. Only the first error is stored. The path is the one in the loaded file; when the text at
// fault came from a template, that file is added: "main.json: Canvas/Home: unknown key "x" (from
// templates/Btn.json)".
bool Expansion::fail(const std::string& path, const std::string& field, const std::string& what, int scope) {
  if (!error_.empty()) return false;
  error_ = file_ + ": " + (path.empty() ? std::string("(root)") : path);
  if (!field.empty()) error_ += ": " + field;
  error_ += ": " + what;
  if (const std::string& from = scopes_[scope].file; from != file_) error_ += " (from " + from + ")";
  return false;
}

bool Expansion::expand_objects(const nlohmann::json& objects) {
  if (!list(objects, 0, "", 0, roots_)) return false;
  // Indexed only once the whole tree stands, so the paths use the names left by instances and
  // their overrides.
  for (auto& r : roots_) index(0, *r, r->name);
  return true;
}

bool Expansion::expand_template(const std::string& path) {
  bool several = false;
  if (template_scope(path, "", 0, roots_, several, "") < 0) return false;
  // Known only after the expansion, because template_scope() learns the form from the file itself.
  if (several) return fail("", "", template_file(path) + ": a template of several objects can only be placed in a file");
  return true;
}

// Records plain Node pointers. They stay good when roots later move from one vector to another,
// since only the unique_ptr moves, not the Node.
void Expansion::index(int scope, Node& n, const std::string& path) {
  scopes_[scope].paths.emplace(path, &n);
  for (auto& c : n.children) index(scope, *c, path + "/" + c->name);
}

bool Expansion::list(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
                     std::vector<std::unique_ptr<Node>>& out) {
  if (!j.is_array()) return fail(parent_path, "", "children: expected a list", scope);
  for (const auto& item_json : j)
    if (!item(item_json, scope, parent_path, depth, out)) return false;
  return true;
}

// Appends to `out` instead of returning a node, because an instance of a template with several
// objects yields more than one. `as` is the name to show in messages when the placing file renames
// the object.
bool Expansion::item(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
                     std::vector<std::unique_ptr<Node>>& out, const std::string& as) {
  if (j.is_object() && j.contains("template")) return instance(j, scope, parent_path, depth, out, as);
  auto n = plain(j, scope, parent_path, depth, as);
  if (!n) return false;
  out.push_back(std::move(n));
  return true;
}

std::unique_ptr<Node> Expansion::plain(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
                                        const std::string& as) {
  if (!j.is_object()) return fail(parent_path, "", "expected an object", scope), nullptr;
  std::string own = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  // Messages use the placed name, while n->name below takes the object's own: the template's paths
  // must be indexed under the names written in its file.
  std::string here = join(parent_path, as.empty() ? own : as);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kObjectKeys.count(it.key())) return fail(here, "", "unknown key \"" + it.key() + "\"", scope), nullptr;
  // Checked before own_keys() descends into the children. Depth carries on through template
  // instances, so nesting spread over several files counts as one.
  if (depth >= kMaxDepth)
    return fail(here, "", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels", scope), nullptr;
  if (!j.contains("name") || !j["name"].is_string()) return fail(parent_path, "", "every object needs a name", scope), nullptr;
  if (j.contains("overrides")) return fail(here, "", "overrides: only a template instance has overrides", scope), nullptr;
  auto n = std::make_unique<Node>();
  n->name = own;
  n->depth = depth;
  if (!own_keys(*n, j, scope, here)) return nullptr;
  return n;
}

// The keys an object and an instance share: placement, extra components, extra children.
bool Expansion::own_keys(Node& n, const nlohmann::json& j, int scope, const std::string& path) {
  // On an instance's root this replaces the template's value, while components and children below
  // are added after the template's. Each value is stored with the scope of the file that wrote it.
  for (const auto& key : kPlacementKeys)
    if (j.contains(key)) *placement(n, key) = Value{&j[key], scope};
  if (j.contains("components") && !components(n, j["components"], scope, path)) return false;
  if (j.contains("children") && !list(j["children"], scope, path, n.depth + 1, n.children)) return false;
  return true;
}

bool Expansion::components(Node& n, const nlohmann::json& list, int scope, const std::string& path) {
  if (!list.is_array()) return fail(path, "", "components: expected a list", scope);
  for (const auto& cj : list) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      return fail(path, "", "every component needs a \"type\"", scope);
    std::string type = cj["type"].get<std::string>();
    // The class must already be registered when the file is expanded. Field names and values are
    // only collected here, not checked against the class.
    const ComponentClass* cls = ClassRegistry::global().find(type);
    if (!cls) return fail(path, "", "unknown component " + type, scope);
    ComponentSpec spec{cls, {}, scope};
    for (auto it = cj.begin(); it != cj.end(); ++it)
      if (it.key() != "type") spec.fields.emplace_back(it.key(), Value{&*it, scope});
    n.components.push_back(std::move(spec));
  }
  return true;
}

// Expands the template `tpath` into `roots` in a scope of its own and returns that scope (-1 on
// error); `several` tells whether the file holds a list of objects rather than one.
int Expansion::template_scope(const std::string& tpath, const std::string& parent_path, int depth,
                              std::vector<std::unique_ptr<Node>>& roots, bool& several, const std::string& as) {
  // `roots` must be empty on entry, as the count of roots is checked below. Every placement gets a
  // fresh scope, even of a template already used.
  std::string file = template_file(tpath);
  // A template that nests itself, directly or through others, would never end.
  if (auto loop = std::find(building_.begin(), building_.end(), tpath); loop != building_.end()) {
    // The chain starts at the first occurrence: with S, A and B being built, meeting A again
    // reports "A -> B -> A" and leaves out S.
    std::string chain;
    for (auto it = loop; it != building_.end(); ++it) chain += *it + " -> ";
    fail(parent_path, "", file + ": template " + tpath + " contains itself (" + chain + tpath + ")");
    return -1;
  }
  std::string err;
  const nlohmann::json* tj = read_(file, err);
  if (!tj) return fail(parent_path, "", err), -1;
  // An index is kept rather than a reference, as nested templates add scopes of their own before
  // this one is finished.
  int ts = static_cast<int>(scopes_.size());
  scopes_.push_back({file, {}});
  // Popped as soon as the contents are done, on failure too, so building_ lists just the templates
  // still open and the same template may be placed twice side by side.
  building_.push_back(tpath);
  several = tj->is_object() && tj->contains("objects");
  bool ok;
  if (several) {
    ok = tj->size() == 1 ? list((*tj)["objects"], ts, parent_path, depth, roots)
                         : fail(parent_path, "", "expected {\"objects\": [...]} and no other key", ts);
  } else {
    ok = item(*tj, ts, parent_path, depth, roots, as);
    // Happens when the template's root is itself an instance of a template that holds a list of
    // objects.
    if (ok && roots.size() != 1) ok = fail(parent_path, "", "the root of a template cannot be several objects", ts);
  }
  building_.pop_back();
  if (!ok) return -1;
  // Done before the caller renames the root or adds to it, so overrides address objects by the
  // template's own names.
  for (auto& r : roots) index(ts, *r, r->name);
  return ts;
}

bool Expansion::instance(const nlohmann::json& j, int scope, const std::string& parent_path, int depth,
                         std::vector<std::unique_ptr<Node>>& out, const std::string& as) {
  if (!j["template"].is_string()) return fail(parent_path, "", "template: expected a template path", scope);
  std::string tpath = j["template"].get<std::string>();
  std::string own = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  std::string shown = as.empty() ? own : as;  // the name the object goes by in the loaded file
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kObjectKeys.count(it.key()))
      return fail(join(parent_path, shown.empty() ? tpath : shown), "", "unknown key \"" + it.key() + "\"", scope);
  if (j.contains("name") && !j["name"].is_string()) return fail(parent_path, "", "name: expected a text", scope);
  std::vector<std::unique_ptr<Node>> roots;
  bool several = false;
  int ts = template_scope(tpath, parent_path, depth, roots, several, shown);
  if (ts < 0) return false;
  // Taken before the root is renamed below, since the scope's paths still start with the old name.
  std::string tname = several ? "" : roots.front()->name;  // the name the template's own paths start with
  std::string at = several ? parent_path : join(parent_path, shown.empty() ? tname : shown);
  if (several) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "template" && it.key() != "overrides")
        return fail(join(parent_path, tpath), "", "a template of several objects takes only \"overrides\", not \"" + it.key() + "\"", scope);
  } else {
    Node& root = *roots.front();
    // Uses `own`, not `shown`: when this instance is the root of an enclosing template, that
    // template's paths must carry the name from its own file, and the outer instance renames the
    // root afterwards.
    if (!own.empty()) root.name = own;
    if (!own_keys(root, j, scope, at)) return false;
  }
  // Comes after own_keys(), so an override of the root wins over the same key on the instance, and
  // can also reach components the instance added.
  if (j.contains("overrides") && !overrides(j["overrides"], scope, ts, tpath, at, tname)) return false;
  for (auto& r : roots) out.push_back(std::move(r));
  return true;
}

// Applies {"<path in the template>": PATCH, ...}; `at` is where the instance sits in the file
// being loaded, for messages.
bool Expansion::overrides(const nlohmann::json& j, int scope, int tscope, const std::string& tpath, const std::string& at,
                          const std::string& tname) {
  if (!j.is_object()) return fail(at, "", "overrides: expected {\"<object path>\": {...}, ...}", scope);
  for (auto it = j.begin(); it != j.end(); ++it) {
    // For messages, the template's root name is swapped for the instance's path: with root "Btn"
    // placed at "Canvas/Home", "Btn/Label" becomes "Canvas/Home/Label" and "Btn" becomes
    // "Canvas/Home". A template of several objects has no such root, so the key is simply joined
    // to the parent's path.
    const std::string& rel = it.key();
    // Where the overridden object sits in the loaded file: the instance's path, then the rest.
    std::string path = tname.empty() ? join(at, rel) : at + (rel.size() > tname.size() ? rel.substr(tname.size()) : "");
    // The index keeps the template's original paths, so renaming a parent in one override does not
    // hide its children from the next. Objects added by overrides are not in it.
    Node* n = scopes_[tscope].at(rel);
    if (!n) {
      std::string hint = !tname.empty() && rel.compare(0, tname.size() + 1, tname + "/") != 0 && rel != tname
                             ? " (its paths start with its root, \"" + tname + "\")"
                             : "";
      return fail(at, "", "overrides: template " + tpath + " has no object at path " + rel + hint, scope);
    }
    if (!it->is_object()) return fail(path, "", "overrides: expected an object", scope);
    if (!patch(*n, *it, scope, path)) return false;
  }
  return true;
}

// One object's overrides: its own keys, "omit", extra components and children, and the fields
// of its components by class ("Image", or "AudioSource#1" for the second of a class).
bool Expansion::patch(Node& n, const nlohmann::json& j, int scope, const std::string& path) {
  // The library walks keys in byte order, so "Image" is handled before "components": field
  // overrides do not see components added by the same patch.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "name") {
      if (!it->is_string()) return fail(path, "", "name: expected a text", scope);
      n.name = it->get<std::string>();
    } else if (key == "omit") {
      if (!it->is_boolean()) return fail(path, "", "omit: expected true or false", scope);
      // Only a flag: the node stays in the tree, and an override from an enclosing file can set it
      // back to false.
      n.omitted = it->get<bool>();
    } else if (auto* slot = placement(n, key)) {
      *slot = Value{&*it, scope};
    } else if (key == "components") {
      if (!components(n, *it, scope, path)) return false;
    } else if (key == "children") {
      // Adds to the template's children rather than replacing them; an added child may itself be
      // an instance.
      if (!list(*it, scope, path, n.depth + 1, n.children)) return false;
    } else if (key == "template" || key == "overrides") {
      return fail(path, "", "overrides: \"" + key + "\" cannot be overridden", scope);
    } else if (!override_fields(n, key, *it, scope, path)) {
      return false;
    }
  }
  return true;
}

bool Expansion::override_fields(Node& n, const std::string& key, const nlohmann::json& j, int scope, const std::string& path) {
  std::string cls = key;
  size_t nth = 0;
  if (auto hash = key.find('#'); hash != std::string::npos) {
    cls = key.substr(0, hash);
    std::string digits = key.substr(hash + 1);
    // An empty string would pass all_of and make stoul throw, and three digits at most keep the
    // number far from overflow.
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return fail(path, "", "overrides: \"" + key + "\": expected Class or Class#n", scope);
    nth = std::stoul(digits);
  }
  ComponentSpec* spec = nullptr;
  // nth drops only on a component of the right class. For "AudioSource#1" the first AudioSource
  // sees 1 and is passed over, the second sees 0 and is chosen; a plain "Image" means the same as
  // "Image#0".
  for (auto& c : n.components)
    if (c.cls->name == cls && nth-- == 0) {
      spec = &c;
      break;
    }
  if (!spec) return fail(path, "", "overrides: no component " + key + " on this object", scope);
  if (!j.is_object()) return fail(path, key, "expected an object of field values", scope);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") return fail(path, cls + ".type", "a component's class cannot be overridden", scope);
    Value v{&*it, scope};
    // Replaces a field's value together with its scope, or adds the field; fields not named keep
    // the template's values. Enclosing files apply their overrides later, so the outermost wins.
    auto same = std::find_if(spec->fields.begin(), spec->fields.end(), [&](const auto& f) { return f.first == it.key(); });
    if (same != spec->fields.end()) same->second = v;
    else spec->fields.emplace_back(it.key(), v);
  }
  return true;
}

}  // namespace tf::scene_expand
