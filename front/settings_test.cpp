// The host settings: defaults, each valid value, and the one-line message
// for each kind of bad value.

#include "front/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pc::host {
namespace {

// Checks the settings reader in two ways. Most tests hand a made-up environment to Read, which
// runs ReadHostSettings on a fresh MachineConfig and returns the answer, the configuration and the
// message together, so no state passes from one case to the next. The last test goes through
// LoadHostSettings instead, and so has to change the real process environment and capture standard
// error. The printer and drive cases also depend on the host's file system, such as /tmp being a
// directory.
struct Outcome {
  bool ok;
  MachineConfig config;
  std::string error;
};

Outcome Read(std::vector<std::string> env) {
  Outcome o;
  o.ok = ReadHostSettings(env, &o.config, &o.error);
  return o;
}

TEST(HostSettings, DefaultsWhenNothingIsSet) {
  // An unrelated entry stands in the list, so the defaults must survive a search that finds no
  // match, not just an empty environment.
  const Outcome o = Read({"HOME=/root"});
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.config.adapter, Adapter::kVgaColour);
  EXPECT_EQ(o.config.rows, 25);
  EXPECT_EQ(o.config.emsKilobytes, 1024u);
  EXPECT_EQ(o.config.driveCRoot, "/");
}

TEST(HostSettings, EachDisplayAndItsRows) {
  struct Case {
    const char* display;
    Adapter adapter;
    const char* rows;
    bool ok;
  };
  // The first eight cases pair each display with a row count it accepts. The next four give a
  // count that belongs to another adapter, such as 43 on vga, and the last two give values that no
  // adapter takes.
  const Case cases[] = {
      {"vga", Adapter::kVgaColour, "50", true},   {"vga-mono", Adapter::kVgaMono, "50", true},
      {"ega", Adapter::kEgaColour, "43", true},   {"ega-mono", Adapter::kEgaMono, "43", true},
      {"cga", Adapter::kCga, "25", true},         {"mda", Adapter::kMda, "25", true},
      {"mcga", Adapter::kMcgaColour, "25", true}, {"mcga-mono", Adapter::kMcgaMono, "25", true},
      {"vga", Adapter::kVgaColour, "43", false},  {"ega", Adapter::kEgaColour, "50", false},
      {"cga", Adapter::kCga, "43", false},        {"mcga", Adapter::kMcgaColour, "50", false},
      {"vga", Adapter::kVgaColour, "24", false},  {"vga", Adapter::kVgaColour, "fifty", false},
  };
  for (const Case& c : cases) {
    const Outcome o = Read(
        {std::string("BOOKVIEW_DISPLAY=") + c.display, std::string("BOOKVIEW_ROWS=") + c.rows});
    EXPECT_EQ(o.ok, c.ok) << c.display << " " << c.rows;
    if (c.ok) {
      EXPECT_EQ(o.config.adapter, c.adapter);
      // stoi is reached only for accepted rows; for the value fifty it would throw.
      EXPECT_EQ(o.config.rows, std::stoi(c.rows));
    } else {
      // rfind with position 0 can match only at the start of the string, so this tests the
      // beginning of the message.
      EXPECT_EQ(o.error.rfind("BOOKVIEW_ROWS: bad value \"", 0), 0u) << o.error;
      EXPECT_NE(o.error.find("43 (ega and ega-mono only)"), std::string::npos);
      EXPECT_NE(o.error.find("50 (vga and vga-mono only)"), std::string::npos);
    }
  }
}

