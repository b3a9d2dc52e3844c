// SPDX-License-Identifier: MIT
// The run's history: the bytes delivered at every boundary and, at
// intervals, a checkpoint of the whole system, in a fixed budget, so that
// any boundary still held can be brought back exactly, and the run can go
// on from there along the same bytes or along new ones.
//
// A checkpoint is kept as its difference from the one before (xor_delta),
// and every few as itself, coded the same way against zeros; the oldest and
// the newest are also held whole in memory, so a checkpoint is rebuilt from
// whichever whole one has the fewest bytes of differences between. Going back to
// boundary F restores the nearest checkpoint at or before F and runs the
// kept bytes up to F, unpaced and without presenting. When the budget is
// full the oldest checkpoint goes, with the boundaries up to the next one.
//
// Everything is reserved when the history is made, so keeping it during the
// run allocates nothing; the budget counts all of it. The memory of the log
// is only touched as it fills.
//
// The host's part, at each boundary F of its own numbering, while the
// system stands at F with nothing of F delivered yet:
//   live:          AtBoundary(F), deliver the bytes, Keep(keys, mouse)
//   along the kept future (position() < newest()): DeliverKept()
//   to show another moment, from inside the boundary: GoTo(G); the host's
//   next boundary is then position().
// Living a boundary before newest() (AtBoundary there) starts a new branch:
// the kept future from it on is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace tw::hosts {

// What the history asks of the system; the entry point wires it, as hosts
// see the system only through what they are handed.
struct SystemCheckpoints {
  std::size_t bytes = 0;  // of one checkpoint, the same for the whole process
  void (*save)(uint8_t* out) = nullptr;
  // False, and nothing changed, when the bytes are no checkpoint of this run.
  bool (*restore)(const uint8_t* in) = nullptr;
  // The frame after a boundary whose bytes went in; false when it ended the run.
  bool (*run_frame)() = nullptr;
  // Whether the system has the key of this make code down (a host releases
  // at a branch what the restored moment holds and the person no longer
  // does); may be null.
  bool (*key_down)(uint8_t make) = nullptr;
};

struct HistoryLimits {
  std::size_t budget_bytes = std::size_t{64} << 20;
  // Boundaries from one checkpoint to the next: going back re-runs fewer
  // frames than this, under 20 ms at 10001 particles in the slowest mode
  // natively, while taking a checkpoint spread over them costs a few
  // percent of a moving run's frames.
  uint32_t checkpoint_interval = 200;
  // While the run is quiet (a checkpoint differs from the one before by
  // under 1/64 of its bytes and nothing was delivered), the interval
  // doubles up to this: frames that change so little are the cheapest, so
  // going back over more of them stays quick, and at rest a checkpoint every
  // 200 boundaries would cost more than the frames. Any delivered byte or
  // a busier checkpoint brings back checkpoint_interval.
  uint32_t quiet_interval = 3200;
  std::size_t most_checkpoints = 8192;
  // Every so many checkpoints one is kept whole (its zero runs collapsed)
  // instead of as a difference, so a rebuild applies fewer differences than
  // this however long the history; 0: none.
  std::size_t whole_every = 32;
};

class RunHistory {
 public:
  // A budget too small for the checkpoints it must hold whole, or an
  // interval of 0, leaves the history off: it keeps nothing.
  RunHistory(SystemCheckpoints system, HistoryLimits limits = {});
  ~RunHistory();
  RunHistory(const RunHistory&) = delete;
  RunHistory& operator=(const RunHistory&) = delete;

  // The system stands at `boundary`, the host's next, before its bytes:
  // takes a checkpoint when one is due. A boundary other than position()
  // (the first one, or a host that lost count) starts the history again
  // there; position() before newest() drops the kept future from there on,
  // so the bytes the host delivers now start a new branch.
  void AtBoundary(uint32_t boundary);
  // What that boundary delivered to the keyboard and the mouse handler.
  void Keep(std::span<const uint8_t> keys, std::span<const uint8_t> mouse);

