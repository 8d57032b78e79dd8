// engine/anim/json_read.h — small checked readers shared by the controller and clip loaders.
// Each returns "" or a message saying what is wrong with the value; the caller adds where it is.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace tf::anim_json {

/// "" when every key of object `j` is one of `allowed`, else `unknown key "<key>"`.
std::string only_keys(const nlohmann::json& j, std::initializer_list<const char*> allowed);
/// A finite number.
std::string read_number(const nlohmann::json& j, double& out);
/// An integer in the 32-bit range (2.0 counts as 2).
std::string read_int(const nlohmann::json& j, int& out);
std::string read_bool(const nlohmann::json& j, bool& out);
/// A non-empty text.
std::string read_name(const nlohmann::json& j, std::string& out);
/// `"<name>"` for messages.
std::string in_quotes(const std::string& name);

}  // namespace tf::anim_json
