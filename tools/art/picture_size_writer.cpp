/*
 * Measures each picture under sprites/ between two stamps and collects those that held still as
 * table entries; the rest are only counted. The table goes to a .part file and is renamed into
 * place, so a half-written one never bears the final name. The wait on the clock comes last, since
 * it needs the finished table's stamp.
 */
#include "picture_size_writer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/render/picture_size.h"
#include "engine/render/picture_size_table.h"

namespace tf::art {
namespace {

namespace fs = std::filesystem;

bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a full disk shows in the stream state tested next.
  out.close();
  return static_cast<bool>(out);
}

// Waits until a file written now changes later than `changed_ns` (a few milliseconds at most where
// the file system keeps fine times, up to a second where it keeps whole seconds).
bool wait_past(const AssetFiles& files, int64_t changed_ns) {
  const std::string probe = std::string(PictureSizeTable::kFile) + ".clock";
  bool past = false;
  for (int tries = 0; tries < 3000 && !past; ++tries) {
    if (!write_file(files.full_path(probe), "")) break;
    auto now = files.stamp(probe);
    // Strictly later: with whole-second times, a table stamped 5 s needs a probe stamped 6 s, as
    // one at 5.9 s still reads 5.
    past = now && now->changed_ns > changed_ns;
    if (!past) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::error_code ec;
  fs::remove(files.full_path(probe), ec);
  return past;
}

}  // namespace

std::optional<SizeTableWritten> write_picture_size_table(const AssetFiles& files, std::string& error) {
  std::vector<PictureSizeEntry> entries;
  SizeTableWritten written;
  for (const std::string& file : files.list("sprites")) {
    if (!ends_with(file, ".svg") && !ends_with(file, ".png")) continue;
    // Stamped before and after: a picture rewritten while it is measured gets no entry.
    auto before = files.stamp(file);
    std::string why;
    auto size = before ? measure_picture(files, file, why) : std::nullopt;
    auto after = files.stamp(file);
    // Without a first stamp `size` is empty, so this test ends before it reads `before`.
    if (!size || !after || after->bytes != before->bytes || after->changed_ns != before->changed_ns) {
      ++written.unmeasured;
      continue;
    }
    entries.push_back({file, before->bytes, *size});
  }
  written.entries = entries.size();
  const std::string table = files.full_path(PictureSizeTable::kFile);
  const std::string temp = table + ".part";
  std::error_code ec;
  // The steps run left to right and stop at the first failure; the comma makes the rename's `ec`
  // the last condition.
  if (table.empty() || !write_file(temp, format_picture_size_table(entries)) || (fs::rename(temp, table, ec), ec)) {
    error = "cannot write " + table;
    fs::remove(temp, ec);
    return std::nullopt;
  }
  auto stamp = files.stamp(PictureSizeTable::kFile);
  // On failure here the new table stays in place, though the caller gets nothing.
  if (!stamp || !wait_past(files, stamp->changed_ns)) {
    error = "the clock did not move past " + table;
    return std::nullopt;
  }
  return written;
}

}  // namespace tf::art
