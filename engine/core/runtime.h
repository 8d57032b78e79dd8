// engine/core/runtime.h — the runtime: owns the objects of the current scene and of the survivors,
// runs the frame, keeps time, random numbers, the log, delayed calls and routines, and loads scenes.
// It knows nothing of farms, pictures or sound: other modules plug in as frame systems and services.
//
// The frame (run_frame), in this order, on one thread:
//   1. Input            platform events → pointer state, back key        (system)
//   2. UiEvents         button clicks; listeners run in the order added  (system)
//   3. PointerHandlers  per-object press/drag/release/tap by hit test    (system)
//   4. Physics          step; contact and trigger-entry callbacks        (system)
//   5. start            Start of every active, enabled, not yet started component
//   6. update           Update of every active, enabled component, in scene order
//   7. timers           delayed calls whose time has come, then routines
//   8. Animation        animators advance; their events call operations  (system)
//   9. late update      LateUpdate of every active, enabled component
//  10. Layout           the canvases' rects placed and their groups      (system)
//                       arranged, after every script of the frame
//  11. Render           build the draw list                              (system)
//  12. end of frame     destroys take effect; then a requested scene load runs: the old scene's
//                       objects (not the survivors) are destroyed, the new scene's are created and
//                       Awake runs for all of them, in scene order, before any Start. Last, the
//                       systems' frame_ended (the save stores write the frame's changes at once).
// Steps 5, 6 and 9 see the objects that existed when the step began; objects created during a
// step start in a later frame.
// Which module runs each system step, in this order within a step, is fixed by install_engine()
// (engine/setup/engine_setup.h): Input: the input system, then the audio clock; UiEvents: the ui
// event system; PointerHandlers: the input system's dispatch; Physics: the physics system;
// Animation: the animators; Layout: the ui layout pass; Render: the draw list. No step depends
// on the order in which its modules were installed.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_class.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_index.h"
#include "engine/core/timers.h"

namespace tf {

enum class FrameStep { Input, UiEvents, PointerHandlers, Physics, Animation, Layout, Render };
inline constexpr size_t kFrameStepCount = static_cast<size_t>(FrameStep::Render) + 1;

/// A module's part of the frame. Systems are owned by the runtime and run in the order installed
/// within each step.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void run_step(FrameStep step, Runtime& rt) = 0;
  /// Called after a scene load completed (new objects awake), for systems that cache per scene.
  virtual void scene_loaded(Runtime& rt) {}
  /// Called last in every frame, after the destroys and a requested scene load (saves commit here).
  virtual void frame_ended(Runtime& rt) {}
  /// Seconds of game time until this system may change something by itself, with no input and no
  /// script acting: 0 when its next step may (a body in motion, an animation under way); infinity
  /// when it only answers others. See Runtime::next_change.
  virtual double next_change(const Runtime& rt) const { return std::numeric_limits<double>::infinity(); }
  /// Game time moved on by `seconds` without a frame (Runtime::skip_time): a system that keeps
  /// its own clock moves it on too.
  virtual void skip_time(Runtime& rt, double seconds) {}
};

/// Where scenes and templates come from (engine/data implements it on the asset files).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool has_scene(std::string_view name) const = 0;
  /// Creates the scene's root objects detached (not yet in the scene, not awake). On error returns
  /// the message and leaves nothing behind.
  virtual std::optional<std::string> build_scene(std::string_view name, Runtime& rt,
                                                 std::vector<Object*>& roots) = 0;
  /// Creates one detached copy of a template; nullptr and `error` set when it cannot.
  virtual Object* build_template(std::string_view path, Runtime& rt, std::string& error) = 0;
  /// The template paths under a folder path ("Prefabs/Growgame"), in name order.
  virtual std::vector<std::string> templates_under(std::string_view folder) const = 0;
};

/// A designer-set reference to a template by its path ("Prefabs/Congrats").
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
};

class Runtime {
 public:
  explicit Runtime(uint64_t seed = 0);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The last runtime constructed or made current (run_frame makes its runtime current). Handles
  /// and object links do NOT depend on it: each resolves through the runtime it names.
  static Runtime* current();
  void make_current();
  /// The live runtime with this id, or nullptr (destroyed, or never made).
  static Runtime* with_id(uint32_t id);
  uint32_t id() const { return id_; }

