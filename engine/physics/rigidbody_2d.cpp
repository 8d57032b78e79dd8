/*
 * Maps body types to their scene-data names and back; reading compares against the same names that
 * writing emits, so the two stay in step.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/data/class_builder.h"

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

std::string FieldCodec<BodyType>::read(const nlohmann::json& j, BodyType& out, LoadContext&) {
  constexpr const char* kExpected = "expected \"Dynamic\", \"Kinematic\" or \"Static\"";
  if (!j.is_string()) return kExpected;
  const std::string& text = j.get_ref<const std::string&>();
  for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
    if (text == body_type_name(t)) {
      // Assigned only on a match: a rejected value leaves the caller's body type as it was.
      out = t;
      return "";
    }
  return std::string(kExpected) + ", not \"" + text + "\"";
}

nlohmann::json FieldCodec<BodyType>::write(const BodyType& v) { return body_type_name(v); }

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
  c.field("bodyType", &Rigidbody2D::body_type).field("gravityScale", &Rigidbody2D::gravity_scale);
}

}  // namespace tf
