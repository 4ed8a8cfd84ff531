// Tests of the line editor and the prompt row: typing over and into a
// default, the editing keys, the ends of the edit, the field's limits in
// insert and overwrite mode, the attributes of the prompt row, and the
// console write at a place and the normal cursor shape.
#include "screen/line_editor.h"

#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::L;
using testing::Typed;
namespace key = pc::host;

// The field begins away from the left edge, which leaves columns 1 to 9 for checking that nothing
// is written in front of it.
constexpr uint8_t kFieldX = 10;
constexpr uint8_t kFieldY = 5;

// Boots a colour VGA for each test and runs whole edits from a key script. Tests that loop over a
// table boot again for each row, so that no row sees the screen of the one before.
class LineEditorTest : public testing::ScreenTest {
 protected:
  void SetUp() override { Boot(pc::Adapter::kVgaColour); }

  // Runs LineEdit on the field at (10, 5) with the keys given.
  LenString Edit(const std::string& def, const std::vector<uint16_t>& keys, int16_t maxLen = 20) {
    // The script has to be in place before LineEdit reads its first key, and it must hold an
    // ending key (Enter, Esc, Up or Down), because LineEdit returns on nothing else.
    Script(keys);
    return LineEdit(kFieldX, kFieldY, maxLen, L(def), exitKey_);
  }

  // The exit key of the latest Edit call; the next call overwrites it.
  uint8_t exitKey_ = 0;
};

// Joins key lists so that typed text and special keys can be mixed in one script. A braced list
// cannot be an operand of +, which is why the tables spell out the vector type.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One complete edit: the default, the keys, the mode and width it runs under, and the text and
// exit key it must give. The exit key is a character code (13, 27) or, for Up and Down, a scan
// code (0x48, 0x50).
struct EditCase {
  const char* name;
  std::string def;
  std::vector<uint16_t> keys;
  bool insert;
  int16_t maxLen;
  std::string result;
  uint8_t exitKey;
};

