// SPDX-License-Identifier: MIT
// The title a host shows, composed afresh at every boundary and passed on
// only when it changed; its room is kept, so no frame allocates.
#pragma once

#include <cstddef>
#include <string>

namespace tw::hosts {

class TitleCache {
 public:
  explicit TitleCache(std::size_t room) {
    title_.reserve(room);
    shown_.reserve(room);
  }

  // The title to compose, emptied.
  std::string& Compose() {
    title_.clear();
    return title_;
  }
  // Whether the composed title differs from the shown one; it is then the
  // shown one.
  bool Changed() {
    if (title_ == shown_) return false;
    shown_ = title_;
    return true;
  }
  const std::string& shown() const { return shown_; }
  // What is shown now, so the next title differing from it is passed on.
  void Shown(const std::string& title) { shown_ = title; }

 private:
  std::string title_;
  std::string shown_;
};

}  // namespace tw::hosts
