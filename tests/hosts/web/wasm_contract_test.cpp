// SPDX-License-Identifier: MIT
// The page's contract: web/wasm_contract.js holds the numbers of
// hosts/web/wasm_contract.h, names exactly the functions it declares, and is
// the only page file that calls the program; and the read limits it states
// are what the program reads of a file.
#include "hosts/web/wasm_contract.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/image_file.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "hosts/pictures/rgba_picture.h"
#include "hosts/scripted/script_file.h"
#include "support/fresh_program.h"
#include "support/replay_runner.h"

namespace tw::hosts {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TRICKLEWORKS_SOURCE_DIR;

std::string TextOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& ContractJs() {
  static const std::string text = TextOf(kSource / "web/wasm_contract.js");
  return text;
}

// The body of `export const NAME = Object.freeze(...);` in the JS module.
std::string FrozenBody(const std::string& name) {
  const std::regex frozen("export const " + name + R"( = Object\.freeze\(([\s\S]*?)\);)");
  std::smatch match;
  if (!std::regex_search(ContractJs(), match, frozen)) {
    ADD_FAILURE() << "wasm_contract.js has no frozen " << name;
    return {};
  }
  return match[1];
}

std::vector<std::string> JsNames(const std::string& name) {
  const std::string body = FrozenBody(name);
  std::vector<std::string> names;
  const std::regex quoted("'([A-Za-z]+)'");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

std::map<std::string, int64_t> JsNumbers(const std::string& name) {
  const std::string body = FrozenBody(name);
  std::map<std::string, int64_t> numbers;
  const std::regex pair(R"(([A-Za-z]+): ([0-9]+))");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator();
       ++it) {
    numbers[(*it)[1]] = std::stoll((*it)[2]);
  }
  return numbers;
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

TEST(WasmContractTest, TheJavaScriptHoldsTheHeadersNumbers) {
  using namespace contract;
  std::vector<std::string> slots;
  for (const tw::ModeFlagRow& row : tw::kModeFlags) slots.push_back(row.name);
  ASSERT_EQ(slots.size(), std::size_t{kFlagSlotCount});
  EXPECT_EQ(JsNames("kFlagSlots"), slots);

  const std::map<std::string, int64_t> keys = {{"unknown", int(KeyResult::kUnknown)},
                                               {"system", int(KeyResult::kSystem)},
                                               {"host", int(KeyResult::kHost)}};
  EXPECT_EQ(JsNumbers("kKeyResult"), keys);
  const std::map<std::string, int64_t> pointer = {{"move", int(PointerEvent::kMove)},
                                                  {"press", int(PointerEvent::kPress)},
                                                  {"release", int(PointerEvent::kRelease)}};
  EXPECT_EQ(JsNumbers("kPointerEvent"), pointer);
  const std::map<std::string, int64_t> report = {
      {"fileBytes", kImportFileBytes},  {"wallColours", kImportWallColours},
      {"merged", kImportMerged},        {"freeRed", kImportFreeRed},
      {"freeGreen", kImportFreeGreen},  {"freeBlue", kImportFreeBlue},
      {"count", kImportReportSlotCount}};
  EXPECT_EQ(JsNumbers("kImportReport"), report);
  const std::map<std::string, int64_t> limits = {{"backgroundBytes", int64_t{kBackgroundBytesRead}},
                                                 {"paletteBytes", int64_t{kPaletteBytesRead}},
                                                 {"scriptBytes", int64_t{kLargestScriptBytes}},
                                                 {"pictureSide", kLargestPictureSide},
                                                 {"picturePixels", kLargestPicturePixels}};
  EXPECT_EQ(JsNumbers("kLimits"), limits);
}

TEST(WasmContractTest, ThePageCallsExactlyTheDeclaredFunctionsAndOnlyThroughTheModule) {
  const std::string header = TextOf(kSource / "src/hosts/web/wasm_contract.h");
  const std::set<std::string> declared = Matches(header, std::regex(R"(\b(tw_web_[a-z_]+)\()"));
  ASSERT_FALSE(declared.empty());
  EXPECT_EQ(Matches(ContractJs(), std::regex(R"(\._(tw_web_[a-z_]+)\()")), declared);

  // Every function the program exports for the page is in the header.
  const std::regex exported(R"(EMSCRIPTEN_KEEPALIVE[^(]*\b(tw_web_[a-z_]+)\()");
  std::set<std::string> defined;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    for (const std::string& name : Matches(TextOf(entry.path()), exported)) defined.insert(name);
  }
  EXPECT_EQ(defined, declared);

  // No other page file names the program's functions or its memory.
  const std::regex program_memory(R"((_tw_web_[a-z_]+|_malloc|_free|HEAP[A-Z0-9]+))");
  for (const auto& entry : fs::directory_iterator(kSource / "web")) {
    if (entry.path().extension() != ".js" || entry.path().filename() == "wasm_contract.js")
      continue;
    EXPECT_EQ(Matches(TextOf(entry.path()), program_memory), std::set<std::string>{})
        << entry.path().filename();
  }
}

class ReadLimitTest : public testing::FreshProgramTest {
 protected:
  // The screen and the palette a background file of these bytes gives.
  std::pair<Screen, Palette> Loaded(const std::string& bytes) {
    dir_.WriteFile("picture.raw", bytes);
    Screen screen{};
    LoadImageFile(dir_.PathOf("picture.raw"), 320, 200, screen);
    LoadPaletteFromImage(dir_.PathOf("picture.raw"));
    return {screen, palette_state.palette};
  }

  testing::ReplayDir dir_;
};

// The page copies no more of a file than the program reads: cut there, the
// file loads as the whole one does, and a byte less would not.
TEST_F(ReadLimitTest, WhatThePageCopiesIsWhatTheProgramReads) {
  std::string bytes(contract::kBackgroundBytesRead + 1000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(1 + i % 251);
  const auto whole = Loaded(bytes);
  EXPECT_EQ(Loaded(bytes.substr(0, contract::kBackgroundBytesRead)), whole);
  EXPECT_NE(Loaded(bytes.substr(0, contract::kBackgroundBytesRead - 1)).first, whole.first);
  // A palette file is its first 768 bytes (tests/gfx/palette_test.cpp).
  EXPECT_EQ(contract::kPaletteBytesRead, Palette{}.size());
}

}  // namespace
}  // namespace tw::hosts