TEST_F(LineEditorTest, EditsOfTheDefault) {
  // Left Left Backspace on "report": editPos starts at 7, goes to 5, then Backspace steps to 4 and
  // removes the o, giving "reprt". H and P have the codes 0x48 and 0x50, the same as the scan
  // codes of Up and Down, and must not end the edit. Any first key uses up firstKey, so after Left
  // or End a typed character edits the default instead of replacing it. Overwriting "abcdez" in 5
  // cells: the e is appended at 5, editPos stays there, and the z replaces it.
  const std::vector<EditCase> cases = {
      {"first character replaces", "report", Typed("x\r"), true, 20, "x", 13},
      {"End then type", "report", std::vector<uint16_t>{key::kEnd} + Typed("s\r"), true, 20,
       "reports", 13},
      {"Home Del", "report", {key::kHome, key::kDel, key::kEnter}, true, 20, "eport", 13},
      {"Left Left Backspace",
       "report",
       {key::kLeft, key::kLeft, key::kBackspace, key::kEnter},
       true,
       20,
       "reprt",
       13},
      {"Enter at once", "report", {key::kEnter}, true, 20, "report", 13},
      {"Esc puts the default back", "report", Typed("ab") + std::vector<uint16_t>{key::kEsc}, true,
       20, "report", 27},
      {"Up ends", "report",
       std::vector<uint16_t>{key::kHome} + Typed("x") + std::vector<uint16_t>{key::kUp}, true, 20,
       "xreport", 0x48},
      {"Down ends", "report", Typed("ab") + std::vector<uint16_t>{key::kDown}, true, 20, "ab",
       0x50},
      {"H and P are text", "", Typed("HP\r"), true, 20, "HP", 13},
      {"overwrite from Home",
       "abc",
       {key::kHome, key::KeyWordOf('x'), key::kEnter},
       false,
       20,
       "xbc",
       13},
      {"overwrite appends behind the text", "abc", std::vector<uint16_t>{key::kEnd} + Typed("de\r"),
       false, 20, "abcde", 13},
      {"insert inside", "abc", std::vector<uint16_t>{key::kHome, key::kRight} + Typed("xy\r"), true,
       20, "axybc", 13},
      {"first key Backspace keeps the default",
       "abc",
       {key::kBackspace, key::kEnter},
       true,
       20,
       "ab",
       13},
      {"first key Right keeps the default", "abc",
       std::vector<uint16_t>{key::kLeft, key::kRight} + Typed("d\r"), true, 20, "abcd", 13},
      {"Backspace on the first cell",
       "abc",
       {key::kHome, key::kBackspace, key::kEnter},
       true,
       20,
       "abc",
       13},
      {"Del behind the text", "abc", {key::kDel, key::kEnter}, true, 20, "abc", 13},
      {"Left stops on the first cell", "ab",
       std::vector<uint16_t>{key::kLeft, key::kLeft, key::kLeft, key::kLeft} + Typed("x") +
           std::vector<uint16_t>{key::kEnter},
       true, 20, "xab", 13},
      {"Right stops behind the text", "ab",
       std::vector<uint16_t>{key::kHome, key::kRight, key::kRight, key::kRight} + Typed("x\r"),
       true, 20, "abx", 13},
      {"tilde, Tab, Ctrl-letter and 128 up are not typed", "",
       Typed("a") +
           std::vector<uint16_t>{key::KeyWordOf('~'), key::kTab, key::KeyWordOf('\x01'), 0x0084,
                                 0x00E1, 0x007F} +
           Typed("}\r"),
       true, 20, "a}", 13},
      {"unknown extended keys do nothing",
       "ab",
       {key::kF1, key::kPgDn, key::kEnter},
       true,
       20,
       "ab",
       13},
      {"maxLen 5 insert drops the sixth", "", Typed("abcdef\r"), true, 5, "abcde", 13},
      {"maxLen 5 overwrite replaces the fifth", "", Typed("abcdez\r"), false, 5, "abcdz", 13},
      {"full default: typing behind the field is dropped", "abcde",
       std::vector<uint16_t>{key::kEnd} + Typed("x\r"), true, 5, "abcde", 13},
      {"full default: first character replaces it", "abcde", Typed("x\r"), true, 5, "x", 13},
      {"full default: after Left typing is dropped in insert mode", "abcde",
       std::vector<uint16_t>{key::kLeft} + Typed("x\r"), true, 5, "abcde", 13},
      {"full default: after Left overwrite replaces the last", "abcde",
       std::vector<uint16_t>{key::kLeft} + Typed("x\r"), false, 5, "abcdx", 13},
      {"End on a full text then overwrite", "abcde",
       std::vector<uint16_t>{key::kHome, key::kEnd} + Typed("z\r"), false, 5, "abcdz", 13},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(pc::Adapter::kVgaColour);
    // The mode is a global that outlasts an edit, so each row sets its own.
    editMode.insertMode = c.insert;
    const LenString result = Edit(c.def, c.keys, c.maxLen);
    EXPECT_EQ(ToStd(result), c.result);
    EXPECT_EQ(exitKey_, c.exitKey);
    EXPECT_TRUE(frontEnd_.ScriptUsedUp());  // the edit ended on the last key
    // No row presses Ins, so the mode must come out as it went in.
    EXPECT_EQ(editMode.insertMode, c.insert);
  }
}

TEST_F(LineEditorTest, TheFieldShowsTheText) {
  editMode.insertMode = true;
  // The first character blanks the whole field before it is typed.
  Edit("report", Typed("x\r"), 8);
  // Nine cells are read, the eight of the field and the one behind it.
  EXPECT_EQ(Text(kFieldX, kFieldX + 8, kFieldY), "x        ");
  // Backspace clears the cell the text left.
  Edit("report", {key::kBackspace, key::kEnter}, 8);
  // Deleting writes the five letters left and a single blank; the last two cells are blank because
  // the edit before had cleared the field.
  EXPECT_EQ(Text(kFieldX, kFieldX + 7, kFieldY), "repor   ");
  // Esc shows the default followed by blanks to the field's end.
  Boot(pc::Adapter::kVgaColour);
  // Ten typed letters reach past the six of the default, so Esc has to write 12 - 6 = 6 blanks to
  // remove the rest of them.
  Edit("report", Typed("abcdefghij") + std::vector<uint16_t>{key::kEsc}, 12);
  EXPECT_EQ(Text(kFieldX, kFieldX + 11, kFieldY), "report      ");
  EXPECT_EQ(exitKey_, 27);
}

