// SPDX-License-Identifier: MIT
// A scratch folder holding one of each kind of name a font setting may give:
// a FIFO, a link to it, a folder and a text file that is no font.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tw {

class FontSettingNames : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-font-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(Path("fifo"), Path("link-to-fifo"));
    std::filesystem::create_directory(Path("folder"));
    std::ofstream(Path("notes.txt")) << "not a font\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) const { return folder_ + "/" + name; }

  std::string folder_;
};

}  // namespace tw
