// Test support: a temporary host folder whose subfolders are the drives of
// a fresh virtual PC (c/ as the fixed disk C:, a/ as the floppy disk A:),
// files written there with the host's rights and times, the program loaded
// with room in its data for the records a test hands to DOS.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "pc/dos/process.h"
#include "pc/machine/machine.h"

namespace pc::testing {

namespace fs = std::filesystem;

struct TempDrives {
  fs::path root;

  TempDrives() {
    char pattern[] = "/tmp/bookview-drives-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "c");
    fs::create_directories(root / "a");
  }
  ~TempDrives() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  fs::path C(const std::string& relative = "") const { return Under("c", relative); }
  fs::path A(const std::string& relative = "") const { return Under("a", relative); }
  fs::path Under(const std::string& drive, const std::string& relative) const {
    return relative.empty() ? root / drive : root / drive / relative;
  }

  // A file at a host path, with its rights; its parent folders are made.
  static void Write(const fs::path& path, const std::string& text,
                    fs::perms rights = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, rights);
  }
  // A file that the host runs: a shell script of the given body.
  static void Script(const fs::path& path, const std::string& body) {
    Write(path, "#!/bin/sh\n" + body + "\n", fs::perms(0755));
  }
  // The file's time of last change set to local noon of the date.
  static void SetDate(const fs::path& path, int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A configuration with C: (and A: when floppy) on the folders.
  MachineConfig Config(bool withC = true, bool withA = false, char defaultDrive = 'C') const {
    MachineConfig config;
    config.driveCRoot = withC ? C().string() : std::string();
    config.driveARoot = withA ? A().string() : std::string();
    config.defaultDrive = defaultDrive;
    config.workingDirectory = withC ? C().string() : A().string();
    config.environment.clear();
    return config;
  }
};

// A machine built from config, bound, with an empty program loaded.
inline MachinePtr LoadedMachine(const MachineConfig& config) {
  auto machine = NewMachine(config);
  Bind(machine.get());
  EXPECT_TRUE(LoadProgram(ProgramImage{}, {}));
  return machine;
}

// Room in the loaded program's data, beyond what the runtime uses there.
inline FarPtr Scratch(uint16_t offset) {
  return {Layout().data.segment, static_cast<uint16_t>(Layout().data.offset + 0x400 + offset)};
}

// text and its closing NUL at p, as DOS takes a name.
inline void WriteAsciiz(FarPtr p, const std::string& text) {
  for (size_t i = 0; i <= text.size(); ++i) {
    WriteByte({p.segment, static_cast<uint16_t>(p.offset + i)},
              i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
}

}  // namespace pc::testing