// An edit in a field of 8 cells, judged by what it leaves on the screen instead of by the text it
// returns.
struct RedrawCase {
  const char* name;
  std::string def;
  std::vector<uint16_t> keys;
  bool insert;
  std::string shown;  // the 8 cells of the field and the one behind it
};

// What each step writes: the row holds dots before the edit, so every cell
// that a step leaves alone still shows its dot.
TEST_F(LineEditorTest, WhatEachStepRedraws) {
  // Del behind "abc" removes nothing, yet EditDeleteChar still redraws the text and one blank, so
  // the fourth cell loses its dot. Inserting x and y into "report" gives 6 + 2 = 8 characters,
  // which fill the field exactly and leave the ninth cell alone. Overwriting writes one cell only,
  // so the dots behind "xbc" stay.
  const std::vector<RedrawCase> cases = {
      {"the default alone", "report", {key::kEnter}, true, "report..."},
      {"a first character blanks the field", "report", Typed("x\r"), true, "x       ."},
      {"Del writes the text and one blank",
       "report",
       {key::kHome, key::kDel, key::kEnter},
       true,
       "eport ..."},
      {"Del behind the text still writes the blank",
       "abc",
       {key::kDel, key::kEnter},
       true,
       "abc ....."},
      {"Backspace",
       "report",
       {key::kLeft, key::kLeft, key::kBackspace, key::kEnter},
       true,
       "reprt ..."},
      {"insert writes the whole text", "report",
       std::vector<uint16_t>{key::kHome, key::kRight} + Typed("xy\r"), true, "rxyeport."},
      {"overwrite writes the key alone",
       "abc",
       {key::kHome, key::KeyWordOf('x'), key::kEnter},
       false,
       "xbc......"},
      {"Esc writes the default and blanks to the field's end", "ab",
       Typed("abcdefg") + std::vector<uint16_t>{key::kEsc}, true, "ab      ."},
      {"overwrite on the last cell of a full text", "abcdefgh",
       std::vector<uint16_t>{key::kEnd} + Typed("z\r"), false, "abcdefgz."},
      {"Ins writes nothing", "ab", {key::kIns, key::kEnter}, true, "ab......."},
  };
  for (const RedrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(pc::Adapter::kVgaColour);
    // Blanks would not do as a background, since a blank written by the editor could not be told
    // from a cell it never touched.
    for (int x = 1; x <= 80; ++x) Put(x, kFieldY, testing::Cell{'.', 0x07});
    editMode.insertMode = c.insert;
    Edit(c.def, c.keys, 8);
    EXPECT_EQ(Text(kFieldX, kFieldX + 8, kFieldY), c.shown);
    // Redrawing starts at the field's first cell, so the nine columns before it must keep their
    // dots.
    EXPECT_EQ(Text(1, kFieldX - 1, kFieldY), std::string(kFieldX - 1, '.'));
  }
}

TEST_F(LineEditorTest, TheFieldIsWrittenInTheConsoleAttribute) {
  pc::console::SetAttribute(0x4E);
  // The first typed character blanks all four cells, so the two behind "xy" carry the attribute as
  // well.
  Edit("ab", Typed("xy\r"), 4);
  for (int x = kFieldX; x < kFieldX + 4; ++x) EXPECT_EQ(At(x, kFieldY).attr, 0x4E) << x;
  EXPECT_NE(At(kFieldX + 4, kFieldY).attr, 0x4E);
}

