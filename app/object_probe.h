// app/object_probe.h — what an outside player sees of an object: where it is on the screen and
// which picture it shows. Used by the automation driver.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace tf {

class Component;
class Object;
class Runtime;

/// The screen rectangle a touch of the object aims at, in pixels from the bottom-left: around its
/// first enabled collider (a disabled one is skipped), else its UI rect, else its sprite's bounds;
/// nothing when it has none of them (or no camera shows it).
std::optional<Rect> object_touch_area(const Object& object);
/// The centre of the object on the screen, in pixels from the bottom-left: its first enabled
/// collider (a disabled one is skipped), else its UI rect, else its sprite's bounds; nothing when it
/// has none of them.
std::optional<Vec2> object_screen_centre(const Object& object);
/// The object a press at a screen pixel (bottom-left origin) reaches, by the hit test a touch
/// uses: an uncovered collider's object (engine/input/pointer_hit.h), else the button of the
/// interface element there, else that element (a panel that takes the press and does nothing);
/// nullptr when nothing is there. Valid until the end of the frame.
Object* object_a_press_reaches(Runtime& rt, Vec2 screen_pixel);
/// A world point on the screen through the main camera (pixels from the bottom-left).
std::optional<Vec2> world_to_screen(Runtime& rt, Vec3 world);
/// A value of a component that is not a data field but is worth reading from outside, as JSON:
/// an Animator's "state" (the current state's name), "normalizedTime", "parameters" (an object of
/// every parameter's value: triggers and bools true/false, ints numbers) and any parameter by its
/// name; an AudioSource's "playing". Nothing for other names.
std::optional<nlohmann::ordered_json> live_value(const Component& component, const std::string& name);
/// The name of the sprite the object shows: its UI image's, else its sprite renderer's; "" if none.
std::string object_sprite_name(const Object& object);

}  // namespace tf
