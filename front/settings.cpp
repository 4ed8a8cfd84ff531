// The host settings: BOOKVIEW_DISPLAY, BOOKVIEW_ROWS, BOOKVIEW_EMS_KB,
// BOOKVIEW_PRINTER and BOOKVIEW_DRIVE_C read from the environment into a
// machine configuration, each bad value answered with one line of message.

#include "front/settings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/visible_text.h"

// Turns NAME=value strings into fields of a MachineConfig, checking each value before it is
// stored. LoadHostSettings puts a copy of the process environment into the configuration, has
// ReadHostSettings parse that copy, and prints the message when a value is refused. The display is
// read before the rows, because the rows check looks at the adapter already in the configuration.
// The first bad value ends the reading, and settings stored before it stay in the configuration.
extern char** environ;

namespace pc::host {
namespace {

struct DisplayName {
  const char* name;
  Adapter adapter;
};

constexpr DisplayName kDisplays[] = {
    {"vga", Adapter::kVgaColour},   {"vga-mono", Adapter::kVgaMono},
    {"ega", Adapter::kEgaColour},   {"ega-mono", Adapter::kEgaMono},
    {"cga", Adapter::kCga},         {"mda", Adapter::kMda},
    {"mcga", Adapter::kMcgaColour}, {"mcga-mono", Adapter::kMcgaMono},
};

constexpr unsigned kEmsLimitKb = 32768;  // 2,048 pages of 16 KiB

// The equals sign is part of the prefix, so BOOKVIEW_ROWS does not match an entry such as
// BOOKVIEW_ROWS2=50. The first matching entry wins, and value is left as it was when none matches.
bool Find(const std::vector<std::string>& environment, const std::string& name,
          std::string* value) {
  const std::string prefix = name + "=";
  for (const std::string& entry : environment) {
    if (entry.compare(0, prefix.size(), prefix) == 0) {
      *value = entry.substr(prefix.size());
      return true;
    }
  }
  return false;
}

// The message for a bad value; the value's control bytes are shown as \xHH,
// so that it cannot act on the terminal that shows the message.
std::string Bad(const std::string& name, const std::string& value, const std::string& valid) {
  return std::string(name)
      .append(": bad value \"")
      .append(VisibleText(value))
      .append("\"; ")
      .append(valid);
}

bool ParseDisplay(const std::string& value, Adapter* adapter) {
  for (const DisplayName& d : kDisplays) {
    if (value == d.name) {
      *adapter = d.adapter;
      return true;
    }
  }
  return false;
}

// Decimal digits only, at most the limit.
bool ParseNumber(const std::string& value, unsigned limit, unsigned* number) {
  // Nine digits give at most 999,999,999, which fits a 32-bit unsigned, so the sum below cannot
  // wrap before the limit is checked.
  if (value.empty() || value.size() > 9) return false;
  unsigned n = 0;
  for (char ch : value) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + static_cast<unsigned>(ch - '0');
  }
  if (n > limit) return false;
  *number = n;
  return true;
}

bool IsEga(Adapter a) {
  return a == Adapter::kEgaColour || a == Adapter::kEgaMono;
}
bool IsVga(Adapter a) {
  return a == Adapter::kVgaColour || a == Adapter::kVgaMono;
}

}  // namespace

bool ReadHostSettings(const std::vector<std::string>& environment, MachineConfig* config,
                      std::string* errorLine) {
  std::string value;
  if (Find(environment, "BOOKVIEW_DISPLAY", &value) && !value.empty()) {
    if (!ParseDisplay(value, &config->adapter)) {
      *errorLine = Bad("BOOKVIEW_DISPLAY", value,
                       "use vga, vga-mono, ega, ega-mono, cga, mda, mcga or mcga-mono");
      return false;
    }
  }
  if (Find(environment, "BOOKVIEW_ROWS", &value) && !value.empty()) {
    // With no display setting, the adapter is the one the caller's configuration came with. 50 is
    // refused after ega and taken after vga.
    const bool ok = value == "25" || (value == "43" && IsEga(config->adapter)) ||
                    (value == "50" && IsVga(config->adapter));
    if (!ok) {
      *errorLine = Bad("BOOKVIEW_ROWS", value,
                       "use 25, 43 (ega and ega-mono only) or 50 (vga and vga-mono only)");
      return false;
    }
    config->rows = std::stoi(value);
  }
  if (Find(environment, "BOOKVIEW_EMS_KB", &value) && !value.empty()) {
    unsigned kb = 0;
    if (!ParseNumber(value, kEmsLimitKb, &kb)) {
      *errorLine = Bad("BOOKVIEW_EMS_KB", value, "use a number of KiB from 0 (no EMS) to 32768");
      return false;
    }
    config->emsKilobytes = kb;
  }
  // Unlike the other settings, an empty value counts here and is stored as an empty path.
  if (Find(environment, "BOOKVIEW_PRINTER", &value)) {
    // The target itself may come later; the folder that holds it must be there.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(value).parent_path();
    // A bare name such as lpt1.out has an empty parent path and passes without a look at the disk.
    // With ec given, a failed lookup answers false instead of throwing.
    if (!value.empty() && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      *errorLine =
          Bad("BOOKVIEW_PRINTER", value, "use a file or device in a directory that exists");
      return false;
    }
    config->printerPath = value;
  }
  if (Find(environment, "BOOKVIEW_DRIVE_C", &value) && !value.empty()) {
    std::error_code ec;
    if (value[0] != '/' || !std::filesystem::is_directory(value, ec)) {
      *errorLine = Bad("BOOKVIEW_DRIVE_C", value, "use the absolute path of an existing directory");
      return false;
    }
    config->driveCRoot = value;
  }
  return true;
}

std::vector<std::string> HostEnvironment() {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) out.emplace_back(*e);
  return out;
}

bool LoadHostSettings(MachineConfig* config) {
  config->environment = HostEnvironment();
  std::string errorLine;
  // The strings being read belong to the same config that is being filled; this works because
  // ReadHostSettings does not write the environment member.
  if (!ReadHostSettings(config->environment, config, &errorLine)) {
    std::fprintf(stderr, "%s\n", errorLine.c_str());
    return false;
  }
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  // When the current directory cannot be found, workingDirectory keeps its earlier value and
  // loading still succeeds.
  if (!ec) config->workingDirectory = cwd.string();
  return true;
}

}  // namespace pc::host
