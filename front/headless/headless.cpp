// The headless front end: plays a key script into the BIOS keyboard buffer
// at the program's wait points, records the screen there, keeps a virtual
// clock for the program's delays and captures its standard output.

#include "front/headless/headless.h"

#include "front/cp437.h"
#include "pc/bios/data_area.h"
#include "pc/console/console.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_process.h"

namespace pc::host {
namespace {

// A program that polls the keyboard this often without ever waiting is
// taken to be stuck, and the run ends as if the script had run out.
constexpr uint64_t kRunawayPolls = 50'000'000;

// Pushes keys in order until the BIOS buffer refuses one, then drops the delivered ones from the
// front. If the buffer takes 15 of 26 keys, 11 stay pending for the next idle call or poll.
void TopUp(std::vector<uint16_t>& pending) {
  size_t delivered = 0;
  while (delivered < pending.size() && PushKey(pending[delivered])) ++delivered;
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(delivered));
}

// The text is turned into code page 437 first, so a character such as é becomes one key word and
// not one for each of its UTF-8 bytes.
std::vector<uint16_t> WordsOf(std::string_view text) {
  std::vector<uint16_t> words;
  for (char ch : Utf8ToCp437(text)) words.push_back(KeyWordOf(ch));
  return words;
}

}  // namespace

// The left side is taken by value, so the caller's script stays as it was, and adding a script to
// itself works.
Script operator+(Script a, const Script& b) {
  a.steps.insert(a.steps.end(), b.steps.begin(), b.steps.end());
  return a;
}

Script Key(uint16_t keyWord) {
  return Script{{ScriptStep{{keyWord}, false}}};
}

Script Keys(const std::vector<uint16_t>& keyWords) {
  Script s;
  for (uint16_t k : keyWords) s.steps.push_back(ScriptStep{{k}, false});
  return s;
}

// The vector is named explicitly to reach the overload above; passing the list on as it is would
// call this function again.
Script Keys(std::initializer_list<uint16_t> keyWords) {
  return Keys(std::vector<uint16_t>(keyWords));
}

Script Keys(std::string_view text) {
  return Keys(WordsOf(text));
}

// All keys go into one step, so they arrive at one wait point, where Keys would spread them over
// several.
Script Together(std::initializer_list<uint16_t> keyWords) {
  return Script{{ScriptStep{keyWords, false}}};
}

Script TypeAhead(std::string_view text) {
  return Script{{ScriptStep{WordsOf(text), false}}};
}

Script CtrlBreak() {
  return Script{{ScriptStep{{}, true}}};
}

Script AtPoll(uint16_t keyWord) {
  return Script{{ScriptStep{{keyWord}, false, true}}};
}

// A count of zero or less gives an empty script.
Script Repeat(const Script& script, int times) {
  Script s;
  for (int i = 0; i < times; ++i) s = s + script;
  return s;
}

// The empty row is static because the function returns a reference, which must outlive the call.
const std::string& Snapshot::Row(int y) const {
  static const std::string kNone;
  if (y < 1 || y > static_cast<int>(text.size())) return kNone;
  return text[y - 1];
}

// A row takes 160 bytes in cells: column 3 of row 2 is at 1 * 160 + 2 * 2 = 164, its attribute at
// 165. A position off the screen gives 0.
uint8_t Snapshot::Char(int x, int y) const {
  if (x < 1 || x > columns || y < 1 || y > rows) return 0;
  return cells[(y - 1) * 160 + (x - 1) * 2];
}

uint8_t Snapshot::Attr(int x, int y) const {
  if (x < 1 || x > columns || y < 1 || y > rows) return 0;
  return cells[(y - 1) * 160 + (x - 1) * 2 + 1];
}

// Stops at the right edge: 10 cells asked for at column 78 of 80 give 3. The result can have more
// bytes than cells, since the glyphs are UTF-8.
std::string Snapshot::Text(int x, int y, int count) const {
  std::string out;
  for (int i = 0; i < count && x + i <= columns; ++i)
    AppendUtf8(out, Cp437ToUnicode(Char(x + i, y)));
  return out;
}

bool Snapshot::Contains(std::string_view utf8) const {
  return FindRow(utf8) != 0;
}