  // ---- frame ----
  /// Runs one frame; `real_dt` is the real time since the last frame in seconds, clamped to
  /// [0, max_frame_time()] so that a long pause does not jump the game. The clamp is 0.1 s unless
  /// set otherwise: no frame advances timers, animators or physics by more, so scene data that
  /// must be seen by every frame in turn (states an animation reports, held for a while) keeps
  /// them apart by more than that. The headless backend steps a fixed 1/60 s.
  void run_frame(float real_dt);
  /// The clamp of run_frame, seconds (default 0.1).
  void set_max_frame_time(float seconds) { max_frame_time_ = seconds; }
  float max_frame_time() const { return max_frame_time_; }
  /// Installs a system for the given steps; the runtime owns it. Also available as a service.
  template <class T>
  T& install(std::unique_ptr<T> system, std::initializer_list<FrameStep> steps);
  /// Runs the systems of `step` now unless they already ran in the current frame (frame_count()).
  /// Work done outside the frame that needs a step's result asks for it this way: a draw list
  /// built before the first frame, or between frames before the next one, asks for Layout.
  void catch_up(FrameStep step);

  // ---- time ----
  /// Game time of the current frame, seconds.
  float delta_time() const { return delta_time_; }
  /// Game time since the runtime started, seconds.
  double time() const { return time_; }
  uint64_t frame_count() const { return frame_count_; }

  // ---- a still screen ----
  // A window that shows the same picture frame after frame need not run them: nothing changes
  // until input comes or something timed falls due. The loop asks next_change() after a frame,
  // sleeps (waking at once for input), then calls skip_time() with the time it slept and runs the
  // next frame as usual, so that everything due runs at its time, exactly as without the sleep.
  /// Seconds of game time from now until the next frame that may change something with no input:
  /// 0 when the next frame may (a component that is not quiet(), a Start, destroy or scene load
  /// pending, a routine waiting for a frame, a frame system in motion); else the time until the
  /// first delayed call, routine wait or system change falls due; infinity when nothing is timed.
  double next_change() const;
  /// Moves game time on by `seconds` (at most next_change()) without running a frame; each frame
  /// system's skip_time() follows (animators move their clocks). The frame count stays.
  void skip_time(double seconds);
  /// True when the last frame changed nothing the engine sees: no object's transform, activity,
  /// parent, children or components, no field written through the class description or noted
  /// (Object::note_change), no delayed call added or run, no routine started or resumed, no
  /// random number drawn, no input taken and nothing reported with note_unseen_change(). A
  /// component's own fields are compared by its quiet().
  bool frame_was_still() const { return still_frame_ != 0 && still_frame_ == frame_count_; }
  /// Reports a change the engine cannot see, so that the next frame runs: a static flag that
  /// another script reads, a sound started, an animator parameter set to a new value.
  void note_unseen_change() { ++unseen_changes_; }
  /// The same for a change that may be undone within the frame (a value set and set back): at the
  /// end of the frame `changed` is asked, once, and a true counts as note_unseen_change().
  void check_unseen_change(std::function<bool()> changed) { unseen_checks_.push_back(std::move(changed)); }

  Random& random() { return random_; }
  Log& log() { return log_; }
  Timers& timers() { return timers_; }

  // ---- services (non-owning lookup by type; systems installed above are added automatically) ----
  template <class T>
  void set_service(T* service) { services_[typeid(T)] = service; }
  template <class T>
  T* service() const;

  // ---- objects ----
  /// Creates a detached object: not in the scene, invisible to finds, not awake. Attach it (or a
  /// detached ancestor) with attach(), then awaken().
  Object* create_object(std::string name);
  /// Puts a detached root into the current scene (parent nullptr) or under `parent`.
  void attach(Object& root, Object* parent = nullptr);
  /// Runs Awake (and OnEnable) for the active, never-awoken objects of the subtree, in scene order.
  void awaken(Object& root);
  /// create_object + attach + awaken.
  Object* spawn(std::string name, Object* parent = nullptr);
  /// Removes a detached, never-awoken tree at once (a load that failed half way).
  void discard(Object& detached_root);
  Object* resolve(const ObjectRef& ref) const;
  /// Moves the object's root to the survivors: it outlives scene loads.
  void keep_across_loads(Object& object);

