// SPDX-License-Identifier: MIT
// The window's and the page's settings on any values: the environment
// variables the window reads (and the data folders the help's font is looked
// for in), and the numbers the page starts the program with. The page reads
// its address's parameters in JavaScript (web/url_settings.js) and passes
// the program only these; this is their C++ side. A value is used exactly
// when it is valid; any other gets one problem line, free of control
// characters, and the default; font candidates are absolute paths.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "hosts/common/font_lookup.h"
#include "hosts/common/window_settings.h"
#include "hosts/web/page_arguments.h"

namespace {

using tw::fuzz::Expect;

// The order is part of the input format: the first field is the speed, the second the aspect, and
// so on. Reordering changes what saved inputs mean.
constexpr const char* kVariables[] = {
    "TRICKLEWORKS_SPEED", "TRICKLEWORKS_ASPECT", "TRICKLEWORKS_FULLSCREEN", "TRICKLEWORKS_RECORD",
    "TRICKLEWORKS_FONT",  "XDG_DATA_HOME",       "XDG_DATA_DIRS",           "HOME",
};

// Without the cast, bytes from 0x80 up would be negative where char is signed and be taken for
// control characters.
bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Digits only, and within 0..largest.
bool WholeNumberUpTo(std::string_view text, uint64_t largest, uint64_t& value) {
  // value is meaningful only when the result is true: it stays untouched on a non-digit, yet is
  // written when the number is above largest.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // Nineteen nines still fit in 64 bits, so from_chars cannot overflow. Zeros in front were
  // dropped first, so a long "000...05" is still 5.
  if (text.size() > 19) return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value <= largest;
}

// The values, split at NUL bytes: one for each variable in turn (an empty
// one is unset), the rest for the page's arguments.
std::vector<std::string> Fields(const uint8_t* data, std::size_t size) {
  // There is at least one field, even for no input at all, and neighbouring NUL bytes give an
  // empty field between them.
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      fields.emplace_back();
    } else {
      fields.back() += static_cast<char>(data[i]);
    }
  }
  return fields;
}

