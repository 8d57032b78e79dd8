// The save store's file: each input is the file a store opens and reads, in a folder of its own
// that is emptied again afterwards (a broken file is moved aside beside it). Writing is left to
// the store's own tests: each write waits for the disk.
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/save/save_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  static const std::string folder = fuzz::scratch_dir("save");
  fuzz::write_file(folder + "/save.json", fuzz::as_text(data, size));
  NativeFileSystem files;
  Log log;
  log.set_echo_level(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));  // echo nothing
  {
    SaveStore store(files, log, folder, "save.json");
    store.get_int("Stars");
    store.get_bool("FirstTime");
    store.get_string("BG");
    store.get_map("savedBuSpawnPos");
  }
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(e.path(), ec);
  return 0;
}
