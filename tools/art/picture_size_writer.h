// tools/art/picture_size_writer.h — writes the size table of an asset tree's sprite pictures
// (engine/render/picture_size_table.h), measuring each as the game does. The art step runs it
// (tinyfarm-picture-sizes) after it wrote the pictures, and the install step on the installed copy.
// Like any build step it expects to be the only writer of the tree while it runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/data/asset_files.h"

namespace tf::art {

struct SizeTableWritten {
  size_t entries = 0;
  size_t unmeasured = 0;  // pictures left out: the game measures them itself and says why
};

/// Measures every .svg and .png under sprites/ and writes the table (under another name, then
/// renamed), then returns once the clock has moved past the table's change time, so that a
/// picture written after the call is always newer than the table. Nothing, with `error` set,
/// when the table cannot be written.
std::optional<SizeTableWritten> write_picture_size_table(const AssetFiles& files, std::string& error);

}  // namespace tf::art
