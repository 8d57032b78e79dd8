#include "engine/physics/rigidbody_2d.h"

#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"

namespace tf {

const char* body_type_name(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return "Dynamic";
    case BodyType::Kinematic: return "Kinematic";
    case BodyType::Static: return "Static";
  }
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

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
  c.field("bodyType", &Rigidbody2D::body_type).field("gravityScale", &Rigidbody2D::gravity_scale);
}

}  // namespace tf