// Looks at one row at a time, so text that runs on into the next row is not found. Rows count from
// 1, which leaves 0 free for "none".
int Snapshot::FindRow(std::string_view utf8) const {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i].find(utf8) != std::string::npos) return static_cast<int>(i + 1);
  }
  return 0;
}

// Adds one raw byte per column, so index x - 1 is always column x, which does not hold for the
// UTF-8 rows in text.
std::string Snapshot::LastRow() const {
  std::string out;
  for (int x = 1; x <= columns; ++x) out += static_cast<char>(Char(x, rows));
  return out;
}

std::string Snapshot::LastRowAttrs() const {
  std::string out;
  for (int x = 1; x <= columns; ++x) out += static_cast<char>(Attr(x, rows));
  return out;
}

std::string Snapshot::Screen() const {
  std::string out;
  for (const std::string& row : text) out += row + "\n";
  return out;
}

// Copies the cells out of the view, so what the program draws later can't change an earlier
// snapshot.
Snapshot TakeSnapshot() {
  const ScreenView v = ViewScreen();
  Snapshot s;
  s.rows = v.rows;
  s.columns = v.columns;
  s.cells.assign(v.cells, v.cells + v.rows * 160);
  for (int y = 0; y < v.rows; ++y) {
    std::string row;
    std::vector<uint8_t> attrs;
    for (int x = 0; x < v.columns; ++x) {
      AppendUtf8(row, Cp437ToUnicode(v.cells[y * 160 + x * 2]));
      attrs.push_back(v.cells[y * 160 + x * 2 + 1]);
    }
    s.text.push_back(std::move(row));
    s.attrs.push_back(std::move(attrs));
  }
  s.cursorColumn = v.cursorColumn;
  s.cursorRow = v.cursorRow;
  s.cursorVisible = v.cursorVisible;
  s.cursorStart = v.cursorStart;
  s.cursorEnd = v.cursorEnd;
  s.videoMode = v.videoMode;
  // Read from the BIOS data area and not derived from rows, so a test can check the two against
  // each other.
  s.biosRows = bda::Byte(bda::kRowsMinusOne);
  s.blinkEnabled = v.blinkEnabled;
  s.mono = v.mono;
  s.attribute = console::Attribute();
  return s;
}

// Resets the whole state of a run except recordPolls, which can therefore be set before the call.
// The front end stays installed afterwards and must live until another one, or none, is set.
void HeadlessFrontEnd::Play(const Script& steps) {
  script = steps;
  nextStep = 0;
  pending.clear();
  result = RunResult{};
  inKeyRead = false;
  pollsSinceIdle = 0;
  SetFrontEnd(this);
}

void HeadlessFrontEnd::Deliver(const ScriptStep& step) {
  ++nextStep;
  ++result.stepsDelivered;
  if (step.ctrlBreak) RaiseCtrlBreak();
  pending = step.keys;
  TopUp(pending);
}

// A wait point: the program idles with nothing in the buffer and nothing of
// the current step left to deliver.
void HeadlessFrontEnd::Idle() {
  // Counted before any of the returns below, so the total also includes idle calls made while a
  // key is waiting.
  ++result.idles;
  pollsSinceIdle = 0;
  inKeyRead = true;
  // The rest of a long step goes first and without a snapshot, since it still belongs to the wait
  // point where the step began.
  if (!pending.empty()) {
    TopUp(pending);
    return;
  }
  // The program has a key to read, so it isn't waiting yet, and the next step must not be handed
  // over early.
  if (!KeyBufferEmpty()) return;
  // Taken before the delivery, so the snapshot with a step's index shows the screen its keys are
  // about to act on. The wait that ends the script is recorded too: a script of one key gives two
  // snapshots if the program goes on reading.
  result.snapshots.push_back(TakeSnapshot());
  if (nextStep >= script.steps.size() || script.steps[nextStep].atPoll) throw ScriptEnded{};
  Deliver(script.steps[nextStep]);
}

// The poll that follows an idle call belongs to the same key read; any
// other is the program looking for a key while it works.
void HeadlessFrontEnd::Poll() {
  if (!pending.empty()) TopUp(pending);
  // Idle sets the count back to zero, so only an unbroken stretch of polls reaches the limit.
  if (++pollsSinceIdle > kRunawayPolls) throw ScriptEnded{};
  if (inKeyRead) {
    // Only the first poll after an idle call is exempt. With one idle call and then three polls,
    // the last two are counted.
    inKeyRead = false;
    return;
  }
  ++result.polls;
  // Recorded before a step is delivered, so the picture shows the work at the moment the key
  // arrives.
  if (recordPolls) result.pollShots.push_back(TakeSnapshot());
  if (nextStep < script.steps.size() && script.steps[nextStep].atPoll)
    Deliver(script.steps[nextStep]);
}

