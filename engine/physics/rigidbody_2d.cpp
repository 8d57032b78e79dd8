#include "engine/physics/rigidbody_2d.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"

namespace tf {

const char* body_type_name(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return "Dynamic";
    case BodyType::Kinematic: return "Kinematic";
    case BodyType::Static: return "Static";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "Dynamic";
}

std::string FieldCodec<BodyType>::read(const DataValue& value, BodyType& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  constexpr const char* kExpected = "expected \"Dynamic\", \"Kinematic\" or \"Static\"";
  if (!j.is_string()) return kExpected;
  const std::string& text = j.get_ref<const std::string&>();
  for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
    if (text == body_type_name(t)) {
      out = t;
      return "";
    }
  return std::string(kExpected) + ", not \"" + text + "\"";
}

DataValue FieldCodec<BodyType>::write(const BodyType& v) { return body_type_name(v); }

void Rigidbody2D::slide_to(Vec2 world) {
  const uint64_t frame = runtime().frame_count();
  // A way left from a frame whose step did not take it (the object was hidden) is not this one.
  if (slide_frame_ + 1 < frame) slide_path_.clear();
  slide_frame_ = frame;
  const Vec3 here = object().position();
  if (slide_path_.empty()) slide_path_.push_back(here.xy());
  slide_path_.push_back(world);
  object().set_position({world.x, world.y, here.z});
}

const std::vector<Vec2>& Rigidbody2D::slide_path() const {
  static const std::vector<Vec2> kNone;
  // The step of the frame after a slide is the last one that may take it.
  return slide_frame_ + 1 >= runtime().frame_count() ? slide_path_ : kNone;
}

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
  c.field("bodyType", &Rigidbody2D::body_type).field("gravityScale", &Rigidbody2D::gravity_scale);
}

}  // namespace tf
