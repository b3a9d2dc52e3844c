// SPDX-License-Identifier: MIT
// "Open recording": a replay script played in the page, as the headless
// runner plays it: its argument and typed lines, its files found before the
// page's own, the key and pointer bytes at their boundaries, and Esc once
// every line is carried out (the page with a history stops there instead,
// to be taken over, unless the script's own Esc ends the run). Dumps and
// pictures are the runner's business: the page writes none, but a
// capture's line still lasts until its last picture's boundary, so the run
// ends where the runner's does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/delivered_bytes.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/web/played_input.h"

namespace tw::entry {

class PagePlayback final : public hosts::PlayedInput {
 public:
  explicit PagePlayback(hosts::ReplayScript script);
  ~PagePlayback() override;  // once begun, the script's files go with it
  // The run begins: the script's files are its files from now on.
  void Begin();
  PagePlayback(const PagePlayback&) = delete;
  PagePlayback& operator=(const PagePlayback&) = delete;

  // The script's argument, if it has one, as the page would give it.
  std::vector<std::string> CommandLine() const;
  std::string NextLine() override;
  bool HandOver(uint32_t boundary, hosts::DeliveredBytes& delivered) override;
  uint32_t LastBoundary() const override;
  bool EndsRun() const override;

 private:
  hosts::ReplayScript script_;
  std::size_t next_ = 0;
  std::size_t next_line_ = 0;
  uint64_t last_capture_ = 0;  // the boundary of the last picture any capture takes
  bool begun_ = false;
};

}  // namespace tw::entry
