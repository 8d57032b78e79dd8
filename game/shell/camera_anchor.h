// game/shell/camera_anchor.h — places its object relative to one of the nine points of the fitted
// camera (CameraFit). Before its first frame it measures the object's displacement from its
// anchor and places it there again, so the object keeps the position the scene data gave it.
// Data: "anchorType" (a name such as "TopLeft", or its number 0..9), "anchorOffset" ([x, y, z]).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_codec.h"

namespace tf {

template <class T>
class ClassBuilder;

enum class AnchorType : int32_t {
  Undefined = 0,
  BottomLeft = 1,
  BottomCenter = 2,
  BottomRight = 3,
  MiddleLeft = 4,
  MiddleCenter = 5,
  MiddleRight = 6,
  TopLeft = 7,
  TopCenter = 8,
  TopRight = 9,
};

template <>
struct FieldCodec<AnchorType> {
  static constexpr const char* kType = "anchor type";
  static std::string read(const DataValue& j, AnchorType& out, LoadContext&);
  static DataValue write(const AnchorType& v);
};

class CameraAnchor : public Component {
 public:
  static void describe(ClassBuilder<CameraAnchor>& c);

  /// The fitted camera's point of anchorType; the zero vector for Undefined, any other value, or
  /// when no camera has been fitted.
  Vec3 GetAnchorVector() const;
  /// Places the object at standardPosition + anchor + anchorOffset, when it is not there already.
  void SetAnchor(Vec3 anchor);
  void UpdateAnchor() { SetAnchor(GetAnchorVector()); }

  Vec3 standardPosition;
  AnchorType anchorType = AnchorType::Undefined;
  Vec3 anchorOffset;

 protected:
  void start() override;
};

}  // namespace tf
