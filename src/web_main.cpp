// Trickleworks in a web page: the program with the web host, run after run.
// The page starts it as  main SPEED HOLD [ARGUMENT]:  frames per second (0:
// unpaced) and the boundary at which the picture holds (0: never), then the
// program's own command line. When a run ends, the page gives the next
// command line.
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry/program_wiring.h"
#include "hosts/common/window_settings.h"
#include "hosts/web/web_host.h"
#include "shell/program_state.h"

namespace {

// A whole number within 0..largest, or the fallback.
template <typename Number>
Number NumberOr(const char* text, Number largest, Number fallback) {
  const std::string_view digits(text);
  Number value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size() || value > largest) {
    return fallback;
  }
  return value;
}

tw::hosts::WebSettings SettingsFrom(int argc, char** argv) {
  tw::hosts::WebSettings settings;
  if (argc > 1)
    settings.frames_per_second =
        NumberOr(argv[1], tw::hosts::kFastestFrameRate, tw::hosts::kOriginalFrameRate);
  if (argc > 2) settings.hold_boundary = NumberOr<uint32_t>(argv[2], UINT32_MAX, 0);
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  // The host outlives every run; it is large, so it does not live on the stack.
  static tw::hosts::WebHost host(SettingsFrom(argc, argv), tw::entry::ViewOfSystem(),
                                 tw::entry::ImportChoicesOfTheProgram());
  std::vector<std::string> page_args;
  if (argc > 3) page_args.emplace_back(argv[3]);
  for (;;) {
    // The command line as the native program gets it, every run.
    const std::vector<std::string> args = tw::entry::ProgramArguments(std::move(page_args));
    host.BeginRun(args);
    const int status = tw::entry::RunOnHost(host, args);
    page_args = host.NextCommandLine(status);
    // A fresh program each run.
    tw::ResetProgramState();
  }
}
