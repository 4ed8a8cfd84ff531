// The host settings: environment variables that choose how the virtual PC
// is built (display adapter and rows, EMS size, printer, drive C:). A bad
// value stops the program before it starts with one line naming the
// setting and the values it takes, and exit code 2.
#pragma once

#include <string>
#include <vector>

#include "pc/machine/machine.h"

namespace pc::host {

constexpr int kBadSettingExitCode = 2;

// Reads the settings from environment ("NAME=value" strings) into config,
// which keeps its values for the settings not given. False with the one
// line of the message (no line end) in errorLine for a bad value.
bool ReadHostSettings(const std::vector<std::string>& environment, MachineConfig* config,
                      std::string* errorLine);

// The process's own environment as "NAME=value" strings.
std::vector<std::string> HostEnvironment();

// Reads the settings from the process environment and fills in the rest
// of the machine's host side (environment, working directory); on a bad
// value writes the line to standard error and answers false: the caller
// ends with kBadSettingExitCode.
bool LoadHostSettings(MachineConfig* config);

}  // namespace pc::host
