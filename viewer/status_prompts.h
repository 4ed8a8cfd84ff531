// Prompts on the last screen row: a message that waits for Esc, a one-line
// text entry and a yes/no question.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

struct PromptState {
  uint8_t promptCancelled;  // the key that ended the last entry; 27 means Esc
  uint8_t promptKey;
};
extern PromptState prompts;

void PromptsInit();
void ShowMessageWaitEsc(const LenString& message);
LenString InputLine(const LenString& prompt, const LenString& def);
void AskYesNo(const LenString& question, bool& answer);

// The key loop of every question on the last row: the cursor goes back two
// columns onto the default answer and shows; keys are read into promptKey,
// a to z upper-cased, until a plain key among answers comes (extended keys
// and all others are dropped); the cursor is hidden again. Returns that key.
uint8_t AwaitAnswerKey(const char* answers);

}  // namespace viewer
