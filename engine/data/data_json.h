// engine/data/data_json.h — DataValue and the JSON library, for the engine's readers of data
// (the scene loader, the animation clips, the codecs of the engine's own field types). Only .cpp
// files include it: a header that did would bring the whole JSON library into every script.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/data/data_value.h"

namespace tf {

struct DataJson {
  /// A view of `j`: valid while `j` lives.
  static DataValue view(const nlohmann::json& j) { return DataValue(nullptr, &j); }
  /// A value that owns `j`.
  static DataValue own(nlohmann::json j) {
    auto owner = std::make_shared<const nlohmann::json>(std::move(j));
    const void* at = owner.get();
    return DataValue(std::move(owner), at);
  }
  static const nlohmann::json& json(const DataValue& v) { return *static_cast<const nlohmann::json*>(v.json_); }
};

/// The JSON value behind `v` (valid while `v` or the file it views lives).
inline const nlohmann::json& json_of(const DataValue& v) { return DataJson::json(v); }
/// A view of `j` as a DataValue (valid while `j` lives).
inline DataValue view_of(const nlohmann::json& j) { return DataJson::view(j); }
/// A DataValue that owns `j`.
inline DataValue data_value(nlohmann::json j) { return DataJson::own(std::move(j)); }

}  // namespace tf
