// SPDX-License-Identifier: MIT
// trickleworks-scene: pictures in and out of the program's background image
// files.
//   trickleworks-scene import PICTURE SCENE.raw [--free #rrggbb] [--tolerance N] [--no-fit]
//   trickleworks-scene export SCENE.raw PICTURE.png
// Statuses: 0 done, 1 a file could not be read, converted or written (one
// line on standard error; no output file is left behind), 2 a wrong command
// line.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry/program_wiring.h"
#include "hosts/common/shown_text.h"
#include "hosts/pictures/import_report.h"
#include "hosts/pictures/scene_commands.h"

namespace {

// Converts between pictures and background image files, one command per run. main takes off the
// first word and passes the rest to Import or Export, which check the argument count, leave the
// work to the hosts' picture functions and turn the returned error text into an exit status, where
// empty text means success. Import starts from the program's own choices and lets ReadOptions
// change them before any file is touched.
constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: trickleworks-scene import PICTURE SCENE.raw [--free #rrggbb] "
               "[--tolerance N] [--no-fit]\n"
               "       trickleworks-scene export SCENE.raw PICTURE.png\n"
               "       trickleworks-scene --version\n");
  return kUsageStatus;
}

int Failed(const std::string& error) {
  std::fprintf(stderr, "trickleworks-scene: %s\n", error.c_str());
  return kFailedStatus;
}

// Options after the two file names; false (with a line said) when wrong.
bool ReadOptions(const std::vector<std::string>& options, tw::hosts::ImportChoices& choices) {
  // A repeated option overwrites the earlier one, so the last wins. On a refusal the choices may
  // already be partly changed; Import then drops them.
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    if (option == "--no-fit") {
      choices.fit = false;
      continue;
    }
    if (option != "--free" && option != "--tolerance") {
      std::fprintf(stderr, "trickleworks-scene: unknown option \"%s\"\n",
                   tw::hosts::ShownText(option).c_str());
      return false;
    }
    // Checked before ++i below, which would otherwise index past the end when the option is the
    // last word.
    if (i + 1 == options.size()) {
      std::fprintf(stderr, "trickleworks-scene: %s needs a value\n", option.c_str());
      return false;
    }
    // Stepping i here keeps the value from being read as an option on the next turn. The next word
    // is taken whatever it looks like: "--tolerance --no-fit" is refused because "--no-fit" is no
    // number.
    const std::string& value = options[++i];
    if (option == "--free") {
      choices.free_colour = tw::hosts::ParseHexColour(value);
      if (!choices.free_colour) {
        std::fprintf(stderr, "trickleworks-scene: --free takes a colour as #rrggbb, not \"%s\"\n",
                     tw::hosts::ShownText(value).c_str());
        return false;
      }
      continue;
    }
    int tolerance = -1;
    // from_chars stops at the first character that is not a digit and reports no error, so "12x"
    // gives 12 with end on the x. Comparing end with the end of the text refuses it; "-5" parses
    // whole and falls to the sign test.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tolerance);
    if (error != std::errc{} || end != value.data() + value.size() || tolerance < 0 ||
        tolerance > tw::hosts::kLargestTolerance) {
      std::fprintf(stderr,
                   "trickleworks-scene: --tolerance takes a whole number 0..%d, not \"%s\"\n",
                   tw::hosts::kLargestTolerance, tw::hosts::ShownText(value).c_str());
      return false;
    }
    choices.tolerance = tolerance;
  }
  return true;
}

int Import(const std::vector<std::string>& args) {
  // Also makes begin() + 2 below valid; with exactly two names the option list is empty.
  if (args.size() < 2) return Usage();
  tw::hosts::ImportChoices choices = tw::entry::ImportChoicesOfTheProgram();
  if (!ReadOptions({args.begin() + 2, args.end()}, choices)) return Usage();
  tw::hosts::ImportResult result;
  if (const std::string error = tw::hosts::ImportPictureFile(args[0], args[1], choices, result);
      !error.empty()) {
    return Failed(error);
  }
  const std::vector<std::string> report = tw::hosts::ImportReport(result, choices);
  for (std::size_t i = 0; i < report.size(); ++i) {
    // The scene's name leads the first line and later lines are indented under it. The temporary
    // string behind c_str() lives until printf has returned.
    std::printf("%s%s\n", i == 0 ? (tw::hosts::ShownText(args[1]) + ": ").c_str() : "  ",
                report[i].c_str());
  }
  // Warnings go to standard error and leave the status at 0, since the scene file has been
  // written.
  for (const std::string& warning : tw::hosts::ImportWarnings(result, choices)) {
    std::fprintf(stderr, "trickleworks-scene: warning: %s\n", warning.c_str());
  }
  return 0;
}

int Export(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  const std::string error = tw::hosts::ExportSceneFile(args[0], args[1]);
  return error.empty() ? 0 : Failed(error);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Taken only as the sole argument; with more words after it, it falls through to the usage text.
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("trickleworks-scene %s\n", TRICKLEWORKS_VERSION);
    return 0;
  }
  // Must precede the uses of args[0] and begin() + 1 below.
  if (args.empty()) return Usage();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "import") return Import(rest);
  if (args[0] == "export") return Export(rest);
  return Usage();
}
