// SPDX-License-Identifier: MIT
// A recording the page opened, read as the runner reads a replay script: the
// script, or why it cannot be played (naming its line, as the runner does).
// Apart from the page's exported entry, so that it builds and is fuzzed
// natively.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "hosts/scripted/replay_script.h"

namespace tw::entry {

std::variant<hosts::ReplayScript, std::string> ReadPageRecording(std::string_view text);

}  // namespace tw::entry
