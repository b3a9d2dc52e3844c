// SPDX-License-Identifier: MIT
#include "hosts/scripted/scripted_host.h"

#include <cstring>
#include <utility>

#include "hosts/common/quit_key.h"
#include "hosts/common/shown_text.h"
#include "hosts/pictures/png_writer.h"
#include "platform/output_files.h"
#include "platform/services.h"

namespace tw::hosts {

namespace {

// Animated pictures are built in memory; this keeps the captures open at
// once (a long, busy one, or thousands of lines) from taking all of it.
constexpr std::size_t kCapturesMemory = std::size_t{1} << 30;

std::string OnLine(const ScriptAction& action) {
  return " (line " + std::to_string(action.line_number) + ")";
}

}  // namespace

ScriptedHost::ScriptedHost(ReplayScript script, DumpWriter write_dump)
    : script_(std::move(script)), write_dump_(std::move(write_dump)) {
  // The files are moved out, not copied, and the clear below leaves the moved-from list in a known
  // empty state.
  platform::ProvideFiles(std::move(script_.files));
  script_.files.clear();
}

ScriptedHost::~ScriptedHost() {
  // The files were provided for the whole process, not for this object, so they are taken back
  // here by providing an empty set.
  platform::ProvideFiles({});
}

int ScriptedHost::ReadLine(std::string& line) {
  // Once the typed lines are used up, a read meets end of input.
  line = next_line_ < script_.typed_lines.size() ? script_.typed_lines[next_line_++] : "";
  return 0;
}

void ScriptedHost::FrameBoundary() {
  // Counted before anything is matched, so the first boundary of a run is 1.
  ++boundary_;
  // Captures opened at earlier boundaries take their picture before this boundary's lines are
  // carried out. One opened by those lines is not in the list yet and takes its first picture in
  // Carry.
  TakePictures();
  // The match is exact, so the actions must stand in rising order of boundary: one whose boundary
  // has already passed would never match and would hold up every line after it.
  while (next_action_ < script_.actions.size() &&
         script_.actions[next_action_].boundary == boundary_) {
    Carry(script_.actions[next_action_++]);
  }
  // The script's end ends the run, at every boundary until it has ended; a
  // capture's line is carried out only once its last picture is taken.
  if (next_action_ == script_.actions.size() && captures_.empty()) RaiseQuitKey();
}

// Runs once per boundary and again for each capture opened there. A capture that already took its
// picture has moved next_boundary on by its step, so the second pass leaves it alone.
void ScriptedHost::TakePictures() {
  for (auto capture = captures_.begin(); capture != captures_.end();) {
    if (capture->next_boundary != boundary_) {
      ++capture;
      continue;
    }
    capture->writer.AddPicture({platform::FrameBuffer(), platform::kFrameBufferBytes},
                               {platform::PaletteRegisters(), platform::kPaletteRegisterBytes},
                               capture->pace.NextDelay());
    const std::size_t memory = capture->writer.memory();
    // Swaps this capture's old share of the total for its new one: with 100 held in all and this
    // one grown from 30 to 45, the total becomes 115.
    captures_memory_ = captures_memory_ - capture->memory + memory;
    capture->memory = memory;
    if (captures_memory_ > kCapturesMemory) {
      throw ReplayLineRefused(capture->action->line_number,
                              "the animated pictures open at once would hold more than 1 GiB "
                              "(this one is to be written to " +
                                  ShownText(capture->action->path) + ")");
    }
    // A capture of 3 pictures with step 2 opened at boundary 10 takes them at 10, 12 and 14, and
    // is written at 14.
    if (capture->writer.picture_count() < capture->action->pictures) {
      capture->next_boundary += capture->action->step;
      ++capture;
      continue;
    }
    // Written before it is erased: if the write throws, the capture is still in the list and
    // FirstUnusedLine still counts its line.
    WriteCapture(*capture);
    captures_memory_ -= capture->memory;
    capture = captures_.erase(capture);
  }
}

void ScriptedHost::WriteCapture(const Capture& capture) {
  const std::vector<uint8_t> file = capture.writer.Finish();
  // An encoder that returns no bytes leaves the file at the path untouched.
  if (file.empty()) return;
  if (const int error = platform::WriteWholeFile(capture.action->path, file); error != 0) {
    throw ReplayOutputError("cannot write the animated picture " + ShownText(capture.action->path) +
                            OnLine(*capture.action) + ": " + std::strerror(error));
  }
}

void ScriptedHost::FinishCaptures() {
  // Moved out first, so the host holds no captures even if a write throws; the ones after the
  // failed one are then dropped, and a second call writes nothing.
  std::vector<Capture> unfinished = std::move(captures_);
  captures_.clear();
  captures_memory_ = 0;
  for (const Capture& capture : unfinished) WriteCapture(capture);
}

void ScriptedHost::Carry(const ScriptAction& action) {
  switch (action.kind) {
    case ScriptAction::Kind::kKey:
      // One interrupt per byte, in script order, so a key of several bytes reaches the handler as
      // it would from a keyboard.
      for (const uint8_t byte : action.bytes)
        platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
      break;
    case ScriptAction::Kind::kMouse:
      for (const uint8_t byte : action.bytes) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
      break;
    case ScriptAction::Kind::kDump:
      if (const int error = write_dump_(action.path, boundary_); error != 0) {
        throw ReplayOutputError("cannot write the dump " + ShownText(action.path) + " (line " +
                                std::to_string(action.line_number) + "): " + std::strerror(error));
      }
      break;
    case ScriptAction::Kind::kPng:
      if (const std::string error =
              WriteDisplayPng(action.path, platform::FrameBuffer(), platform::PaletteRegisters());
          !error.empty()) {
        throw ReplayOutputError("cannot write the picture " + ShownText(action.path) + " (line " +
                                std::to_string(action.line_number) + "): " + error);
      }
      break;
    case ScriptAction::Kind::kGif: {
      Capture& capture = captures_.emplace_back();
      // Points into script_.actions, which must not grow or shrink while a capture is open.
      capture.action = &action;
      capture.pace = GifPace(action.step);
      capture.next_boundary = boundary_;
      // FrameBoundary has already made its pass, so the first picture is taken here. A capture of
      // one picture is finished and erased in this call, so the reference above must not be used
      // after it.
      TakePictures();
      break;
    }
  }
}

int ScriptedHost::FirstUnusedLine() const {
  int line = next_action_ < script_.actions.size() ? script_.actions[next_action_].line_number : 0;
  for (const Capture& capture : captures_) {
    if (line == 0 || capture.action->line_number < line) line = capture.action->line_number;
  }
  return line;
}

}  // namespace tw::hosts
