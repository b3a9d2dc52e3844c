// SPDX-License-Identifier: MIT
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/services.h"

namespace tw::fuzz {

namespace {

// Empty until ScratchFolder has made the folder, so it also tells whether there is anything to
// remove.
std::string folder;

void RemoveScratchFolder() {
  // The overload taking an error code reports a failed removal there instead of throwing, since an
  // exception leaving an exit handler would terminate the process.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace

const std::string& ScratchFolder() {
  if (folder.empty()) {
    // Memory-backed when the machine has it and no folder was asked for:
    // targets write and rename files on every input.
    // A /dev/shm that cannot be written falls back to the usual folder.
    std::error_code ignored;
    const bool in_memory =
        std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ignored);
    std::string pattern = "/dev/shm/trickleworks-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable buffer, and the second attempt
    // starts from a new pattern.
    if (!in_memory || mkdtemp(pattern.data()) == nullptr) {
      pattern = std::filesystem::temp_directory_path() / "trickleworks-fuzz-XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) Broken("cannot make a scratch folder");
    }
    folder = pattern;
    // Reached once per process, as later calls find the name set.
    std::atexit(RemoveScratchFolder);
  }
  return folder;
}

std::string WriteScratchFile(std::string_view name, const uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/" + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Broken("cannot write " + path);
  return path;
}

std::string OfferFile(std::string_view name, const uint8_t* data, std::size_t size) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += data[i];
  // Bytes 3 and 5 sum to 8 and take the real file, as does an empty input with sum 0; 3 and 6 give
  // 9 and are served from memory under the bare name. Unsigned wrap-around leaves the remainder by
  // 8 unchanged.
  if (sum % 8 == 0) return WriteScratchFile(name, data, size);
  platform::ProvideFiles({{std::string(name), std::vector<uint8_t>(data, data + size)}});
  return std::string(name);
}

void WithdrawFiles() {
  platform::ProvideFiles({});
}

void SilenceStandardOutput() {
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The copy dup2 makes does not inherit O_CLOEXEC, so standard output stays open across an exec.
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) Broken("cannot silence standard output");
  close(null_fd);
}

void WriteCounts(std::string_view target, const std::string& numbers) {
  const char* folder_name = std::getenv("TRICKLEWORKS_FUZZ_COUNTS");
  if (folder_name == nullptr || *folder_name == '\0') return;
  const std::string path =
      std::string(folder_name) + "/" + std::string(target) + "." + std::to_string(getpid());
  std::ofstream out(path, std::ios::trunc);
  out << numbers << "\n";
}

void Broken(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace tw::fuzz
