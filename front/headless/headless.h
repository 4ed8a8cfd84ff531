// The headless front end and the scenario harness: the program runs on a
// virtual PC whose keys come from a script; at every point where it waits
// for a key the harness records the screen (text, attributes, cursor, BIOS
// state) and hands over the next step; the run ends with the process or
// when the script is used up. It is the one key-script runner of the tests:
// whole runs go through Run, and a test that calls the program's routines
// itself plays a script with HeadlessFrontEnd::Play.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "front/key_words.h"
#include "front/program_entry.h"
#include "pc/dos/exec.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"

namespace pc::host {

// One step of a key script: the keys delivered together at one wait point
// (so that a long operation's keyboard poll finds the later ones waiting),
// or the Ctrl-Break key. A step atPoll is delivered at the program's next
// keyboard poll outside a key read instead (a long operation's check for
// Esc); a wait point that comes first ends the run.
struct ScriptStep {
  std::vector<uint16_t> keys;
  bool ctrlBreak = false;
  bool atPoll = false;
};

struct Script {
  std::vector<ScriptStep> steps;
};

Script operator+(Script a, const Script& b);
Script Key(uint16_t keyWord);                           // one key at one wait point
Script Keys(std::initializer_list<uint16_t> keyWords);  // each key at a wait point of its own
Script Keys(const std::vector<uint16_t>& keyWords);     // each key at a wait point of its own
Script Keys(std::string_view text);  // typed: each character (UTF-8) at its own wait point
Script Together(std::initializer_list<uint16_t> keyWords);  // all at one wait point
Script TypeAhead(std::string_view text);                    // all characters at one wait point
Script CtrlBreak();                                         // the Ctrl-Break key at one wait point
Script AtPoll(uint16_t keyWord);  // one key at the next keyboard poll outside a key read
Script Repeat(const Script& script, int times);

// The screen and the BIOS state at one point of the run.
struct Snapshot {
  int rows = 25;
  int columns = 80;
  std::vector<std::string> text;            // each row as UTF-8, from code page 437
  std::vector<std::vector<uint8_t>> attrs;  // each row's attribute bytes
  std::vector<uint8_t> cells;               // the raw cells, 160 bytes a row
  int cursorColumn = 1, cursorRow = 1;      // 1-based, absolute
  bool cursorVisible = true;
  uint8_t cursorStart = 6, cursorEnd = 7;
  uint8_t videoMode = 3;
  uint8_t biosRows = 24;  // the byte at 0040:0084
  bool blinkEnabled = true;
  bool mono = false;         // a monochrome adapter
  uint8_t attribute = 0x07;  // the console's current text attribute

  const std::string& Row(int y) const;              // 1-based
  std::string Text(int x, int y, int count) const;  // count cells from (x, y), as UTF-8
  uint8_t Char(int x, int y) const;
  uint8_t Attr(int x, int y) const;
  bool Contains(std::string_view utf8) const;  // on any row
  int FindRow(std::string_view utf8) const;    // the first row holding it; 0 none
  std::string Screen() const;                  // all rows, one line each
  // The last row (the bars' and prompts' row) as code page 437 bytes, and
  // its attribute bytes.
  std::string LastRow() const;
  std::string LastRowAttrs() const;
};

Snapshot TakeSnapshot();  // of the bound machine

enum class RunEnd : uint8_t {
  kExit,         // the process ended (exit handlers or terminate): exitCode holds its code
  kScriptEnded,  // the program waited for a key after the script was used up
  kReturned,     // the entry routine came back
};

// A host program that the run started through the front end: what it was
// given, how it ended and what it wrote to its standard output and error.
struct HostChildRun {
  HostChild child;
  HostChildEnd end;
  std::string output;
};

struct RunResult {
  RunEnd end = RunEnd::kReturned;
  uint8_t exitCode = 0;
  std::vector<Snapshot> snapshots;  // one at every wait point, the last when the script ran out
  Snapshot final;                   // the screen at the end of the run
  std::string stdOut;               // what the program wrote to standard output (code page 437)
  std::vector<HostChildRun> hostChildren;  // in the order they ran
  uint64_t delayedMs = 0;                  // the virtual time the program waited
  std::vector<unsigned> delays;            // each of its delays, in milliseconds
  std::vector<Snapshot> delayShots;        // the screen at each delay
  std::vector<Snapshot> pollShots;  // the screen at each poll outside a key read, when recorded
  int stepsDelivered = 0;
  int idles = 0;  // the program's idle calls (INT 28h), a key waiting or not
  int polls = 0;  // its keyboard polls outside a key read

  bool Exited(uint8_t code) const { return end == RunEnd::kExit && exitCode == code; }
  const Snapshot& Last() const { return snapshots.empty() ? final : snapshots.back(); }
};

// The front end that plays a script. Run installs one for a whole run; a
// test that calls the program's routines itself plays its script with Play
// and reads what happened from result.
struct HeadlessFrontEnd : FrontEnd {
  Script script;
  size_t nextStep = 0;
  std::vector<uint16_t> pending;  // keys of the current step that did not fit the buffer yet
  RunResult result;
  bool recordPolls = false;  // a snapshot at every poll outside a key read too
  bool inKeyRead = false;    // between an idle call and the poll of the same key read
  uint64_t pollsSinceIdle = 0;

  // Starts the script afresh, with an empty result, on the bound machine.
  void Play(const Script& steps);
  // Every step delivered and every key of them in the buffer.
  bool ScriptUsedUp() const { return nextStep >= script.steps.size() && pending.empty(); }

  void Idle() override;
  void Poll() override;
  void Delay(unsigned ms) override;
  // Runs the host program with an empty standard input, its output collected.
  HostChildEnd RunHostChild(const HostChild& child) override;

 private:
  void Deliver(const ScriptStep& step);
};

// Programs a scenario installs (InstallProgram) to run inside the PC when
// EXEC names a file of their name: one that switches to 25 rows (text mode
// 3) and writes text on the console, one whose start fails with a DOS
// error, one that needs more memory than a PC has.
InProcessProgram ProgramSwitchingTo25Rows(const std::string& fileName, const std::string& text);
InProcessProgram ProgramFailingWith(const std::string& fileName, uint16_t error);
InProcessProgram ProgramNeedingMoreMemory(const std::string& fileName);

// A new machine built from config, bound as the current one.
MachinePtr MakeMachine(const MachineConfig& config = {});

// Runs entry on the bound machine with the script: standard output is
// captured, and the end of the process, the script's end and a return all
// come back as the result. The machine stays bound for inspection.
RunResult Run(const std::function<void()>& entry, const Script& script);

// A whole scenario: a machine, the program loaded with its arguments, the run.
struct Scenario {
  MachineConfig config;
  ProgramImage image;
  std::vector<std::string> args;
};

struct ScenarioRun {
  MachinePtr machine;  // bound while the ScenarioRun lives
  bool loaded = false;
  RunResult result;

  ScenarioRun() = default;
  ScenarioRun(ScenarioRun&&) = default;
  ScenarioRun& operator=(ScenarioRun&&) = default;
  ~ScenarioRun();
};

ScenarioRun RunScenario(const Scenario& scenario, const Script& script, ProgramEntry entry);

}  // namespace pc::host
