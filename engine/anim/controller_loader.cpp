/*
 * Turns the JSON text of a controller into a finished AnimController, or into a message that says
 * where the first error lies. ControllerParser fills one controller in a fixed order: clips,
 * parameters, states, entry, transitions. Each step looks up names among the parts already stored
 * and turns them into indices, so the order cannot be changed freely. Each helper returns "" on
 * success, and its caller puts the place in front of any error on the way out.
 */
#include "engine/anim/controller_loader.h"

#include <nlohmann/json.hpp>

#include "engine/anim/clip_loader.h"
#include "engine/data/json_read.h"

namespace tf {
namespace {
using namespace json_read;

// The word as written in the data; AnimTransition::kAny is the index it turns into.
constexpr const char* kAny = "Any";

// `c` holds the parameters accepted so far, which is how a duplicate is noticed. p.name is filled
// early so that the caller can quote it in errors about the later keys.
std::string parse_parameter(const nlohmann::json& j, const AnimController& c, AnimParameter& p) {
  if (!j.is_object()) return "expected an object";
  if (auto err = only_keys(j, {"name", "kind", "default"}); !err.empty()) return err;
  if (!j.contains("name")) return "name: is required";
  if (auto err = read_name(j["name"], p.name); !err.empty()) return "name: " + err;
  if (c.parameter_index(p.name) >= 0) return "a parameter " + in_quotes(p.name) + " is already defined";
  std::string kind;
  if (!j.contains("kind") || !read_name(j["kind"], kind).empty() ||
      (kind != "trigger" && kind != "bool" && kind != "int"))
    return "kind: expected \"trigger\", \"bool\" or \"int\"";
  p.kind = kind == "trigger" ? ParamKind::Trigger : kind == "bool" ? ParamKind::Bool : ParamKind::Int;
  if (!j.contains("default")) return "";
  // Refused even when the given default is false: the presence of the key is the error.
  if (p.kind == ParamKind::Trigger) return "default: a trigger starts unset and takes no default";
  if (p.kind == ParamKind::Int) {
    if (auto err = read_int(j["default"], p.default_value); !err.empty()) return "default: " + err;
    return "";
  }
  bool b = false;
  if (auto err = read_bool(j["default"], b); !err.empty()) return "default: " + err;
  p.default_value = b ? 1 : 0;
  return "";
}

// Needs the clips to be in `c` already, because a clip name is turned into its index here.
std::string parse_state(const nlohmann::json& j, const AnimController& c, AnimState& s) {
  if (!j.is_object()) return "expected an object";
  if (auto err = only_keys(j, {"name", "clip", "speed", "loop"}); !err.empty()) return err;
  if (!j.contains("name")) return "name: is required";
  if (auto err = read_name(j["name"], s.name); !err.empty()) return "name: " + err;
  if (s.name == kAny) return "\"Any\" names every state in transitions and cannot be a state's name";
  if (c.state_index(s.name) >= 0) return "a state " + in_quotes(s.name) + " is already defined";
  if (j.contains("clip")) {
    std::string clip;
    if (auto err = read_name(j["clip"], clip); !err.empty()) return "clip: " + err;
    // Clip names come from the keys of a JSON object, so at most one clip matches.
    for (size_t i = 0; i < c.clips.size(); ++i)
      if (c.clips[i].name == clip) s.clip = static_cast<int>(i);
    if (s.clip < 0) return "clip: no clip " + in_quotes(clip) + " in \"clips\"";
    // Inherited first, so that an explicit "loop" further down can override it in either
    // direction.
    s.loop = c.clips[static_cast<size_t>(s.clip)].loop;
  }
  if (j.contains("speed")) {
    if (auto err = read_number(j["speed"], s.speed); !err.empty()) return "speed: " + err;
    // Zero passes; only values below it are refused.
    if (s.speed < 0) return "speed: must not be negative";
  }
  if (j.contains("loop")) {
    if (auto err = read_bool(j["loop"], s.loop); !err.empty()) return "loop: " + err;
    // A pass of length 0 has no duration to repeat, and a state without a clip has no pass at all.
    if (s.loop && (s.clip < 0 || c.clips[static_cast<size_t>(s.clip)].length <= 0))
      return "loop: a looping state needs a clip with a length above 0";
  }
  return "";
}

// Shared by the int parser, which needs exactly one of these, and by parse_condition, which
// refuses them for the other kinds.
const char* const kIntOps[] = {"equals", "notEqual", "greater", "less"};

std::string parse_int_condition(const nlohmann::json& j, const AnimParameter& p, AnimCondition& cond) {
  const char* found = nullptr;
  for (const char* op : kIntOps)
    if (j.contains(op)) {
      // {"greater": 1, "less": 5} is refused. A range takes two conditions on the same parameter,
      // since a transition needs all of its conditions.
      if (found) return "int " + in_quotes(p.name) + ": give one comparison, not several";
      found = op;
    }
  // An "is" is an error even next to a valid comparison.
  if (!found || j.contains("is"))
    return "int " + in_quotes(p.name) + ": needs one of \"equals\", \"notEqual\", \"greater\", \"less\"";
  std::string op = found;
  cond.op = op == "equals" ? CompareOp::Equals
            : op == "notEqual" ? CompareOp::NotEqual
            : op == "greater" ? CompareOp::Greater
                              : CompareOp::Less;
  if (auto err = read_int(j[op], cond.value); !err.empty()) return op + ": " + err;
  return "";
}

// The allowed keys are the union over all parameter kinds; which of them fit is decided once the
// parameter, and with it the kind, is known. Parameters must therefore be loaded before
// transitions.
std::string parse_condition(const nlohmann::json& j, const AnimController& c, AnimCondition& cond) {
  if (!j.is_object()) return "expected an object such as {\"param\": \"Go\"}";
  if (auto err = only_keys(j, {"param", "is", "equals", "notEqual", "greater", "less"}); !err.empty()) return err;
  std::string name;
  if (!j.contains("param")) return "param: is required";
  if (auto err = read_name(j["param"], name); !err.empty()) return "param: " + err;
  cond.parameter = c.parameter_index(name);
  if (cond.parameter < 0) return "unknown parameter " + in_quotes(name);
  const AnimParameter& p = c.parameters[static_cast<size_t>(cond.parameter)];
  if (p.kind == ParamKind::Int) return parse_int_condition(j, p, cond);
  bool has_compare = false;
  for (const char* op : kIntOps) has_compare = has_compare || j.contains(op);
  if (p.kind == ParamKind::Trigger) {
    if (has_compare || j.contains("is")) return "trigger " + in_quotes(name) + " takes no comparison";
    // cond.value keeps its 0, as a trigger test has no right-hand side.
    cond.op = CompareOp::TriggerSet;
    return "";
  }
  if (has_compare || !j.contains("is")) return "bool " + in_quotes(name) + ": needs \"is\": true or false";
  bool b = false;
  if (auto err = read_bool(j["is"], b); !err.empty()) return "is: " + err;
  cond.op = CompareOp::Is;
  cond.value = b ? 1 : 0;
  return "";
}

// Transitions have no name, so messages use the index and, when both ends are readable, a form
// such as "transition 2 (Idle -> Run)". It runs on data that has just failed to parse, hence the
// type check before each access.
std::string transition_where(const nlohmann::json& j, size_t i) {
  std::string where = "transition " + std::to_string(i);
  if (j.is_object() && j.contains("from") && j.contains("to") && j["from"].is_string() && j["to"].is_string())
    where += " (" + j["from"].get<std::string>() + " -> " + j["to"].get<std::string>() + ")";
  return where;
}

std::string parse_transition_ends(const nlohmann::json& j, const AnimController& c, AnimTransition& t) {
  std::string from, to;
  if (!j.contains("from")) return "from: is required (a state or \"Any\")";
  if (auto err = read_name(j["from"], from); !err.empty()) return "from: " + err;
  if (!j.contains("to")) return "to: is required";
  if (auto err = read_name(j["to"], to); !err.empty()) return "to: " + err;
  t.from = from == kAny ? AnimTransition::kAny : c.state_index(from);
  // -1 stands both for "Any" and for a failed lookup, so the text has to tell them apart: a
  // misspelt "Jmp" gives -1 but is not "Any".
  if (t.from == -1 && from != kAny) return "from: unknown state " + in_quotes(from);
  t.to = c.state_index(to);
  // "Any" fails here as a target, because parse_state lets no state take that name.
  if (t.to < 0) return "to: unknown state " + in_quotes(to);
  return "";
}

std::string parse_transition(const nlohmann::json& j, const AnimController& c, AnimTransition& t) {
  if (!j.is_object()) return "expected an object";
  if (auto err = only_keys(j, {"from", "to", "conditions", "exitTime", "restart"}); !err.empty()) return err;
  // The ends come first: the exitTime and restart checks below depend on t.from.
  if (auto err = parse_transition_ends(j, c, t); !err.empty()) return err;
  if (j.contains("conditions")) {
    if (!j["conditions"].is_array()) return "conditions: expected a list";
    // An empty list is accepted and leaves the transition as if the key were absent.
    for (size_t i = 0; i < j["conditions"].size(); ++i) {
      AnimCondition cond;
      if (auto err = parse_condition(j["conditions"][i], c, cond); !err.empty())
        return "condition " + std::to_string(i) + ": " + err;
      t.conditions.push_back(cond);
    }
  }
  if (j.contains("exitTime")) {
    double e = 0;
    if (auto err = read_number(j["exitTime"], e); !err.empty()) return "exitTime: " + err;
    if (e < 0) return "exitTime: must not be negative";
    // The fraction is measured on the source state's clip, so there must be one known source and
    // it must have a clip.
    if (t.from == AnimTransition::kAny) return "exitTime: needs a source state, not \"Any\"";
    if (!c.clip_of(t.from)) return "exitTime: the source state has no clip to measure it on";
    t.exit_time = e;
  }
  if (j.contains("restart")) {
    if (auto err = read_bool(j["restart"], t.restart); !err.empty()) return "restart: " + err;
    // With a named source, even "restart": false is refused.
    if (t.from != AnimTransition::kAny) return "restart: only \"Any\" transitions take it";
  }
  return "";
}

// Builds one controller in c_ for a single document. The add_ methods append an item after it has
// passed its checks, so lookups during parsing see complete entries only.
class ControllerParser {
 public:
  ControllerParser(const std::string& file, Runtime& rt) : rt_(rt) { c_.file = file; }

