// SPDX-License-Identifier: MIT
// What every entry point wires the same way: the view a host has of the
// system, the import settings of the program, a run on a host, and the line
// a program says when it cannot open its window. The entry points (src/*.cpp,
// tools/) use these; they may include anything, the hosts never do.
#pragma once

#include <string>
#include <vector>

#include "hosts/common/system_view.h"
#include "hosts/pictures/picture_import.h"
#include "platform/host.h"

namespace tw::entry {

// The title, the cursor, the scene without particles and the count and mode
// flags, from the system.
hosts::SystemView ViewOfSystem();

// As trickleworks-scene import and the page choose: picture colours leave
// the program's own drawing colours their usual entries where they can, and
// the entries they do not take keep the built-in palette. Building that
// palette touches the program's state, which is put back to its start.
hosts::ImportChoices ImportChoicesOfTheProgram();

// The command line as the platform hands it to the program: the first
// argument at most 255 characters, as DOS gave it.
std::vector<std::string> ProgramArguments(std::vector<std::string> host_arguments);

// Runs the program on the host and returns its exit status; the host is
// active only during the run.
int RunOnHost(platform::Host& host, const std::vector<std::string>& args);

// One line on standard error when no window can be had, with advice for
// the user; returns the status for it.
int NoWindow(const char* program, const char* reason, const char* advice);

// One line on standard error when a host's memory ran out mid-run (the
// system's own shortage has its status 203); returns the status for it.
// Writes without allocating.
int OutOfMemory(const char* program);

}  // namespace tw::entry
