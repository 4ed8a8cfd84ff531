// Prompts on the last screen row: a message that waits for a plain Esc, a
// one-line text entry over the line editor's prompt field, a yes/no
// question, and the answer-key loop that every question on the row shares.
// Each writes over the bottom bar and redraws both bars at its end.
#include "viewer/status_prompts.h"

#include <cstring>

#include "base/upper_case.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/line_editor.h"
#include "screen/screen_writer.h"
#include "viewer/bars.h"
#include "viewer/colour_schemes.h"
#include "viewer/viewer_state.h"

namespace viewer {

PromptState prompts;

namespace {
using pc::key::kEnter, pc::key::kEsc;
constexpr uint8_t kInputFieldWidth = 37;
constexpr int kMessageChars = 80;
}  // namespace

void PromptsInit() {
  prompts.promptCancelled = 0;
  prompts.promptKey = 0;
}

void ShowMessageWaitEsc(const LenString& message) {
  LenString text = MakeLen("  ");
  Append(text, Left(message, kMessageChars));
  Append(text, ".  Press Esc.  ");
  screen::WriteStrAttr(1, view.screenRows, view.promptAttr, text);
  for (;;) {
    const uint8_t key = screen::GetKey();
    if (!screen::keyInput.extendedKey && key == kEsc) break;
  }
  DrawBars();
}

LenString InputLine(const LenString& prompt, const LenString& def) {
  pc::console::SetAttribute(view.promptAttr);
  LenString promptText = MakeLen(" ");
  Append(promptText, prompt);
  LenString answer = def;
  screen::PromptLine(1, view.screenRows, kInputFieldWidth, promptText, answer,
                     prompts.promptCancelled);
  screen::HideCursor();
  screen::MoveCursor(1, 1);
  UseNormalAttr();
  DrawBars();
  return answer;
}

void AskYesNo(const LenString& question, bool& answer) {
  pc::console::SetAttribute(view.promptAttr);
  screen::MoveCursor(1, view.screenRows);
  LenString text = MakeLen(" ");
  Append(text, question);
  Append(text, " ? (Y/N) ");
  WriteAtCursor(text);
  WriteAtCursor(MakeLen(answer ? "Y " : "N "));
  const uint8_t key = AwaitAnswerKey("\rYN");
  if (key != kEnter) answer = key == 'Y';
  UseNormalAttr();
  DrawBars();
}

uint8_t AwaitAnswerKey(const char* answers) {
  screen::MoveCursor(screen::CursorColumn() - 2, view.screenRows);
  screen::ShowCursor();
  for (;;) {
    const uint8_t key = UpperChar(screen::GetKey());
    prompts.promptKey = key;
    if (!screen::keyInput.extendedKey && key != 0 && std::strchr(answers, key) != nullptr) break;
  }
  screen::HideCursor();
  return prompts.promptKey;
}

}  // namespace viewer
