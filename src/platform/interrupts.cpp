// SPDX-License-Identifier: MIT
#include <array>
#include <cstring>

#include "platform/machine_state.h"
#include "platform/services.h"

namespace tw::platform {
namespace {

void IgnoreByte(uint8_t /*byte*/) {}

struct PendingByte {
  Irq irq;
  uint8_t byte;
};

// Bytes raised while the system holds interrupts off wait here, as a byte
// waits in a device's latch. The loop holds them off for a few instructions
// only, so the queue never comes near full; a byte beyond it is lost, as an
// overrun would lose it.
constexpr std::size_t kPendingCapacity = kMostPendingBytes;
std::array<PendingByte, kPendingCapacity> pending{};
std::size_t pending_head = 0;
std::size_t pending_count = 0;

std::array<InterruptHandler, 2> vectors{IgnoreByte, IgnoreByte};
bool interrupts_enabled = true;

std::size_t Slot(Irq irq) {
  return irq == Irq::kKeyboard ? 0 : 1;
}

void DeliverPending() {
  while (interrupts_enabled && pending_count > 0) {
    const PendingByte next = pending[pending_head];
    pending_head = (pending_head + 1) % kPendingCapacity;
    --pending_count;
    interrupts_enabled = false;  // a handler runs to its end undisturbed
    vectors[Slot(next.irq)](next.byte);
    interrupts_enabled = true;
  }
}

}  // namespace

InterruptHandler GetVector(Irq irq) {
  return vectors[Slot(irq)];
}

void SetVector(Irq irq, InterruptHandler handler) {
  vectors[Slot(irq)] = handler != nullptr ? handler : IgnoreByte;
}

void DisableInterrupts() {
  interrupts_enabled = false;
}

void EnableInterrupts() {
  interrupts_enabled = true;
  DeliverPending();
}

void RaiseInterrupt(Irq irq, uint8_t byte) {
  if (pending_count < kPendingCapacity) {
    pending[(pending_head + pending_count) % kPendingCapacity] = {irq, byte};
    ++pending_count;
  }
  DeliverPending();
}

void ResetInterrupts() {
  vectors = {IgnoreByte, IgnoreByte};
  pending_head = 0;
  pending_count = 0;
  interrupts_enabled = true;
}

static_assert(sizeof vectors + 3 + 2 * kPendingCapacity == kInterruptStateBytes);
static_assert(kPendingCapacity < 65536, "the count is saved in two bytes");

void SaveInterruptState(uint8_t* out) {
  std::memcpy(out, vectors.data(), sizeof vectors);
  out += sizeof vectors;
  *out++ = interrupts_enabled ? 1 : 0;
  *out++ = static_cast<uint8_t>(pending_count & 0xFF);
  *out++ = static_cast<uint8_t>(pending_count >> 8 & 0xFF);
  for (std::size_t k = 0; k < kPendingCapacity; ++k) {
    const bool waiting = k < pending_count;
    const PendingByte& next = pending[(pending_head + k) % kPendingCapacity];
    *out++ = waiting ? static_cast<uint8_t>(Slot(next.irq)) : 0;
    *out++ = waiting ? next.byte : 0;
  }
}

void RestoreInterruptState(const uint8_t* in) {
  std::memcpy(vectors.data(), in, sizeof vectors);
  in += sizeof vectors;
  interrupts_enabled = *in++ != 0;
  const std::size_t count = in[0] | std::size_t{in[1]} << 8;
  in += 2;
  pending_head = 0;
  pending_count = count < kPendingCapacity ? count : kPendingCapacity;
  for (std::size_t k = 0; k < kPendingCapacity; ++k, in += 2) {
    pending[k] = {in[0] == 0 ? Irq::kKeyboard : Irq::kMouse, in[1]};
  }
}

void ResetMouseDriver() {
  // No resident driver exists here: the hosts hand the mouse bytes straight
  // to the installed handler, so there is nothing to reset.
}

}  // namespace tw::platform