  std::string parse(const nlohmann::json& j) {
    if (!j.is_object()) return "expected an object with \"states\", \"entry\" and \"clips\"";
    if (auto err = only_keys(j, {"parameters", "states", "entry", "transitions", "clips"}); !err.empty()) return err;
    if (auto err = parse_clips(j); !err.empty()) return err;
    if (auto err = parse_list(j, "parameters", &ControllerParser::add_parameter); !err.empty()) return err;
    // Checked here because parse_list accepts a missing or empty list, which suits parameters and
    // transitions but not states.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      return "states: expected a list of at least one state";
    if (auto err = parse_list(j, "states", &ControllerParser::add_state); !err.empty()) return err;
    std::string entry;
    if (!j.contains("entry") || !read_name(j["entry"], entry).empty()) return "entry: expected the name of a state";
    c_.entry = c_.state_index(entry);
    if (c_.entry < 0) return "entry: unknown state " + in_quotes(entry);
    // Last, because transitions refer to both states and parameters by index.
    return parse_list(j, "transitions", &ControllerParser::add_transition);
  }

  // Moves the controller out, leaving the parser spent: call it once, and only after parse has
  // returned "".
  std::shared_ptr<const AnimController> take() { return std::make_shared<const AnimController>(std::move(c_)); }

 private:
  using Adder = std::string (ControllerParser::*)(const nlohmann::json&, size_t);