// Nothing sleeps here; the time is only added up, so a test with long delays runs at full speed.
void HeadlessFrontEnd::Delay(unsigned ms) {
  result.delayedMs += ms;
  result.delays.push_back(ms);
  result.delayShots.push_back(TakeSnapshot());
}

HostChildEnd HeadlessFrontEnd::RunHostChild(const HostChild& child) {
  HostChildRun run;
  run.child = child;
  run.end = RunProcess(child, &run.output);
  result.hostChildren.push_back(run);
  return run.end;
}

// The text is captured by value because the program body runs later, when EXEC names the file, and
// the caller's string may be gone by then.
InProcessProgram ProgramSwitchingTo25Rows(const std::string& fileName, const std::string& text) {
  return {fileName, 0x0100, 0, [text] {
            Registers r;
            r.ax = 0x0003;  // text mode 3: 25 rows with the standard font, screen cleared
            Interrupt(0x10, r);
            // The text on the top row, straight into video memory, the cursor behind it.
            for (size_t i = 0; i < text.size() && i < 80; ++i) {
              // Each cell is two bytes: character i goes to offset 2 * i and its attribute to the
              // byte behind it. The limit of 80 keeps the text on the top row.
              WriteByte({kColourVideoSegment, static_cast<uint16_t>(2 * i)},
                        static_cast<uint8_t>(text[i]));
              WriteByte({kColourVideoSegment, static_cast<uint16_t>(2 * i + 1)}, 0x07);
            }
            r = Registers{};
            r.ax = 0x0200;
            r.dx = 0x0100;  // row 2, column 1
            Interrupt(0x10, r);
          }};
}

InProcessProgram ProgramFailingWith(const std::string& fileName, uint16_t error) {
  return {fileName, 0x0100, error, nullptr};
}

InProcessProgram ProgramNeedingMoreMemory(const std::string& fileName) {
  return {fileName, 0xFFFF, 0, nullptr};
}

// The caller has to keep the returned pointer, as it owns the machine that is now bound.
MachinePtr MakeMachine(const MachineConfig& config) {
  auto machine = NewMachine(config);
  Bind(machine.get());
  return machine;
}

RunResult Run(const std::function<void()>& entry, const Script& script) {
  HeadlessFrontEnd frontEnd;
  frontEnd.Play(script);
  RunResult& result = frontEnd.result;
  // The sink writes into the result inside the local front end, so it has to be removed before
  // this function returns.
  SetStdOutSink([&result](std::string_view text) { result.stdOut.append(text); });
  try {
    entry();
    result.end = RunEnd::kReturned;
  } catch (const ProcessEnded& e) {
    result.end = RunEnd::kExit;
    result.exitCode = e.exitCode;
  } catch (const ScriptEnded&) {
    result.end = RunEnd::kScriptEnded;
  }
  // Taken after the program has ended, so it includes what was written on the way out, such as the
  // "^C" of a Ctrl-Break.
  result.final = TakeSnapshot();
  SetStdOutSink(nullptr);
  SetFrontEnd(nullptr);
  // result is a reference to a member, so without the move the snapshots would be copied.
  return std::move(result);
}

ScenarioRun::~ScenarioRun() {
  // Unbinds only its own machine: another may have been bound since, and a moved-from run has
  // none. IsBound is asked first, before M() is used.
  if (machine && IsBound() && &M() == machine.get()) Bind(nullptr);
}

ScenarioRun RunScenario(const Scenario& scenario, const Script& script, ProgramEntry entry) {
  ScenarioRun run;
  run.machine = MakeMachine(scenario.config);
  run.loaded = LoadProgram(scenario.image, scenario.args);
  // If loading fails the entry is not run, and the result keeps its defaults, which read as
  // kReturned. Check loaded before trusting end.
  if (run.loaded) run.result = Run(entry, script);
  return run;
}

}  // namespace pc::host
