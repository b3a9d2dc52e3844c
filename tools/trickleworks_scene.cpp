// trickleworks-scene: pictures in and out of the program's background image
// files.
//   trickleworks-scene import PICTURE.png SCENE.raw [--free #rrggbb]
//   trickleworks-scene export SCENE.raw PICTURE.png
// Statuses: 0 done, 1 a file could not be read, converted or written (one
// line on standard error; no output file is left behind), 2 a wrong command
// line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry/program_wiring.h"
#include "hosts/common/shown_text.h"
#include "hosts/pictures/scene_commands.h"

namespace {

constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;

// Returns the status as well as printing, so a caller can end with "return Usage()" and the code
// reaches the shell through main.
int Usage() {
  std::fprintf(stderr,
               "usage: trickleworks-scene import PICTURE.png SCENE.raw [--free #rrggbb]\n"
               "       trickleworks-scene export SCENE.raw PICTURE.png\n"
               "       trickleworks-scene --version\n");
  return kUsageStatus;
}

int Failed(const std::string& error) {
  std::fprintf(stderr, "trickleworks-scene: %s\n", error.c_str());
  return kFailedStatus;
}

void Report(const std::string& scene_path, const tw::hosts::ImportSummary& summary) {
  std::printf("%s: %s\n", tw::hosts::ShownText(scene_path).c_str(),
              tw::hosts::ImportReport(summary.width, summary.height, summary.result).c_str());
}

int Import(const std::vector<std::string>& args) {
  // The command word is already stripped, so two paths give size 2 and the option with its colour
  // gives 4. A trailing --free without a colour gives 3 and is refused, as is --free placed before
  // the paths. The size test must come first, since it guards args[2].
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "--free")) return Usage();
  tw::hosts::ImportChoices choices = tw::entry::ImportChoicesOfTheProgram();
  if (args.size() == 4) {
    choices.free_colour = tw::hosts::ParseHexColour(args[3]);
    // The colour is parsed before any picture is opened, so a malformed one ends with status 2 and
    // the import never starts.
    if (!choices.free_colour) {
      std::fprintf(stderr, "trickleworks-scene: --free takes a colour as #rrggbb, not \"%s\"\n",
                   tw::hosts::ShownText(args[3]).c_str());
      return Usage();
    }
  }
  tw::hosts::ImportSummary summary;
  // An empty string means success; the summary is read only after this check.
  if (const std::string error = tw::hosts::ImportPictureFile(args[0], args[1], choices, summary);
      !error.empty()) {
    return Failed(error);
  }
  // An unmatched colour is only a warning: the import has succeeded, so the report still follows
  // and the status stays 0.
  if (choices.free_colour && !summary.result.free_colour_seen) {
    std::fprintf(stderr,
                 "trickleworks-scene: no pixel of %s has the colour %s; only transparent pixels "
                 "are free space\n",
                 tw::hosts::ShownText(args[0]).c_str(), tw::hosts::ShownText(args[3]).c_str());
  }
  Report(args[1], summary);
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
  // Accepted only as the sole argument; "--version x" falls through to the usage text and status
  // 2.
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("trickleworks-scene %s\n", TRICKLEWORKS_VERSION);
    return 0;
  }
  // Must precede the next line, where begin() + 1 needs at least one element.
  if (args.empty()) return Usage();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "import") return Import(rest);
  if (args[0] == "export") return Export(rest);
  return Usage();
}
