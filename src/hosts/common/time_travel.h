// SPDX-License-Identifier: MIT
// Going back and forth through a run, as every live host offers it: the
// run's history with the host keys on top. Going back held (the window's
// F8) shows each earlier boundary in turn at a pace of its own, faster the
// longer it is held; going forward (F9) plays the kept future again at the
// host's pace; any input of the person's at an earlier moment starts a new
// branch there, and the old future is dropped. The host maps its keys, asks
// at each boundary what to do, and shows; the notices and the distance back
// are words it shows as they are.
//
// At each boundary, before any of its bytes are delivered:
//   Step step = travel.AtBoundary(boundary, person_acted, now);
//   kShow:  present the frame buffer, take the events, ask again (the system
//           stands at step.boundary, nothing delivered)
//   kKept:  DeliverKept(), then let the loop run the frame
//   kLive:  Live(step.boundary, recorder), deliver the releases it gives and
//           the person's bytes, then Keep(keys, mouse)
//
// A recording played takes the person's place at the newest boundary: kLive
// then means the recording's bytes. Between the kept moments it plays on
// along the kept bytes (kKept) unless paused, paused it stays (kShow), and
// the person's input branches nothing: TakeOver() does, from the moment
// shown, dropping the recording's future whether it was played or not.
// Its whole length is known from the start: put ahead of what was played,
// it runs the recording's bytes forward (kLive, which the host runs
// unpaced while running_ahead()) to that boundary. At its last boundary a
// recording whose own bytes do not end the run stops, paused, with
// nothing of that boundary delivered, until taken over: the person then
// plays on after the recording's last bytes.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "hosts/common/key_byte_queue.h"
#include "hosts/common/recording_hook.h"
#include "hosts/common/run_history.h"

namespace tw::hosts {

// The system's frames a second: the run's own clock, whatever the host's pace.
inline constexpr int kRunFramesPerSecond = 70;

class TimeTravel {
 public:
  using Clock = std::chrono::steady_clock;

  TimeTravel(SystemCheckpoints system, HistoryLimits limits = {});

  // A new run: nothing of the last one is kept.
  void Clear();

  // The host keys: going back while held; going forward from a press on.
  void Back(bool held, Clock::time_point now);
  void Forward(bool held);
  // A recording plays from now on (until Clear or TakeOver): see above.
  // Every line of it is carried out at boundary `last` (0: not known);
  // ends_run: its own bytes end the run there, so it does not stop there.
  void Replay(uint32_t last = 0, bool ends_run = true);
  bool replaying() const { return replaying_; }
  // Paused, a recording played keeps the moment shown still; played on, it
  // goes on from there. Nothing of it reaches the system.
  void Pause(bool paused) { paused_ = paused; }
  bool paused() const { return replaying_ && paused_; }
  // The person plays from the moment shown: the next AtBoundary lives it,
  // and Live starts a new branch there.
  void TakeOver();
  // The host lost the keyboard: nothing is held.
  void LetGo(Clock::time_point now) { Back(false, now); }
  // A timeline's slider, from inside the boundary the system stands at
  // (position()): brings it to `boundary`, held within oldest() to newest(),
  // to be shown there until the person acts or goes on; going back and forth
  // by the keys ends. The host's boundary is then position(). A recording
  // played goes on to its last boundary: beyond newest() the host is
  // brought to newest() and runs ahead from there (running_ahead()), then
  // pauses there or plays on as before. False when there is no history or
  // the history refused (it starts again there).
  bool GoTo(uint32_t boundary);
  // The recording's bytes run on unpaced, to the boundary it was put at.
  bool running_ahead() const { return ahead_ != 0; }
  // The last boundary the timeline reaches: the recording's last when one
  // plays (however far it was played), else the newest kept.
  uint32_t end() const;
  // A recording played stands at its last boundary, where it stops: taken
  // over there, its bytes of that boundary come before the person's.
  bool AtReplayEnd(uint32_t boundary) const {
    return stops_at_end_ && last_ != 0 && boundary >= last_;
  }

  enum class Turn { kShow, kKept, kLive };
  struct Step {
    Turn turn = Turn::kLive;
    uint32_t boundary = 0;  // where the system stands: the host's boundary now
  };
  // The system stands at `boundary`, the host's next, with nothing of it
  // delivered; person_acted: the host has key or pointer input of the
  // system's waiting. Going back, this brings the system to the moment to
  // show.
  Step AtBoundary(uint32_t boundary, bool person_acted, Clock::time_point now);

  // The boundary is lived: at an earlier moment a new branch starts there
  // (the recording is cut back to it, with a comment). Returns the break
  // codes of keys the restored moment has down that are no longer held
  // (held: the keys the host's queue holds), to deliver before the person's.
  std::span<const uint8_t> Live(uint32_t boundary, const KeyByteQueue& held,
                                RecordingHook* recorder);
  void Keep(std::span<const uint8_t> keys, std::span<const uint8_t> mouse) {
    history_.Keep(keys, mouse);
  }
  // The kept bytes of the boundary, through the handlers; the recording
  // already holds them.
  void DeliverKept() { history_.DeliverKept(); }

  // Boundaries between the moment shown and the newest: 0 when live.
  uint32_t frames_back() const;
  // Set when something happened worth a notice ("back 5.0 s", "new branch
  // from 01:23"); Notice() takes it.
  bool has_notice() const { return notice_pending_; }
  const std::string& TakeNotice() {
    notice_pending_ = false;
    return notice_;
  }

  const RunHistory& history() const { return history_; }

 private:
  uint32_t BackDistance(Clock::time_point now) const;
  void SayBack();
  bool HoldsReplay(uint32_t boundary);

  RunHistory history_;
  SystemCheckpoints system_;
  bool back_held_ = false;
  bool forward_ = false;
  Clock::time_point back_since_{};
  uint32_t back_from_ = 0;  // the position when going back began
  bool replaying_ = false;
  bool paused_ = false;
  bool taking_over_ = false;
  uint32_t last_ = 0;          // the recording's last boundary, 0: not known
  bool stops_at_end_ = false;  // its own bytes do not end the run there
  uint32_t ahead_ = 0;         // the boundary it runs ahead to, 0: none
  std::array<uint8_t, 128> releases_{};
  std::string notice_;
  bool notice_pending_ = false;
};

// U+2212 in UTF-8, which the built-in font draws.
inline constexpr const char* kMinusSign = "\xE2\x88\x92";
// "12.3 s": `frames` boundaries at the run's own rate; appended.
void AppendSeconds(std::string& text, uint32_t frames);
// "−12.3 s" (with U+2212, the minus sign): how far back `frames` boundaries
// are at the run's own rate; appended.
void AppendTimeBack(std::string& text, uint32_t frames);
// "01:23": the run's time at a boundary, minutes and seconds; appended.
void AppendRunTime(std::string& text, uint32_t boundary);

}  // namespace tw::hosts