  /// First active object with this exact name, in scene order (scene first, then survivors).
  Object* find(std::string_view name) const;
  /// First active object with this tag, in scene order.
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  /// Every attached object in scene order (depth first, parents before children).
  std::vector<Object*> scene_order(bool active_only) const;
  /// The active objects in scene order and, by class, the components on them (scene_index.h): the
  /// same index while hierarchy_version() stays, a new one after it moved. Work done in every
  /// frame finds its objects and components here rather than by walking the scene. Holding the
  /// returned pointer keeps that index whole while the scene changes under it.
  std::shared_ptr<const SceneIndex> scene_index() const;
  /// The roots of the current scene, in order (survivors excluded).
  std::vector<Object*> scene_roots() const;
  /// The slash-separated path of names from the object's root ("Canvas/Panel/Star").
  static std::string path_of(const Object& object);

  // ---- change stamps (see Object::changed_at) ----
  /// The stamp that changes made now carry (from 1).
  uint64_t change_stamp() const { return change_stamp_; }
  /// Moves the stamp on and returns the new one: a cache that has just brought itself up to date
  /// keeps it, and changes made from now on carry it or a later one, unlike the changes it saw.
  uint64_t next_change_stamp() { return ++change_stamp_; }
  /// Goes up whenever which objects are active, the order of the scene, or the components or
  /// their enabled flags may have changed (an object attached, re-parented, destroyed, shown or
  /// hidden, a component added, enabled or disabled): what was found by searching the scene
  /// (a main camera, the canvases) is still what a search would find while it stays the same.
  uint64_t hierarchy_version() const { return hierarchy_version_; }

  // ---- templates ----
  /// Creates a copy of a template under `parent` (nullptr: scene root), named like the template's
  /// root. With `position`/`euler` the copy is placed there in world space; otherwise at the
  /// template's own placement relative to the parent. Awake runs before this returns.
  /// Returns nullptr (and logs) when the template cannot be built.
  Object* instantiate(const TemplateRef& tpl, Object* parent = nullptr, std::optional<Vec3> position = {},
                      std::optional<Vec3> euler = {});
  std::vector<std::string> templates_under(std::string_view folder) const;

  // ---- scenes ----
  void set_scene_source(SceneSource* source) { scene_source_ = source; }
  SceneSource* scene_source() const { return scene_source_; }
  /// Requests a load at the end of the frame; the last request of a frame wins.
  void load_scene(std::string name);
  /// Loads at once (start-up, tests); returns the error message when the scene cannot be built,
  /// leaving the current scene as it was.
  std::optional<std::string> load_scene_now(const std::string& name);
  const std::string& scene_name() const { return scene_name_; }
  bool load_requested() const { return pending_load_.has_value(); }
  /// The scene a load requested in this frame will open, or "" when none is requested.
  const std::string& requested_scene() const { return pending_load_ ? *pending_load_ : kNoScene; }
  /// The message of the last load that failed, or "" (cleared by a successful load).
  const std::string& last_load_error() const { return last_load_error_; }

  // ---- operations by name, routines, quitting ----
  /// Calls an operation of the component's class by name; false (and a log line) when none.
  bool call(Component& target, std::string_view op, const OpArg& arg = {});
  /// Starts a routine owned by `owner`; it runs at once up to its first wait.
  void start_routine(const Component& owner, Routine routine);
  /// Stops every routine owned by `owner`.
  void stop_routines(const Component& owner);
  size_t routine_count() const { return routines_.size(); }

  void quit(int exit_code = 0);
  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

