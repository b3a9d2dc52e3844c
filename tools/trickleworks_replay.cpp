// trickleworks-replay SCRIPT: runs the whole program headless from a replay
// script, writing the console output to standard output and dumps and
// pictures where the script asks, and exits with the program's own status.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/replay_script.h"
#include "platform/scripted_host.h"
#include "shell/program.h"
#include "shell/state_dump.h"

namespace {

// Statuses the program itself never uses (its own are 0, 1, 100, 203 and
// the host's errno values, all below 200 but 203).
constexpr int kBadScriptStatus = 250;
constexpr int kOutputFailedStatus = 251;

int Usage() {
  std::fprintf(stderr, "usage: trickleworks-replay SCRIPT\n");
  return kBadScriptStatus;
}

bool ReadWholeFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Replay(const char* script_path, tw::platform::ReplayScript script) {
  std::vector<std::string> args;
  if (script.argument) args.push_back(*script.argument);
  tw::platform::ScriptedHost host(std::move(script), tw::WriteStateDump);
  tw::platform::SetActiveHost(&host);
  int status = 0;
  try {
    status = tw::RunProgram(args);
  } catch (const tw::platform::ReplayOutputError& error) {
    std::fprintf(stderr, "trickleworks-replay: %s\n", error.what());
    return kOutputFailedStatus;
  }
  if (const int unused = host.FirstUnusedLine(); unused != 0) {
    std::fprintf(stderr, "trickleworks-replay: %s: the run ended before line %d was carried out\n",
                 script_path, unused);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Usage();
  std::string text;
  if (!ReadWholeFile(argv[1], text)) {
    std::fprintf(stderr, "trickleworks-replay: cannot read %s: %s\n", argv[1],
                 std::strerror(errno));
    return kBadScriptStatus;
  }
  auto parsed = tw::platform::ParseReplayScript(text);
  if (auto* error = std::get_if<tw::platform::ScriptError>(&parsed)) {
    std::fprintf(stderr, "trickleworks-replay: %s:%d: %s\n", argv[1], error->line_number,
                 error->message.c_str());
    return kBadScriptStatus;
  }
  return Replay(argv[1], std::move(std::get<tw::platform::ReplayScript>(parsed)));
}