// An edit judged by the place of the cursor, which LineEdit leaves where the last key put it.
struct CursorCase {
  const char* name;
  std::string def;
  std::vector<uint16_t> keys;  // an Up ends each script
  bool insert;
  int16_t maxLen;
  int column;  // the cursor's column when the edit ends
};

TEST_F(LineEditorTest, WhereTheCursorEnds) {
  // A full default starts with editPos at length + 1 = 6, so the cursor stands at 10 + 5 = 15,
  // behind the field. End on the same text goes to the last character instead, column 14, and
  // Right stops there too because it needs editPos below maxLen. With "abc", two Lefts go from
  // column 13 to 11, and Del redraws the text and then puts the cursor back on 11.
  const std::vector<CursorCase> cases = {
      {"behind the default", "abc", {key::kUp}, true, 20, kFieldX + 3},
      {"maxLen 5 insert stays on the fifth", "", Typed("abcdef") + std::vector<uint16_t>{key::kUp},
       true, 5, kFieldX + 4},
      {"maxLen 5 overwrite stays on the fifth", "",
       Typed("abcdez") + std::vector<uint16_t>{key::kUp}, false, 5, kFieldX + 4},
      {"End on a full text: on the last character",
       "abcde",
       {key::kHome, key::kEnd, key::kUp},
       true,
       5,
       kFieldX + 4},
      {"End on a short text: behind it",
       "abc",
       {key::kHome, key::kEnd, key::kUp},
       true,
       5,
       kFieldX + 3},
      {"full default: one cell behind the field", "abcde", {key::kUp}, true, 5, kFieldX + 5},
      {"Right stops on the last cell",
       "abcde",
       {key::kHome, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight,
        key::kUp},
       true,
       5,
       kFieldX + 4},
      {"Home", "abc", {key::kHome, key::kUp}, true, 5, kFieldX},
      {"Del keeps the cursor",
       "abc",
       {key::kLeft, key::kLeft, key::kDel, key::kUp},
       true,
       5,
       kFieldX + 1},
      {"Backspace moves left", "abc", {key::kBackspace, key::kUp}, true, 5, kFieldX + 2},
      {"Ins changes nothing on the screen", "abc", {key::kIns, key::kUp}, true, 5, kFieldX + 3},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(pc::Adapter::kVgaColour);
    editMode.insertMode = c.insert;
    Edit(c.def, c.keys, c.maxLen);
    // Up ends the edit without moving the cursor, so this is the position left by the key before
    // it.
    EXPECT_EQ(CursorColumn(), c.column);
    EXPECT_EQ(CursorRow(), kFieldY);
    EXPECT_TRUE(pc::ViewScreen().cursorVisible);
  }
}

// The three edits run without a boot between them, because the mode they hand on is what is
// tested.
TEST_F(LineEditorTest, InsLastsIntoTheNextEdit) {
  ASSERT_TRUE(editMode.insertMode);  // the program starts in insert mode
  // Ins is the first key and uses up firstKey, so the x overwrites the a instead of replacing the
  // whole default.
  EXPECT_EQ(ToStd(Edit("abc", {key::kIns, key::kHome, key::KeyWordOf('x'), key::kEnter})), "xbc");
  EXPECT_FALSE(editMode.insertMode);
  EXPECT_EQ(ToStd(Edit("abc", {key::kHome, key::KeyWordOf('y'), key::kEnter})), "ybc");
  // The second Ins turns inserting on again, so the z goes in front of the a.
  EXPECT_EQ(ToStd(Edit("abc", {key::kIns, key::kHome, key::KeyWordOf('z'), key::kEnter})), "zabc");
  EXPECT_TRUE(editMode.insertMode);
  // A new program starts in insert mode again.
  editMode.insertMode = false;
  EditModeInit();
  EXPECT_TRUE(editMode.insertMode);
}

TEST_F(LineEditorTest, TheCursorTakesTheNormalShape) {
  // Hidden beforehand, so that a visible cursor afterwards must come from the edit itself.
  HideCursor();
  Edit("", {key::kEnter});
  EXPECT_TRUE(pc::ViewScreen().cursorVisible);
  EXPECT_EQ(pc::ViewScreen().cursorStart, 6);
  EXPECT_EQ(pc::ViewScreen().cursorEnd, 7);
}