  // Runs one add_ method over the list and stops at the first error; the index is passed along for
  // items whose name could not be read.
  std::string parse_list(const nlohmann::json& j, const char* key, Adder add) {
    if (!j.contains(key)) return "";
    if (!j[key].is_array()) return std::string(key) + ": expected a list";
    for (size_t i = 0; i < j[key].size(); ++i)
      if (auto err = (this->*add)(j[key][i], i); !err.empty()) return err;
    return "";
  }

  std::string parse_clips(const nlohmann::json& j) {
    if (!j.contains("clips")) return "";
    if (!j["clips"].is_object()) return "clips: expected an object of named clips";
    // The JSON object iterates in key order, so clip indices follow the sorted names, not the
    // file. States find their clip by name afterwards and are unaffected.
    for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
      AnimClip clip;
      // The error goes up without a prefix, since parse_clip already names the clip in it.
      if (auto err = parse_clip(*it, it.key(), rt_, clip); !err.empty()) return err;
      c_.clips.push_back(std::move(clip));
    }
    return "";
  }

  // An unnamed third entry is reported as "parameter 2: name: is required"; once the name is read,
  // it is quoted instead of the index.
  std::string add_parameter(const nlohmann::json& j, size_t i) {
    AnimParameter p;
    if (auto err = parse_parameter(j, c_, p); !err.empty())
      return "parameter " + (p.name.empty() ? std::to_string(i) : in_quotes(p.name)) + ": " + err;
    c_.parameters.push_back(std::move(p));
    return "";
  }

