// SPDX-License-Identifier: MIT
// The replay-script reader (the runner's, which the page reads recordings
// with too) on long scripts made from small inputs (script_expansion.h): up
// to 2^19 copies of a line or a few, in at most 4 MiB, such as thousands of
// `file` lines. The reader
// must take time in proportion to the script: libFuzzer's -timeout is what
// catches one that does not. What it reads must hold what the short-script
// target checks of files: each name once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "fuzz_support.h"
#include "hosts/scripted/replay_script.h"
#include "script_expansion.h"

namespace {

using tw::fuzz::Expect;

// Each two doublings of the count half as likely: a script of 2^17 `file`
// lines needs both the count and a template that makes one, and the
// reader's time per line is small.
constexpr tw::fuzz::ExpansionLimits kLimits{18, std::size_t{4} << 20, 2};

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int entropy) {
  return tw::fuzz::MutateExpansion(data, size, max_size, entropy, kLimits, LLVMFuzzerMutate);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text = tw::fuzz::ExpandScript(data, size, kLimits);
  const auto parsed = tw::hosts::ParseReplayScript(text);
  if (const auto* error = std::get_if<tw::hosts::ScriptError>(&parsed)) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    Expect(error->line_number >= 1 && error->line_number <= lines,
           "an error names no line of the text");
    Expect(!error->message.empty() && error->message.find('\n') == std::string::npos,
           "an error that is not one line");
    return 0;
  }
  const auto& script = std::get<tw::hosts::ReplayScript>(parsed);
  std::unordered_set<std::string_view> names;
  for (const auto& file : script.files) {
    Expect(names.insert(file.name).second, "a file given twice: " + file.name);
  }
  return 0;
}