// SetNormalCursor chooses by keyInput.monoFlag, whereas ShowCursor goes by the video segment; this
// test covers the flag on one colour and one monochrome adapter.
TEST_F(LineEditorTest, SetNormalCursorByMonoFlag) {
  HideCursor();
  SetNormalCursor();
  pc::ScreenView view = pc::ViewScreen();
  EXPECT_TRUE(view.cursorVisible);
  EXPECT_EQ(view.cursorStart, 6);
  EXPECT_EQ(view.cursorEnd, 7);
  Boot(pc::Adapter::kMda);
  HideCursor();
  SetNormalCursor();
  view = pc::ViewScreen();
  EXPECT_TRUE(view.cursorVisible);
  EXPECT_EQ(view.cursorStart, 12);
  EXPECT_EQ(view.cursorEnd, 13);
}

TEST_F(LineEditorTest, WriteAtWritesInTheConsoleAttributeAndLeavesTheCursorBehind) {
  pc::console::SetAttribute(0x4E);
  WriteAt(5, 3, L("hello"));
  EXPECT_EQ(Text(5, 9, 3), "hello");
  for (int x = 5; x <= 9; ++x) EXPECT_EQ(At(x, 3).attr, 0x4E);
  // The text fills columns 5 to 9, so the cursor stands on 5 + 5 = 10.
  EXPECT_EQ(CursorColumn(), 10);
  EXPECT_EQ(CursorRow(), 3);
  // Within a smaller console window the place counts from the window.
  pc::console::SetWindow(21, 11, 60, 15);
  // The window's first cell is (21, 11), so place (2, 2) is column 22 of row 12; Text reads
  // absolute screen positions.
  WriteAt(2, 2, L("ab"));
  EXPECT_EQ(Text(22, 23, 12), "ab");
}

// Calls the insert and delete steps without LineEdit, so the test itself must set up what LineEdit
// would: the field, the text, editPos and the cursor.
TEST_F(LineEditorTest, EditStepsOnTheirOwn) {
  // The steps read the column from the console and not from editPos, so the cursor has to stand on
  // the cell that editPos 1 means.
  MoveCursor(kFieldX, kFieldY);
  LineEditState edit{};
  edit.x = kFieldX;
  edit.y = kFieldY;
  edit.maxLen = 3;
  edit.editText = L("ab");
  edit.editPos = 1;
  edit.key = 'z';
  // The a and b move up one place, z takes index 1, and the whole text is redrawn; editPos and the
  // cursor then both advance by one.
  EditInsertChar(edit);
  EXPECT_EQ(ToStd(edit.editText), "zab");
  EXPECT_EQ(edit.editPos, 2);
  EXPECT_EQ(Text(kFieldX, kFieldX + 2, kFieldY), "zab");
  EditInsertChar(edit);  // full: dropped
  EXPECT_EQ(ToStd(edit.editText), "zab");
  EXPECT_EQ(edit.editPos, 2);
  EXPECT_EQ(CursorColumn(), kFieldX + 1);
  // editPos is 2, so the a goes. The blank written behind "zb" clears the third cell, and the
  // cursor returns to its column.
  EditDeleteChar(edit);
  EXPECT_EQ(ToStd(edit.editText), "zb");
  EXPECT_EQ(Text(kFieldX, kFieldX + 2, kFieldY), "zb ");
  EXPECT_EQ(CursorColumn(), kFieldX + 1);
  edit.editPos = 3;  // behind the text: nothing removed
  EditDeleteChar(edit);
  EXPECT_EQ(ToStd(edit.editText), "zb");
}

// A prompt row on one adapter, with the attribute the caller had set and the two that must show
// during the edit.
struct PromptCase {
  const char* name;
  pc::Adapter adapter;
  uint8_t attr;        // the console attribute on entry
  uint8_t promptAttr;  // while editing
  uint8_t fieldAttr;
};

