// SPDX-License-Identifier: MIT
// The files the page opens, through the functions its exported entries call:
// a recording read as a replay script, and a picture the browser decoded to
// RGBA pixels made into a background image file. The first byte says which;
// the rest is the file (for a picture, two bytes of width and of height
// first, small unless byte 3's top bit makes one side long, then the pixels,
// the bytes repeated as far as the size needs, or cut short to test a count
// that does not match). Never a crash; a recording the page accepts, read in
// pieces as the page reads it, is one the runner accepts from a file, read
// the same, and one it refuses the runner refuses with the same line; a
// picture made into a file gives a file the program reads back as the scene
// the import made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "entry/page_recording.h"
#include "entry/program_wiring.h"
#include "fuzz_support.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/script_file.h"
#include "hosts/web/page_picture.h"

namespace {

using tw::fuzz::Expect;

tw::hosts::ImportChoices choices;

bool SameScript(const tw::hosts::ReplayScript& a, const tw::hosts::ReplayScript& b) {
  if (a.argument != b.argument || a.typed_lines != b.typed_lines ||
      a.actions.size() != b.actions.size() || a.files.size() != b.files.size())
    return false;
  for (std::size_t i = 0; i < a.actions.size(); ++i) {
    const auto& x = a.actions[i];
    const auto& y = b.actions[i];
    if (x.kind != y.kind || x.boundary != y.boundary || x.bytes != y.bytes || x.path != y.path ||
        x.pictures != y.pictures || x.step != y.step || x.line_number != y.line_number)
      return false;
  }
  for (std::size_t i = 0; i < a.files.size(); ++i) {
    if (a.files[i].name != b.files[i].name || a.files[i].bytes != b.files[i].bytes) return false;
  }
  return true;
}

// As the page reads a recording, in pieces that end at line ends (here a
// line a piece).
std::variant<tw::hosts::ReplayScript, std::string> ReadInPieces(std::string_view text) {
  tw::entry::PageRecordingReader reader;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    std::string refused = reader.Add(text.substr(0, end + 1));
    if (!refused.empty()) return refused;
    text.remove_prefix(end + 1);
  }
  return reader.Finish(text);
}

void Recording(std::string_view text) {
  auto page = ReadInPieces(text);
  const std::string path = tw::fuzz::WriteScratchFile(
      "recording.txt", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::string read;
  Expect(tw::hosts::ReadScriptFile(path, read).empty(), "the runner cannot read the file");
  auto runner = tw::hosts::ParseReplayScript(read);
  if (const auto* why = std::get_if<std::string>(&page)) {
    Expect(!why->empty() && why->find('\n') == std::string::npos,
           "the page's refusal is not one line");
    const auto* error = std::get_if<tw::hosts::ScriptError>(&runner);
    Expect(error != nullptr, "the page refuses a script the runner plays: " + *why);
    Expect(*why == "line " + std::to_string(error->line_number) + ": " + error->message,
           "the page and the runner refuse it differently: " + *why);
    return;
  }
  const auto* script = std::get_if<tw::hosts::ReplayScript>(&runner);
  Expect(script != nullptr, "the page plays a script the runner refuses");
  Expect(SameScript(std::get<tw::hosts::ReplayScript>(page), *script),
         "the page reads the script otherwise than the runner");
}

void Picture(const uint8_t* data, std::size_t size) {
  if (size < 4) return;
  // Up to 63 x 63, which is quick, or with the top bit of byte 3 one side up
  // to 511 (the height with byte 3's next bit, else the width) and the other
  // at most 15: fitting a picture wider or taller than the scene is part of
  // the import, and one long, narrow side reaches either way of fitting (both
  // sides scaled) at a small part of the pixels of two long sides.
  const bool large = (data[3] & 0x80) != 0;
  const bool tall = (data[3] & 0x40) != 0;
  const int width = (data[0] | (data[1] << 8)) & (!large ? 0x3F : tall ? 0x0F : 0x1FF);
  const int height = (data[2] | (data[3] << 8)) & (!large ? 0x3F : tall ? 0x1FF : 0x0F);
  const bool cut_short = (data[1] & 0x80) != 0;
  std::vector<uint8_t> rgba(std::size_t{4} * static_cast<std::size_t>(width) *
                            static_cast<std::size_t>(height));
  // The bytes once, then what is filled so far copied after itself: a loop
  // over every byte here would trace a comparison a byte.
  if (size > 4 && !rgba.empty()) {
    std::size_t filled = std::min(size - 4, rgba.size());
    std::memcpy(rgba.data(), data + 4, filled);
    while (filled < rgba.size()) {
      const std::size_t more = std::min(filled, rgba.size() - filled);
      std::memcpy(rgba.data() + filled, rgba.data(), more);
      filled += more;
    }
  }
  if (cut_short && !rgba.empty()) rgba.pop_back();
  const tw::hosts::PagePicture page =
      tw::hosts::ImportPagePicture(rgba.data(), rgba.size(), width, height, choices);
  if (!page.result.error.empty()) {
    Expect(page.scene_file.empty(), "a refused picture made a file");
    Expect(page.report == page.result.error, "the report is not the error");
    return;
  }
  Expect(!cut_short, "a picture made from too few bytes");
  Expect(page.scene_file.size() == tw::hosts::kSceneFileBytes, "the file has the wrong size");
  const tw::hosts::SceneRead read = tw::hosts::DecodeSceneFile(page.scene_file);
  Expect(read.error.empty(), "the program cannot read the file: " + read.error);
  Expect(read.scene.pixels == page.result.scene.pixels, "the file holds other walls");
  Expect(read.scene.palette == page.result.scene.palette, "the file holds another palette");
  Expect(!page.report.empty() && page.report.back() == '\n', "the report is not whole lines");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  choices = tw::entry::ImportChoicesOfTheProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  if (data[0] % 2 == 0) {
    Recording(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    Picture(data + 1, size - 1);
  }
  return 0;
}
