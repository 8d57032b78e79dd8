/*
 * Keeps an object at a fixed displacement from a chosen point of the fitted camera, and converts
 * the anchor type to and from data. On start the displacement is measured once; each later
 * UpdateAnchor adds it to the camera's current point.
 */
#include "game/shell/camera_anchor.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/shell/camera_fit.h"

namespace tf {
namespace {
// Indexed by the enum's value, so the order must match AnchorType.
const char* const kNames[] = {"Undefined",    "BottomLeft",  "BottomCenter", "BottomRight", "MiddleLeft",
                              "MiddleCenter", "MiddleRight", "TopLeft",      "TopCenter",   "TopRight"};
}

std::string FieldCodec<AnchorType>::read(const DataValue& j, AnchorType& out, LoadContext&) {
  if (j.is_integer()) {
    // Integers are taken without a range check; one outside 0..9 anchors to the zero vector, and
    // write returns it as a number.
    out = static_cast<AnchorType>(static_cast<int32_t>(j.as_int()));
    return "";
  }
  if (j.is_string())
    for (int i = 0; i < 10; ++i)
      if (j.as_text() == kNames[i]) {
        out = static_cast<AnchorType>(i);
        return "";
      }
  return "expected an anchor type: Undefined, BottomLeft, BottomCenter, BottomRight, MiddleLeft, MiddleCenter, "
         "MiddleRight, TopLeft, TopCenter, TopRight (or 0..9)";
}

DataValue FieldCodec<AnchorType>::write(const AnchorType& v) {
  int i = static_cast<int>(v);
  if (i >= 0 && i < 10) return kNames[i];
  return i;
}

void CameraAnchor::describe(ClassBuilder<CameraAnchor>& c) {
  c.field("anchorType", &CameraAnchor::anchorType)
      .field("anchorOffset", &CameraAnchor::anchorOffset)
      .op("UpdateAnchor", &CameraAnchor::UpdateAnchor);
}

Vec3 CameraAnchor::GetAnchorVector() const {
  const CameraFit* fit = CameraFit::Instance();
  if (!fit) return {};
  switch (anchorType) {
    case AnchorType::BottomLeft: return fit->BottomLeft();
    case AnchorType::BottomCenter: return fit->BottomCenter();
    case AnchorType::BottomRight: return fit->BottomRight();
    case AnchorType::MiddleLeft: return fit->MiddleLeft();
    case AnchorType::MiddleCenter: return fit->MiddleCenter();
    case AnchorType::MiddleRight: return fit->MiddleRight();
    case AnchorType::TopLeft: return fit->TopLeft();
    case AnchorType::TopCenter: return fit->TopCenter();
    case AnchorType::TopRight: return fit->TopRight();
    default: return {};
  }
}

void CameraAnchor::SetAnchor(Vec3 anchor) {
  Vec3 target = standardPosition + (anchor + anchorOffset);
  if (!(object().position() == target)) object().set_position(target);
}

void CameraAnchor::start() {
  // CameraFit must have fitted by now, or the displacement is measured from the zero vector. With
  // the object at x -5, the anchor at -8 and no offset, it is 3; if the anchor later moves to -10,
  // UpdateAnchor places the object at -7.
  standardPosition = object().position() - (GetAnchorVector() + anchorOffset);
  UpdateAnchor();
}

}  // namespace tf