TEST_F(LineEditorTest, PromptLineAttributes) {
  // The prompt keeps the entry background and gets foreground 15, which also drops the blink bit:
  // 0xC4 becomes 0x4F. The field's attribute ignores the entry attribute and depends on the
  // monochrome flag alone, 0x70 or 0x1F.
  const PromptCase cases[] = {
      {"blue", pc::Adapter::kVgaColour, 0x1F, 0x1F, 0x1F},
      {"black", pc::Adapter::kVgaColour, 0x0F, 0x0F, 0x1F},
      {"blinking red", pc::Adapter::kVgaColour, 0xC4, 0x4F, 0x1F},
      {"mono", pc::Adapter::kMda, 0x1F, 0x1F, 0x70},
      {"mono black", pc::Adapter::kMda, 0x07, 0x0F, 0x70},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.adapter);
    pc::console::SetAttribute(c.attr);
    LenString answer = L("old");
    uint8_t exitKey = 0;
    Script(Typed("ne") + std::vector<uint16_t>{key::kEnter});
    // The prompt has six characters, so from column 3 it fills 3 to 8, and the field of 8 cells
    // starts at 3 + 6 = 9.
    PromptLine(3, 25, 8, L("File: "), answer, exitKey);
    EXPECT_EQ(ToStd(answer), "ne");
    EXPECT_EQ(exitKey, 13);
    // While editing (the row at the first key read): the prompt in columns
    // 3 to 8, the field 9 to 16.
    ASSERT_FALSE(frontEnd_.result.snapshots.empty());
    const pc::host::Snapshot& first = frontEnd_.result.snapshots.front();
    auto cell = [&first](int x) { return testing::Cell{first.Char(x, 25), first.Attr(x, 25)}; };
    EXPECT_EQ(cell(3), (testing::Cell{'F', c.promptAttr}));
    EXPECT_EQ(cell(8), (testing::Cell{' ', c.promptAttr}));
    // The default "old" is already in the field before any key is read.
    EXPECT_EQ(cell(9), (testing::Cell{'o', c.fieldAttr}));
    // LineEdit writes only the default at first; the field's last cell has its colour because
    // PromptLine lays out all the blanks beforehand.
    EXPECT_EQ(cell(16), (testing::Cell{' ', c.fieldAttr}));
    // The cell behind the field must not have the field's attribute. Where the entry attribute is
    // the same one, as in the blue row, the cell is only compared with 0.
    EXPECT_NE(cell(17).attr, c.fieldAttr == c.attr ? 0 : c.fieldAttr);
    // Afterwards: prompt and answer in the entry attribute, the field's rest cleared in it.
    EXPECT_EQ(Text(3, 16, 25), "File: ne      ");
    // The closing redraw covers all 14 cells: 6 of the prompt, 2 of the answer and 8 - 2 = 6
    // blanks.
    for (int x = 3; x <= 16; ++x) EXPECT_EQ(At(x, 25).attr, c.attr) << x;
    // PromptLine changes the console's attribute twice, so it has to put the caller's back.
    EXPECT_EQ(pc::console::Attribute(), c.attr);
  }
}

// On Esc the answer is the default again, so exitKey is the caller's one sign that the edit was
// given up and not confirmed with Enter.
TEST_F(LineEditorTest, PromptLineEscKeepsTheDefault) {
  pc::console::SetAttribute(0x07);
  LenString answer = L("report.txt");
  uint8_t exitKey = 0;
  Script(Typed("zz") + std::vector<uint16_t>{key::kEsc});
  PromptLine(1, 25, 12, L("Name? "), answer, exitKey);
  EXPECT_EQ(ToStd(answer), "report.txt");
  EXPECT_EQ(exitKey, 27);
  // The field covers columns 7 to 18: ten characters of the name and two blanks. Column 19 lies
  // behind it and was blank already.
  EXPECT_EQ(Text(1, 19, 25), "Name? report.txt   ");
}

}  // namespace
}  // namespace screen
