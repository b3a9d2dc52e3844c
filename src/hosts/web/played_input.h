// SPDX-License-Identifier: MIT
// Input that takes the page's place for a whole run, as an opened recording
// does: its console lines and, at each boundary, its key and mouse bytes.
// The web entry point plays replay scripts through it; the host knows only
// this.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/common/delivered_bytes.h"

namespace tw::hosts {

class PlayedInput {
 public:
  virtual ~PlayedInput() = default;

  // The next typed line; once none is left, end of input (an empty line).
  virtual std::string NextLine() = 0;
  // Delivers the bytes due at this boundary, in the order of their lines.
  // Returns true once every line has been carried out: Esc is due.
  virtual bool HandOver(uint32_t boundary, DeliveredBytes& delivered) = 0;
  // The boundary at which every line is carried out, known from the start.
  virtual uint32_t LastBoundary() const = 0;
  // Whether its own bytes end the run there (the last key byte at that
  // boundary is Esc's make code), as a run ended by Esc was recorded.
  virtual bool EndsRun() const = 0;
};

}  // namespace tw::hosts