 private:
  friend class Object;
  friend struct ObjectRef;
  struct Slot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };
  struct RoutineEntry {
    ObjectRef object;
    uint32_t serial;
    Routine::Handle handle;
    bool dead = false;
  };
  enum class RootList { None, Scene, Survivors };

  void run_system_step(FrameStep step);
  void run_starts();
  void run_updates(bool late);
  void run_routines();
  void end_of_frame();
  void apply_destroys();
  void destroy_now(Object& root);
  void collect(Object& o, bool active_only, std::vector<Object*>& out) const;
  void activation_changed(Object& o, bool now_active);
  void wake_object(Object& o);
  void remove_root(Object& o);
  void stop_routines_of(const Object& o);
  void commit_scene(const std::string& name, std::vector<Object*>& roots);
  // Around a frame: what frame_was_still() compares (still_time.cpp).
  struct StillWatch {
    uint64_t stamp = 0, hierarchy = 0, timers = 0, draws = 0, unseen = 0;
    bool operator==(const StillWatch&) const = default;
  };
  StillWatch still_watch() const;
  void watch_frame_begin();
  void watch_frame_end();
  // A component the engine tells still by its fields: they are compared after every frame.
  void watch_fields(const Component& c);

  static uint32_t next_runtime_id_;
  uint32_t id_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  std::vector<ObjectRef> scene_roots_;
  std::vector<ObjectRef> survivor_roots_;
  std::vector<ObjectRef> pending_destroys_;
  uint32_t next_serial_ = 1;
  uint64_t change_stamp_ = 1;
  uint64_t hierarchy_version_ = 0;
  mutable std::shared_ptr<const SceneIndex> index_;  // made at index_version_
  mutable uint64_t index_version_ = 0;
  // Making the next index from the last (scene_index.cpp): the objects whose place, activity or
  // components changed since it was made, each once; whether any object went; whether the next
  // is to be made from the scene instead (none yet, or too many changes). Objects carry the
  // serial of the index they were noted for and last walked for.
  /// Notes that `o`'s place, activity or components changed (with the hierarchy version).
  void note_index_change(Object& o);
  std::shared_ptr<const SceneIndex> index_from_scene() const;
  std::shared_ptr<const SceneIndex> index_from_last() const;
  // Where `o` comes in scene order: its root's place among the scene's roots and then the
  // survivors', then each object's down to it among its parent's children.
  void place_of(const Object& o, std::vector<uint32_t>& out) const;
  mutable std::vector<ObjectRef> index_changes_;
  mutable bool index_lost_objects_ = false;
  mutable bool index_from_scene_ = true;
  mutable uint64_t index_serial_ = 1;  // of the next index
  // What the frame's update steps call, by index (frame.cpp).
  struct HookList {
    std::shared_ptr<const SceneIndex> index;
    std::vector<Component*> components;
  };
  HookList updates_, late_updates_;
  // Components woken so far, and the index and count at which the start step last found none
  // waiting for its Start.
  uint64_t wakes_ = 0;
  struct NoStarts {
    std::shared_ptr<const SceneIndex> index;
    uint64_t wakes = 0;
  };
  NoStarts starts_none_at_;
  uint64_t unseen_changes_ = 0;
  StillWatch frame_began_;
  std::vector<std::function<bool()>> unseen_checks_;
  std::vector<Ref<Component>> fields_watched_;
  uint64_t still_frame_ = 0;  // the frame_count_ of the last frame that changed nothing

  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::map<FrameStep, std::vector<FrameSystem*>> steps_;
  // The frame_count() at which each step last ran (none yet: the largest count).
  uint64_t step_ran_at_[kFrameStepCount];
  std::map<std::type_index, void*> services_;

  float delta_time_ = 0;
  float max_frame_time_ = 0.1f;
  double time_ = 0;
  uint64_t frame_count_ = 0;
  Random random_;
  Log log_;
  Timers timers_;
  std::vector<RoutineEntry> routines_;

  SceneSource* scene_source_ = nullptr;
  std::string scene_name_;
  std::optional<std::string> pending_load_;
  static inline const std::string kNoScene;
  std::string last_load_error_;
  bool quit_requested_ = false;
  int exit_code_ = 0;
};

template <class T>
T& Runtime::install(std::unique_ptr<T> system, std::initializer_list<FrameStep> steps) {
  T& ref = *system;
  for (FrameStep s : steps) steps_[s].push_back(system.get());
  systems_.push_back(std::move(system));
  set_service<T>(&ref);
  return ref;
}

template <class T>
T* Runtime::service() const {
  auto it = services_.find(typeid(T));
  return it == services_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace tf
