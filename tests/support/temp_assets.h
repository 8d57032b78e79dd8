// A throw-away asset tree for tests: write files by relative path, read them through AssetFiles.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>

#include "engine/data/asset_files.h"

namespace tf::test {

class TempAssets {
 public:
  // The process id keeps test programs that run side by side apart, and the counter separates
  // several trees in one process.
  TempAssets() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("tinyfarm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left files here, which would show up as assets.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    files_ = std::make_unique<AssetFiles>(root_.string());
  }
  ~TempAssets() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void write(const std::string& relative, const std::string& text) const {
    auto p = root_ / relative;
    // Makes "a/b/c.json" work without preparing its folders first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  const AssetFiles& files() const { return *files_; }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
  std::unique_ptr<AssetFiles> files_;
};

}  // namespace tf::test