// Works out from the raw values what the reader should have made of them, then compares settings
// and problems with that.
void CheckWindowSettings(const std::map<std::string, std::string>& environment) {
  // Answers as getenv does, with null for an unset name. The pointers lead into the map, which
  // does not change during the check.
  const auto lookup = [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
  const tw::hosts::WindowSettingsRead read = tw::hosts::ReadWindowSettings(lookup);
  for (const std::string& problem : read.problems) {
    Expect(problem.starts_with("trickleworks: TRICKLEWORKS_") && !HasControlCharacter(problem),
           "a problem that is not one clean line: " + problem);
  }
  // Counts the values that deserve a problem line: only speed, aspect and fullscreen can be bad,
  // as the two paths may be any text.
  std::size_t bad = 0;
  const auto value = [&environment](const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? std::string() : found->second;
  };
  const std::string speed = value("TRICKLEWORKS_SPEED");
  uint64_t number = 0;
  // "007" passes as 7, while "60x", "-1" and a number above the limit must all leave the default
  // rate.
  if (WholeNumberUpTo(speed, tw::hosts::kFastestFrameRate, number)) {
    Expect(read.settings.frames_per_second == static_cast<int>(number), "a good speed not used");
  } else {
    Expect(read.settings.frames_per_second == tw::hosts::kOriginalFrameRate,
           "a bad speed not replaced by the default");
    // An empty value stands for an unset variable, which gets the default without a complaint.
    bad += speed.empty() ? 0 : 1;
  }
  const std::string aspect = value("TRICKLEWORKS_ASPECT");
  // Checked in both directions: "square" must give square pixels, and nothing else may, bad values
  // included.
  Expect((read.settings.aspect == tw::hosts::Aspect::kSquarePixels) == (aspect == "square"),
         "the aspect is not the one asked for");
  bad += aspect.empty() || aspect == "square" || aspect == "4:3" ? 0 : 1;
  const std::string fullscreen = value("TRICKLEWORKS_FULLSCREEN");
  Expect(read.settings.fullscreen == (fullscreen == "1"), "fullscreen is not as asked");
  // The conditional binds last, so the whole chain of || is its condition and a known value adds
  // 0.
  bad += fullscreen.empty() || fullscreen == "0" || fullscreen == "1" ? 0 : 1;
  Expect(read.problems.size() == bad, "not one problem for each bad value");

  const std::string record = value("TRICKLEWORKS_RECORD");
  // An unset path and an empty one compare equal here, so an absent setting matches an absent
  // variable.
  Expect(read.settings.record_path.value_or("") == record, "the record path is not the one given");
  const std::string font = value("TRICKLEWORKS_FONT");
  Expect(read.settings.font_path.value_or("") == font, "the font path is not the one given");

  const std::vector<std::string> fonts =
      tw::hosts::HelpFontCandidates(read.settings.font_path, lookup);
  // The chosen font is used as given and may be a relative path, so the checks on the default
  // candidates start after it.
  const std::size_t first_default = font.empty() ? 0 : 1;
  if (!font.empty())
    Expect(!fonts.empty() && fonts.front() == font, "the chosen font is not first");
  for (std::size_t i = first_default; i < fonts.size(); ++i) {
    // A relative folder in XDG_DATA_HOME, XDG_DATA_DIRS or HOME must therefore not show up among
    // the candidates.
    Expect(fonts[i].starts_with('/') && fonts[i].ends_with("/DejaVuSans.ttf") &&
               fonts[i].find('\0') == std::string::npos,
           "a font candidate that is no absolute path to DejaVu Sans: " + fonts[i]);
  }
}

void CheckPageArguments(const std::vector<std::string>& arguments) {
  // The program's name takes the first place, so arguments[0] arrives as argv[1]. The pointers
  // stay good because arguments outlives the call.
  std::vector<const char*> argv{"main"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const tw::hosts::PageArguments page =
      tw::hosts::ReadPageArguments(static_cast<int>(argv.size()), argv.data());
  uint64_t number = 0;
  const int speed =
      arguments.size() > 0 && WholeNumberUpTo(arguments[0], tw::hosts::kFastestFrameRate, number)
          ? static_cast<int>(number)
          : tw::hosts::kOriginalFrameRate;
  Expect(page.frames_per_second == speed, "the page's pace is not the valid one or the default");
  // The limit is UINT32_MAX, so the cast loses nothing; "4294967296" is one too many and gives 0.
  const uint32_t hold = arguments.size() > 1 && WholeNumberUpTo(arguments[1], UINT32_MAX, number)
                            ? static_cast<uint32_t>(number)
                            : 0;
  Expect(page.hold_boundary == hold, "the page's hold is not the valid one or none");
  // With two arguments or fewer the command line is empty; with three it holds exactly the third,
  // even when that is an empty string. The size is tested before the element is read.
  Expect(page.command_line.size() == (arguments.size() > 2 ? 1u : 0u) &&
             (arguments.size() <= 2 || page.command_line[0] == arguments[2]),
         "the command line is not the page's third argument");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string> fields = Fields(data, size);
  std::map<std::string, std::string> environment;
  std::size_t field = 0;
  for (const char* name : kVariables) {
    // Empty fields stay out of the map, so the lookup reports them as unset. Fields were split at
    // NUL bytes, so c_str() passes each value on whole.
    if (field < fields.size() && !fields[field].empty()) environment[name] = fields[field];
    ++field;
  }
  CheckWindowSettings(environment);
  std::vector<std::string> arguments;
  // field goes on from the last variable, so the ninth to eleventh fields become the page's
  // arguments and later ones are ignored. An input with fewer fields tests the page with none.
  for (; field < fields.size() && arguments.size() < 3; ++field) arguments.push_back(fields[field]);
  CheckPageArguments(arguments);
  return 0;
}
