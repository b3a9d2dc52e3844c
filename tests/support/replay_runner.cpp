// SPDX-License-Identifier: MIT
#include "support/replay_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tw::testing {

namespace {

// A child that hangs is ended by SIGALRM well before the test's own timeout.
constexpr unsigned kChildSeconds = 90;

// Runs between fork and exec, so failure ends the child with _exit: exit would flush stdio buffers
// copied from the parent and run its exit handlers. The parent sees status 127.
void RedirectOrDie(const std::string& file, int target, int flags) {
  const int fd = open(file.c_str(), flags, 0644);
  if (fd < 0 || dup2(fd, target) < 0) _exit(127);
  close(fd);
}

// In the child, before exec.
void ApplyOptions(const RunOptions& options) {
  // Applied in order, so for a repeated name the last entry wins: Set then Unset leaves the
  // variable absent.
  for (const auto& [name, value] : options.environment) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  if (options.file_size_limit > 0) {
    // The write past the limit fails with EFBIG instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are equal, so an unprivileged program cannot raise it again. The ignored
    // SIGXFSZ stays ignored across exec.
    const rlim_t limit = static_cast<rlim_t>(options.file_size_limit);
    const rlimit size{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(127);
  }
  if (options.memory_limit > 0) {
    const rlim_t limit = static_cast<rlim_t>(options.memory_limit);
    const rlimit memory{limit, limit};
    if (setrlimit(RLIMIT_AS, &memory) != 0) _exit(127);
  }
  // A pending alarm survives exec. Unless the program handles SIGALRM, it is killed by it and the
  // result keeps status -1.
  alarm(kChildSeconds);
}

}  // namespace

ReplayDir::ReplayDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "trickleworks-test-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ReplayDir::~ReplayDir() {
  // The error_code overload reports failure without a filesystem exception, which must not leave a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReplayDir::PathOf(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void ReplayDir::WriteFile(std::string_view name, std::string_view bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReplayDir::ReadFile(std::string_view name) const {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(PathOf(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReplayResult ReplayDir::Run(std::string_view script, const RunOptions& options) const {
  WriteFile("script.txt", script);
  return RunReplay({"script.txt"}, options);
}

ReplayResult ReplayDir::RunReplay(const std::vector<std::string>& args,
                                  const RunOptions& options) const {
  return RunBinary(TRICKLEWORKS_REPLAY_PATH, args, "/dev/null", options);
}

ReplayResult ReplayDir::RunProgram(const std::vector<std::string>& args,
                                   std::string_view console_input,
                                   const RunOptions& options) const {
  // Input comes from a file, so the program meets end of file after the last byte instead of
  // waiting for more.
  WriteFile(".stdin", console_input);
  return RunBinary(TRICKLEWORKS_PATH, args, PathOf(".stdin"), options);
}

ReplayResult ReplayDir::RunTool(const char* binary, const std::vector<std::string>& args) const {
  return RunBinary(binary, args, "/dev/null", RunOptions{});
}

ReplayResult ReplayDir::RunBinary(const char* binary, const std::vector<std::string>& args,
                                  const std::string& stdin_path, const RunOptions& options) const {
  const std::string out_file =
      options.stdout_path.empty() ? PathOf(".stdout") : options.stdout_path;
  const std::string err_file = PathOf(".stderr");
  std::vector<char*> argv{const_cast<char*>(binary)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Without this, a run whose output goes to stdout_path would return the capture of an earlier
  // run; now its `out` is empty.
  std::filesystem::remove(PathOf(".stdout"));
  const pid_t child = fork();
  if (child == 0) {
    // Comes before the redirections, so a relative stdout_path is resolved in the scratch
    // directory.
    if (chdir(path_.c_str()) != 0) _exit(127);
    RedirectOrDie(stdin_path, STDIN_FILENO, O_RDONLY);
    RedirectOrDie(out_file, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectOrDie(err_file, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    // Last before exec, so the memory limit cannot hinder the set-up steps above.
    ApplyOptions(options);
    execv(binary, argv.data());
    _exit(127);
  }
  ReplayResult result;
  int wait_status = 0;
  // A failed fork or a death by signal leaves status at -1; whatever output was captured is still
  // read below.
  if (child > 0 && waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  }
  result.out = ReadFile(".stdout");
  result.err = ReadFile(".stderr");
  return result;
}

Dump::Dump(std::string bytes) : bytes_(std::move(bytes)) {}

bool Dump::valid() const {
  // The size is compared first, so a short dump gives false before its header is looked at.
  return bytes_.size() == dump::kDumpBytes &&
         bytes_.compare(dump::kHeader.offset, dump::kHeader.size, dump::kHeaderBytes) == 0;
}

uint32_t Dump::boundary() const {
  return Unsigned32(dump::kBoundary);
}

int32_t Dump::value(std::string_view name) const {
  const std::optional<std::size_t> index = dump::ValueIndex(name);
  if (!index) throw std::invalid_argument("no dump value named " + std::string(name));
  return static_cast<int32_t>(Unsigned32(dump::ValueField(*index)));
}

// Only the flat index is checked, against the field and the bytes present: scene(320, 0) does not
// throw but reads pixel (0, 1).
uint8_t Dump::Byte(const dump::Field& field, int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= field.size ||
      field.offset + static_cast<std::size_t>(index) >= bytes_.size()) {
    throw std::out_of_range("byte " + std::to_string(index) + " of the dump's " +
                            std::string(field.name));
  }
  return static_cast<uint8_t>(bytes_[field.offset + static_cast<std::size_t>(index)]);
}

// The index counts words, low byte first: index 3 reads bytes 6 and 7, and FE FF gives 0xFFFE,
// which is -2.
int16_t Dump::Word(const dump::Field& field, int index) const {
  return static_cast<int16_t>(
      static_cast<uint16_t>(Byte(field, 2 * index) | (Byte(field, 2 * index + 1) << 8)));
}

uint32_t Dump::Unsigned32(const dump::Field& field) const {
  uint32_t value = 0;
  // From the highest byte down, as the lowest is stored first: 78 56 34 12 builds 0x12, 0x1234,
  // 0x123456, 0x12345678.
  for (int i = 3; i >= 0; --i) value = (value << 8) | Byte(field, i);
  return value;
}

}  // namespace tw::testing
