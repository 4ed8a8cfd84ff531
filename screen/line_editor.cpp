// The line editor: one line typed and edited in a field of fixed width on
// the console, starting from a default text, in insert or overwrite mode;
// the prompt row that puts a prompt and such a field side by side; and the
// console write at a place and the cursor shape that they use.
#include "screen/line_editor.h"

#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"

namespace screen {

EditModeState editMode = {true};

namespace {

using pc::key::kBackspace, pc::key::kBlank, pc::key::kEnter, pc::key::kEsc;
using pc::key::kScanDel, pc::key::kScanDown, pc::key::kScanEnd, pc::key::kScanHome,
    pc::key::kScanIns, pc::key::kScanLeft, pc::key::kScanRight, pc::key::kScanUp;

// The characters taken as typed text: the blank to the right brace.
bool IsEditableChar(uint8_t ch) {
  return ch >= 32 && ch <= 125;
}

void WriteText(const LenString& s) {
  pc::console::Write(s.text, s.length);
}

void WriteBlanks(int count) {
  for (int i = 0; i < count; ++i) pc::console::WriteChar(kBlank);
}

void MoveToColumn(int column, uint8_t row) {
  if (column >= 0 && column <= 255) MoveCursor(static_cast<uint8_t>(column), row);
}

void CursorLeft() {
  MoveToColumn(CursorColumn() - 1, CursorRow());
}
void CursorRight() {
  MoveToColumn(CursorColumn() + 1, CursorRow());
}

// Overwrite mode: the key takes the place of the character under the cursor
// (or is appended behind the text) and only it is written.
void EditOverwriteChar(LineEditState& edit) {
  LenString& text = edit.editText;
  if (edit.editPos < 1) return;
  if (edit.editPos <= text.length) {
    text.SetAt(edit.editPos, edit.key);
  } else if (edit.editPos == text.length + 1 && text.length < LenString::kMax) {
    Append(text, edit.key);
  } else {
    return;
  }
  pc::console::WriteChar(edit.key);
  if (edit.editPos == edit.maxLen) {
    CursorLeft();
  } else {
    ++edit.editPos;
  }
}

// The editing keys, after typing has had its turn with the same key.
void HandleEditKey(LineEditState& edit, bool extended) {
  const int length = edit.editText.length;
  if (!extended) {
    switch (edit.key) {
      case kBackspace:
        if (edit.editPos > 1) {
          --edit.editPos;
          EditDeleteChar(edit);
          CursorLeft();
        }
        break;
      case kEsc:
        edit.editText = edit.defaultText;
        WriteAt(edit.x, edit.y, edit.defaultText);
        WriteBlanks(edit.maxLen - edit.defaultText.length);
        break;
      default:
        break;
    }
    return;
  }
  switch (edit.key) {
    case kScanDel:
      EditDeleteChar(edit);
      break;
    case kScanIns:
      editMode.insertMode = !editMode.insertMode;
      break;
    case kScanLeft:
      if (edit.editPos != 1) {
        CursorLeft();
        --edit.editPos;
      }
      break;
    case kScanRight:
      if (edit.editPos < edit.maxLen && edit.editPos < length + 1) {
        CursorRight();
        ++edit.editPos;
      }
      break;
    case kScanHome:
      MoveCursor(edit.x, edit.y);
      edit.editPos = 1;
      break;
    case kScanEnd:
      if (length < edit.maxLen) {
        MoveToColumn(edit.x + length, edit.y);
        edit.editPos = static_cast<int16_t>(length + 1);
      } else {
        MoveToColumn(edit.x + length - 1, edit.y);
        edit.editPos = static_cast<int16_t>(length);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void EditModeInit() {
  editMode.insertMode = true;
}

void WriteAt(uint8_t x, uint8_t y, const LenString& s) {
  MoveCursor(x, y);
  WriteText(s);
}

void SetNormalCursor() {
  const CursorShape shape = NormalCursorShape(keyInput.monoFlag);
  SetCursorShape(shape.startLine, shape.endLine);
}

LenString LineEdit(uint8_t x, uint8_t y, int16_t maxLen, const LenString& def, uint8_t& exitKey) {
  LineEditState edit{};
  edit.x = x;
  edit.y = y;
  edit.maxLen = maxLen;
  edit.defaultText = def;
  edit.editText = def;
  edit.firstKey = true;

  WriteAt(x, y, edit.editText);
  SetNormalCursor();
  edit.editPos = static_cast<int16_t>(edit.editText.length + 1);

  for (;;) {
    edit.key = GetKey();
    const bool extended = keyInput.extendedKey;
    const bool typed = !extended && IsEditableChar(edit.key);

    // A character as the very first key replaces the default text.
    if (edit.firstKey && typed) {
      edit.editText = LenString{};
      MoveCursor(x, y);
      WriteBlanks(maxLen);
      MoveCursor(x, y);
      edit.editPos = 1;
    }
    edit.firstKey = false;

    if (typed && edit.editPos <= edit.maxLen) {
      if (editMode.insertMode) {
        EditInsertChar(edit);
      } else {
        EditOverwriteChar(edit);
      }
    }
    HandleEditKey(edit, extended);

    const bool ends = extended ? (edit.key == kScanUp || edit.key == kScanDown)
                               : (edit.key == kEnter || edit.key == kEsc);
    if (ends) break;
  }
  exitKey = edit.key;
  return edit.editText;
}

void EditInsertChar(LineEditState& edit) {
  LenString& text = edit.editText;
  if (text.length >= edit.maxLen || text.length >= LenString::kMax) return;
  if (edit.editPos < 1 || edit.editPos > text.length + 1) return;
  for (int i = text.length; i >= edit.editPos; --i) text.text[i] = text.text[i - 1];
  text.SetAt(edit.editPos, edit.key);
  ++text.length;

  const uint8_t column = CursorColumn();
  const uint8_t row = CursorRow();
  WriteAt(edit.x, edit.y, text);
  if (edit.editPos < edit.maxLen) {
    MoveToColumn(column + 1, row);
    ++edit.editPos;
  } else {
    MoveCursor(column, row);
  }
}

void EditDeleteChar(LineEditState& edit) {
  LenString& text = edit.editText;
  if (edit.editPos >= 1 && edit.editPos <= text.length) {
    for (int i = edit.editPos; i < text.length; ++i) text.text[i - 1] = text.text[i];
    --text.length;
  }
  const uint8_t column = CursorColumn();
  const uint8_t row = CursorRow();
  WriteAt(edit.x, edit.y, text);
  pc::console::WriteChar(kBlank);  // clears the cell that the text has left
  MoveCursor(column, row);
}

void PromptLine(uint8_t x, uint8_t y, uint8_t width, const LenString& prompt, LenString& answer,
                uint8_t& exitKey) {
  const uint8_t savedAttr = pc::console::Attribute();
  pc::console::SetForeground(15);
  WriteAt(x, y, prompt);
  pc::console::SetAttribute(keyInput.monoFlag ? 0x70 : 0x1F);
  WriteBlanks(width);
  answer = LineEdit(static_cast<uint8_t>(x + prompt.length), y, width, answer, exitKey);
  pc::console::SetAttribute(savedAttr);
  WriteAt(x, y, prompt);
  WriteText(answer);
  WriteBlanks(width - answer.length);
}

}  // namespace screen