  std::string add_state(const nlohmann::json& j, size_t i) {
    AnimState s;
    if (auto err = parse_state(j, c_, s); !err.empty())
      return "state " + (s.name.empty() ? std::to_string(i) : in_quotes(s.name)) + ": " + err;
    // Stored after its own checks, so the duplicate test compares a state with earlier ones and
    // not with itself.
    c_.states.push_back(std::move(s));
    return "";
  }

  std::string add_transition(const nlohmann::json& j, size_t i) {
    AnimTransition t;
    if (auto err = parse_transition(j, c_, t); !err.empty()) return transition_where(j, i) + ": " + err;
    // Appending keeps the file order.
    c_.transitions.push_back(std::move(t));
    return "";
  }

  // Used only to be lent to parse_clip.
  Runtime& rt_;
  AnimController c_;
};

}  // namespace

// A linear search that returns the first match; the parser relies on the -1 to detect duplicates
// as well as unknown names.
int AnimController::state_index(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimController::parameter_index(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// A state index out of range, such as -1, also gives nullptr. The clip index is used without a
// range check, relying on parse_state having taken it from this same list.
const AnimClip* AnimController::clip_of(int state) const {
  if (state < 0 || static_cast<size_t>(state) >= states.size()) return nullptr;
  int clip = states[static_cast<size_t>(state)].clip;
  return clip < 0 ? nullptr : &clips[static_cast<size_t>(clip)];
}

// The result carries either a controller or an error. A syntax error is written to out.error by
// the JSON reader itself; later errors get the file name added here.
ControllerLoad parse_controller(std::string_view text, const std::string& file, Runtime& rt) {
  ControllerLoad out;
  auto j = json_read::parse(text, file, out.error);
  if (!j) return out;
  ControllerParser parser(file, rt);
  std::string err;
  try {
    err = parser.parse(*j);
  } catch (const std::exception& e) {  // a field reader's fault must not end the game
    err = std::string("cannot be loaded: ") + e.what();
  }
  if (!err.empty()) {
    // The layers add up to, for example, the file name followed by: state "Run": clip: no clip
    // "run" in "clips".
    out.error = file + ": " + err;
    return out;
  }
  // Reached only with an empty error, so a half-filled controller is dropped with the parser and
  // not handed out.
  out.controller = parser.take();
  return out;
}

}  // namespace tf