TEST(HostSettings, BadValuesNameTheSettingAndItsValues) {
  struct Case {
    std::string entry;
    std::string error;
  };
  // The expected texts are whole messages, so a change of wording in ReadHostSettings must be made
  // here too. In the case with control bytes, 1B, 7F and 0A come out as \x1B, \x7F and \x0A, while
  // the printable [2J between them stays as it is. /etc/passwd exists but is a file, so it cannot
  // serve as the printer's folder.
  const Case cases[] = {
      {"BOOKVIEW_DISPLAY=svga",
       "BOOKVIEW_DISPLAY: bad value \"svga\"; use vga, vga-mono, ega, ega-mono, cga, mda, mcga or "
       "mcga-mono"},
      {"BOOKVIEW_DISPLAY=VGA",
       "BOOKVIEW_DISPLAY: bad value \"VGA\"; use vga, vga-mono, ega, ega-mono, cga, mda, mcga or "
       "mcga-mono"},
      {"BOOKVIEW_EMS_KB=-1",
       "BOOKVIEW_EMS_KB: bad value \"-1\"; use a number of KiB from 0 (no EMS) to 32768"},
      {"BOOKVIEW_EMS_KB=40000",
       "BOOKVIEW_EMS_KB: bad value \"40000\"; use a number of KiB from 0 (no EMS) to 32768"},
      {"BOOKVIEW_DRIVE_C=relative/dir",
       "BOOKVIEW_DRIVE_C: bad value \"relative/dir\"; use the absolute path of an existing "
       "directory"},
      {"BOOKVIEW_DISPLAY=\x1B[2J\x7F\n",
       "BOOKVIEW_DISPLAY: bad value \"\\x1B[2J\\x7F\\x0A\"; use vga, vga-mono, ega, ega-mono, cga, "
       "mda, "
       "mcga or mcga-mono"},
      {"BOOKVIEW_DRIVE_C=/no/such/directory/here",
       "BOOKVIEW_DRIVE_C: bad value \"/no/such/directory/here\"; use the absolute path of an "
       "existing directory"},
      {"BOOKVIEW_PRINTER=/no/such/directory/lpt1.out",
       "BOOKVIEW_PRINTER: bad value \"/no/such/directory/lpt1.out\"; use a file or device in a "
       "directory that exists"},
      {"BOOKVIEW_PRINTER=/etc/passwd/lpt1.out",
       "BOOKVIEW_PRINTER: bad value \"/etc/passwd/lpt1.out\"; use a file or device in a "
       "directory that exists"},
  };
  for (const Case& c : cases) {
    const Outcome o = Read({c.entry});
    EXPECT_FALSE(o.ok) << c.entry;
    EXPECT_EQ(o.error, c.error);
    // LoadHostSettings adds the line end itself, so the message must not contain one.
    EXPECT_EQ(o.error.find('\n'), std::string::npos);
  }
}

TEST(HostSettings, LaterSettingsAreReadToo) {
  const Outcome o =
      Read({"BOOKVIEW_EMS_KB=0", "BOOKVIEW_PRINTER=/tmp/lpt1.out", "BOOKVIEW_DRIVE_C=/tmp"});
  ASSERT_TRUE(o.ok) << o.error;
  // Zero is a valid size and differs from the default of 1024, so this shows that the setting was
  // really stored.
  EXPECT_EQ(o.config.emsKilobytes, 0u);
  EXPECT_EQ(o.config.printerPath, "/tmp/lpt1.out");
  EXPECT_EQ(o.config.driveCRoot, "/tmp");
}

// A printer target need not exist yet, only its folder; a bare name lies in
// the working directory.
TEST(HostSettings, PrinterTargetsInAnExistingFolder) {
  // The four targets are a new file in an existing folder, a bare name with no folder part, a
  // device, and an empty value, which is accepted and leaves the path empty.
  for (const char* target : {"/tmp/not-there-yet.prn", "lpt1.out", "/dev/null", ""}) {
    const Outcome o = Read({std::string("BOOKVIEW_PRINTER=") + target});
    ASSERT_TRUE(o.ok) << target << ": " << o.error;
    EXPECT_EQ(o.config.printerPath, target);
  }
}

// The process's own environment: a bad value gives one line on standard
// error, naming the setting and the values it takes, and the answer false
// (the front ends then end with kBadSettingExitCode); good ones give a
// machine configuration with the host environment in it.
TEST(HostSettings, LoadReportsABadValueOnOneLineOfStandardError) {
  ASSERT_EQ(setenv("BOOKVIEW_DISPLAY", "ega", 1), 0);
  // 50 is a valid count for vga but not for ega, so the refusal also shows that the display was
  // read first.
  ASSERT_EQ(setenv("BOOKVIEW_ROWS", "50", 1), 0);
  MachineConfig config;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadHostSettings(&config));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "BOOKVIEW_ROWS: bad value \"50\"; use 25, 43 (ega and ega-mono only) or 50 (vga and "
            "vga-mono only)\n");
  EXPECT_EQ(kBadSettingExitCode, 2);

  // Only the rows change; the display is still ega from above, and 43 suits it.
  ASSERT_EQ(setenv("BOOKVIEW_ROWS", "43", 1), 0);
  MachineConfig good;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadHostSettings(&good));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(good.adapter, Adapter::kEgaColour);
  EXPECT_EQ(good.rows, 43);
  EXPECT_FALSE(good.workingDirectory.empty());
  bool found = false;
  for (const std::string& e : good.environment) found = found || e == "BOOKVIEW_ROWS=43";
  EXPECT_TRUE(found);
  // The variables belong to the whole process, so they are removed before another test can read
  // them.
  unsetenv("BOOKVIEW_DISPLAY");
  unsetenv("BOOKVIEW_ROWS");
}

}  // namespace
}  // namespace pc::host
