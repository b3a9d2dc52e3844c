#include "hosts/scripted/scripted_host.h"

#include <cstring>
#include <utility>

#include "hosts/common/quit_key.h"
#include "hosts/common/shown_text.h"
#include "hosts/pictures/png_writer.h"
#include "platform/services.h"

namespace tw::hosts {

ScriptedHost::ScriptedHost(ReplayScript script, DumpWriter write_dump)
    : script_(std::move(script)), write_dump_(std::move(write_dump)) {}

int ScriptedHost::ReadLine(std::string& line) {
  // Once the typed lines are used up, a read meets end of input.
  line = next_line_ < script_.typed_lines.size() ? script_.typed_lines[next_line_++] : "";
  return 0;
}

void ScriptedHost::FrameBoundary() {
  ++boundary_;
  while (next_action_ < script_.actions.size() &&
         script_.actions[next_action_].boundary == boundary_) {
    Carry(script_.actions[next_action_++]);
  }
  // The script's end ends the run, at every boundary until it has ended.
  if (next_action_ == script_.actions.size()) RaiseQuitKey();
}

void ScriptedHost::Carry(const ScriptAction& action) {
  switch (action.kind) {
    case ScriptAction::Kind::kKey:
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
  }
}

int ScriptedHost::FirstUnusedLine() const {
  return next_action_ < script_.actions.size() ? script_.actions[next_action_].line_number : 0;
}

}  // namespace tw::hosts
