// SPDX-License-Identifier: MIT
#include "hosts/common/run_history.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "hosts/common/xor_delta.h"
#include "platform/services.h"

namespace tw::hosts {

namespace {

// A boundary's record: the two byte counts, little-endian, then the bytes.
constexpr std::size_t kRecordHeaderBytes = 4;
constexpr std::size_t kMostBytesOfADevice = 0xFFFF;

std::unique_ptr<uint8_t[]> Reserve(std::size_t bytes) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

std::size_t Count(const uint8_t* at) {
  return at[0] | std::size_t{at[1]} << 8;
}

}  // namespace

RunHistory::RunHistory(SystemCheckpoints system, HistoryLimits limits)
    : system_(system), limits_(limits) {
  const std::size_t size = system.bytes;
  if (size == 0 || system.save == nullptr || system.restore == nullptr ||
      system.run_frame == nullptr || limits.checkpoint_interval == 0 ||
      limits.most_checkpoints < 2) {
    return;
  }
  const std::size_t fixed =
      4 * size + MostXorDeltaBytes(size) + limits.most_checkpoints * sizeof(Entry);
  // The log must hold at least one difference beside the newest checkpoint's
  // boundaries, or nothing could ever be dropped to make room.
  if (limits.budget_bytes <= fixed || limits.budget_bytes - fixed <= 2 * MostXorDeltaBytes(size)) {
    return;
  }
  const std::size_t log_capacity = limits.budget_bytes - fixed;
  base_ = Reserve(size);
  newest_ = Reserve(size);
  work_ = Reserve(size);
  encoded_ = Reserve(MostXorDeltaBytes(size));
  zeros_ = Reserve(size);
  index_.reset(new (std::nothrow) Entry[limits.most_checkpoints]);
  log_ = Reserve(log_capacity);
  if (!base_ || !newest_ || !work_ || !encoded_ || !zeros_ || !index_ || !log_) return;
  std::memset(zeros_.get(), 0, size);
  log_capacity_ = log_capacity;
  reserved_ = limits.budget_bytes;
  Clear();
}

RunHistory::~RunHistory() = default;

void RunHistory::Clear() {
  first_ = 0;
  count_ = 0;
  head_ = 0;
  tail_ = 0;
  wrap_end_ = log_capacity_;
  wrapped_ = false;
  end_ = 0;
  position_ = 0;
  cursor_ = 0;
  awaiting_keep_ = false;
  work_valid_ = false;
  interval_ = limits_.checkpoint_interval;
}

uint32_t RunHistory::oldest() const {
  return count_ > 0 ? At(0).boundary : 0;
}

std::size_t RunHistory::log_bytes_used() const {
  return wrapped_ ? wrap_end_ - head_ + tail_ : tail_ - head_;
}

void RunHistory::AtBoundary(uint32_t boundary) {
  if (!enabled()) return;
  if (count_ == 0 || boundary != position_) {
    Start(boundary);
    return;
  }
  if (position_ < end_) DropFuture();
  awaiting_keep_ = true;
  if (boundary - At(count_ - 1).boundary >= interval_) TakeCheckpoint();
}

void RunHistory::Start(uint32_t boundary) {
  Clear();
  system_.save(work_.get());
  std::memcpy(base_.get(), work_.get(), system_.bytes);
  std::memcpy(newest_.get(), work_.get(), system_.bytes);
  At(0) = {boundary, 0, 0, false};
  count_ = 1;
  taken_ = 1;
  end_ = position_ = boundary;
  work_valid_ = true;
  work_boundary_ = boundary;
  awaiting_keep_ = true;
}

void RunHistory::TakeCheckpoint() {
  system_.save(work_.get());
  work_valid_ = false;
  const bool whole = limits_.whole_every > 0 && taken_ % limits_.whole_every == 0;
  ++taken_;
  const std::size_t bytes = EncodeXorDelta(work_.get(), whole ? zeros_.get() : newest_.get(),
                                           system_.bytes, encoded_.get());
  if (count_ == limits_.most_checkpoints) DropOldest();
  std::size_t offset = 0;
  if (!Append(encoded_.get(), bytes, offset)) {
    // Not even beside the newest checkpoint: this one starts the history again.
    const uint32_t boundary = position_;
    Start(boundary);
    return;
  }
  At(count_++) = {position_, offset, bytes, whole};
  if (!whole) {
    const uint32_t longest = std::max(limits_.checkpoint_interval, limits_.quiet_interval);
    interval_ = bytes < system_.bytes / 64
                    ? std::min(longest, interval_ <= longest / 2 ? 2 * interval_ : longest)
                    : limits_.checkpoint_interval;
  }
  std::swap(newest_, work_);
  work_valid_ = true;
  work_boundary_ = At(count_ - 2).boundary;
}

void RunHistory::Keep(std::span<const uint8_t> keys, std::span<const uint8_t> mouse) {
  if (!awaiting_keep_) return;
  awaiting_keep_ = false;
  if (!keys.empty() || !mouse.empty()) interval_ = limits_.checkpoint_interval;
  if (keys.size() > kMostBytesOfADevice || mouse.size() > kMostBytesOfADevice) {
    Clear();  // a boundary no record can hold: the history starts again
    return;
  }
  const std::size_t size = kRecordHeaderBytes + keys.size() + mouse.size();
  std::size_t offset = 0;
  if (!MakeRoom(size, offset)) {
    Clear();
    return;
  }
  uint8_t* out = log_.get() + offset;
  out[0] = static_cast<uint8_t>(keys.size() & 0xFF);
  out[1] = static_cast<uint8_t>(keys.size() >> 8);
  out[2] = static_cast<uint8_t>(mouse.size() & 0xFF);
  out[3] = static_cast<uint8_t>(mouse.size() >> 8);
  if (!keys.empty()) std::memcpy(out + kRecordHeaderBytes, keys.data(), keys.size());
  if (!mouse.empty()) {
    std::memcpy(out + kRecordHeaderBytes + keys.size(), mouse.data(), mouse.size());
  }
  tail_ = offset + size;
  ++end_;
  ++position_;
}

bool RunHistory::Append(const uint8_t* bytes, std::size_t size, std::size_t& offset) {
  if (!MakeRoom(size, offset)) return false;
  if (size > 0) std::memcpy(log_.get() + offset, bytes, size);
  tail_ = offset + size;
  return true;
}

bool RunHistory::MakeRoom(std::size_t size, std::size_t& offset) {
  if (size >= log_capacity_) return false;
  for (;;) {
    if (!wrapped_) {
      if (tail_ + size <= log_capacity_) {
        offset = tail_;
        return true;
      }
      if (size < head_) {
        wrap_end_ = tail_;
        wrapped_ = true;
        tail_ = 0;
        offset = 0;
        return true;
      }
    } else if (tail_ + size < head_) {
      offset = tail_;
      return true;
    }
    if (count_ < 2) return false;
    DropOldest();
  }
}

void RunHistory::DropOldest() {
  const Entry next = At(1);
  Apply(1, base_.get());
  if (wrapped_ && next.delta_offset < head_) {
    wrapped_ = false;
    wrap_end_ = log_capacity_;
  }
  head_ = next.delta_offset;
  if (work_valid_ && work_boundary_ == At(0).boundary) work_valid_ = false;
  first_ = (first_ + 1) % limits_.most_checkpoints;
  --count_;
}

std::size_t RunHistory::Wrapped(std::size_t offset) const {
  return wrapped_ && offset == wrap_end_ ? 0 : offset;
}

std::size_t RunHistory::RecordsStart(std::size_t k) const {
  return Wrapped(At(k).delta_offset + At(k).delta_bytes);
}

std::size_t RunHistory::EntryAtOrBefore(uint32_t boundary) const {
  std::size_t low = 0;  // At(low).boundary <= boundary
  std::size_t high = count_;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (At(middle).boundary <= boundary) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

void RunHistory::Apply(std::size_t k, uint8_t* state) const {
  const Entry& entry = At(k);
  if (entry.whole) std::memset(state, 0, system_.bytes);
  ApplyXorDelta(log_.get() + entry.delta_offset, entry.delta_bytes, state, system_.bytes);
}

// The bytes of differences that turn checkpoint a into b (a < b) or back;
// none do across a whole one.
std::size_t RunHistory::Between(std::size_t a, std::size_t b) const {
  std::size_t bytes = 0;
  for (std::size_t j = a + 1; j <= b; ++j) {
    if (At(j).whole) return std::numeric_limits<std::size_t>::max();
    bytes += At(j).delta_bytes;
  }
  return bytes;
}

const uint8_t* RunHistory::Rebuild(std::size_t k) {
  if (k == 0) return base_.get();
  if (k == count_ - 1) return newest_.get();
  if (work_valid_ && work_boundary_ == At(k).boundary) return work_.get();
  RebuildInto(k, work_.get(), true);
  work_valid_ = true;
  work_boundary_ = At(k).boundary;
  return work_.get();
}

// Starts from the whole checkpoint with the fewest bytes of differences
// between it and k: the nearest kept whole at or before k (the oldest is),
// the newest, or the one work_ holds (so going back step by step applies
// one difference a step).
void RunHistory::RebuildInto(std::size_t k, uint8_t* out, bool from_newest) {
  std::size_t from = k;
  while (from > 0 && !At(from).whole) --from;
  std::size_t cost = (from == 0 ? 0 : At(from).delta_bytes) + Between(from, k);
  const uint8_t* start = nullptr;  // a whole checkpoint in memory, or the record at `from`
  if (from == 0) start = base_.get();
  if (from_newest) {
    if (const std::size_t backward = Between(k, count_ - 1); backward < cost) {
      from = count_ - 1;
      cost = backward;
      start = newest_.get();
    }
  }
  if (work_valid_) {
    const std::size_t w = EntryAtOrBefore(work_boundary_);
    if (At(w).boundary == work_boundary_ && (w < k ? Between(w, k) : Between(k, w)) < cost) {
      from = w;
      start = work_.get();
    }
  }
  if (start == nullptr) {
    Apply(from, out);
  } else if (start != out) {
    std::memcpy(out, start, system_.bytes);
  }
  for (std::size_t j = from + 1; j <= k; ++j) Apply(j, out);
  for (std::size_t j = from; j > k; --j) Apply(j, out);
}

bool RunHistory::GoTo(uint32_t boundary) {
  if (count_ == 0 || boundary < oldest() || boundary > end_) return false;
  if (boundary == position_) return true;
  const std::size_t k = EntryAtOrBefore(boundary);
  const uint32_t from = At(k).boundary;
  // Forward from where the system stands is never more frames than from
  // the checkpoint, and needs no restore.
  if (boundary > position_ && position_ >= from) return RunKeptFrames(boundary);
  if (!system_.restore(Rebuild(k))) {
    Clear();
    return false;
  }
  position_ = from;
  cursor_entry_ = k;
  cursor_ = RecordsStart(k);
  awaiting_keep_ = false;
  return RunKeptFrames(boundary);
}

bool RunHistory::RunKeptFrames(uint32_t boundary) {
  while (position_ < boundary) {
    RaiseInterrupts(NextKept());
    if (!system_.run_frame()) return false;
  }
  return true;
}

void RunHistory::RaiseInterrupts(const KeptBytes& bytes) {
  for (const uint8_t byte : bytes.keys) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
  for (const uint8_t byte : bytes.mouse) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
}

RunHistory::KeptBytes RunHistory::NextKept() {
  const uint8_t* record = log_.get() + cursor_;
  const std::size_t keys = Count(record);
  const std::size_t mouse = Count(record + 2);
  const uint8_t* bytes = record + kRecordHeaderBytes;
  cursor_ = Wrapped(cursor_ + kRecordHeaderBytes + keys + mouse);
  ++position_;
  // The next checkpoint's difference lies between its boundary's record and
  // the one before.
  if (cursor_entry_ + 1 < count_ && At(cursor_entry_ + 1).boundary == position_) {
    cursor_ = RecordsStart(++cursor_entry_);
  }
  return {{bytes, keys}, {bytes + keys, mouse}};
}

bool RunHistory::DeliverKept(const Delivery& deliver) {
  if (count_ == 0 || position_ >= end_) return false;
  awaiting_keep_ = false;
  const KeptBytes bytes = NextKept();
  if (deliver) {
    deliver(bytes.keys, bytes.mouse);
  } else {
    RaiseInterrupts(bytes);
  }
  return true;
}

void RunHistory::DropFuture() {
  if (count_ == 0 || position_ >= end_) return;
  // The newest steps back by each dropped difference; past a whole one it
  // is rebuilt.
  bool stepped_back = true;
  while (count_ > 1 && At(count_ - 1).boundary > position_) {
    if (At(count_ - 1).whole) stepped_back = false;
    if (stepped_back) Apply(count_ - 1, newest_.get());
    --count_;
  }
  if (work_valid_ && work_boundary_ > position_) work_valid_ = false;
  if (!stepped_back) RebuildInto(count_ - 1, newest_.get(), false);
  if (wrapped_ && cursor_ >= head_) {
    wrapped_ = false;
    wrap_end_ = log_capacity_;
  }
  tail_ = cursor_;
  end_ = position_;
  interval_ = limits_.checkpoint_interval;  // a branch starts busy
}

}  // namespace tw::hosts