  // Brings the system to `boundary` (oldest() to newest()), before its
  // bytes, by a restore and the kept frames after it, or forward from where
  // it stands when that is fewer frames. False when the boundary is not
  // held, or the system refused (the history then starts again at the host's
  // next boundary), or a kept frame ended the run (it cannot, having been
  // followed by others the first time).
  bool GoTo(uint32_t boundary);
  // Delivers the kept bytes of position() and moves on by one: the host then
  // lets the loop run that frame, at its pace. False at newest(). Given a
  // delivery, hands the bytes to it instead, so that a host delivers them
  // as it delivers its own (and its recording gets them again); the spans
  // last until the history is changed.
  using Delivery =
      std::function<void(std::span<const uint8_t> keys, std::span<const uint8_t> mouse)>;
  bool DeliverKept(const Delivery& deliver = {});
  // The kept future from position() on is dropped: the next boundary lived
  // there is a new branch.
  void DropFuture();
  // Forgets everything (a new run).
  void Clear();

  bool enabled() const { return log_capacity_ > 0; }
  bool empty() const { return count_ == 0; }
  uint32_t oldest() const;                  // the earliest boundary GoTo can bring back
  uint32_t newest() const { return end_; }  // the latest: its bytes are not kept yet
  uint32_t position() const { return position_; }
  std::size_t checkpoints() const { return count_; }
  // What the kept boundaries and checkpoint differences take now, and what
  // the whole history reserved (within the budget).
  std::size_t log_bytes_used() const;
  std::size_t reserved_bytes() const { return reserved_; }
  std::size_t log_capacity() const { return log_capacity_; }

 private:
  struct Entry {
    uint32_t boundary = 0;
    std::size_t delta_offset = 0;  // its difference from the one before, in the log
    std::size_t delta_bytes = 0;
    bool whole = false;  // the record is the checkpoint itself, against zeros
  };

  Entry& At(std::size_t k) { return index_[(first_ + k) % limits_.most_checkpoints]; }
  const Entry& At(std::size_t k) const { return index_[(first_ + k) % limits_.most_checkpoints]; }
  void Start(uint32_t boundary);
  void TakeCheckpoint();
  bool Append(const uint8_t* bytes, std::size_t size, std::size_t& offset);
  bool MakeRoom(std::size_t size, std::size_t& offset);
  void DropOldest();
  std::size_t Wrapped(std::size_t offset) const;
  std::size_t RecordsStart(std::size_t k) const;
  std::size_t EntryAtOrBefore(uint32_t boundary) const;
  const uint8_t* Rebuild(std::size_t k);
  void RebuildInto(std::size_t k, uint8_t* out, bool from_newest);
  std::size_t Between(std::size_t a, std::size_t b) const;
  void Apply(std::size_t k, uint8_t* state) const;
  bool RunKeptFrames(uint32_t boundary);
  struct KeptBytes {
    std::span<const uint8_t> keys;
    std::span<const uint8_t> mouse;
  };
  KeptBytes NextKept();  // position()'s, moving on past them
  static void RaiseInterrupts(const KeptBytes& bytes);

  SystemCheckpoints system_;
  HistoryLimits limits_;
  std::size_t reserved_ = 0;
  std::unique_ptr<uint8_t[]> base_;     // the oldest checkpoint, whole
  std::unique_ptr<uint8_t[]> newest_;   // the newest checkpoint, whole
  std::unique_ptr<uint8_t[]> work_;     // a checkpoint being taken or rebuilt
  std::unique_ptr<uint8_t[]> encoded_;  // a difference being made
  std::unique_ptr<uint8_t[]> zeros_;    // what a whole checkpoint is coded against
  std::unique_ptr<Entry[]> index_;
  std::unique_ptr<uint8_t[]> log_;
  std::size_t log_capacity_ = 0;

  // The log is a ring of records, each in one piece: a checkpoint's
  // difference, then the boundaries up to the next checkpoint, each as its
  // two byte counts and the bytes. A record that does not fit before the
  // ring's end goes to its start, and wrap_end_ marks where the data ended.
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  std::size_t wrap_end_ = 0;
  bool wrapped_ = false;

  std::size_t first_ = 0;  // the oldest checkpoint in index_
  std::size_t count_ = 0;
  std::size_t taken_ = 0;  // checkpoints taken since the start, for the whole ones
  uint32_t interval_ = 0;  // boundaries from the newest checkpoint to the next
  uint32_t end_ = 0;
  uint32_t position_ = 0;
  bool awaiting_keep_ = false;  // AtBoundary came, Keep is next
  // The record of position() when it is before end_, among the records after
  // checkpoint cursor_entry_.
  std::size_t cursor_ = 0;
  std::size_t cursor_entry_ = 0;
  // The checkpoint work_ holds whole, if any: scrubbing around one moment
  // rebuilds it once.
  bool work_valid_ = false;
  uint32_t work_boundary_ = 0;
};

}  // namespace tw::hosts
