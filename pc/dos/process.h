// The program in memory and its end: the loader that builds the program as
// DOS would (memory control block, program prefix, resident part, image with
// the book blocks, data, stack and heap), the heap that serves the window
// stack, the exit-handler chain and the ends of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/book_sizes.h"
#include "pc/dos/dos.h"
#include "pc/machine/machine.h"

namespace pc {

constexpr uint16_t kResidentParagraphs = 0x88;  // program prefix and resident part
constexpr uint32_t kStackBytes = 6000;
constexpr uint32_t kHeapBytes = 4000;

// What the executable carries into its image.
struct ProgramImage {
  const uint8_t* bookBlocks = nullptr;     // descriptor then text block, 101,472 bytes
  const uint8_t* fragmentTable = nullptr;  // 128 slots of 7 bytes
  uint32_t codeBytes = 0x6000;             // the rest of the program's code in the image
  uint32_t dataBytes = 0x2000;             // its data
};

// Where the loader put things.
struct ProgramLayout {
  uint16_t pspSegment = 0;
  uint16_t environmentSegment = 0;
  uint16_t blockParagraphs = 0;  // the program's memory block, sized once at load
  FarPtr imageStart;             // first byte behind the resident part
  FarPtr bookDescriptor;
  FarPtr bookText;
  FarPtr fragmentTable;
  FarPtr data;  // the program's data: the runtime's variables come first
  FarPtr stackBottom, stackTop;
  FarPtr heapStart, heapEnd;
};

// Builds the program in conventional memory; args are the command-line
// arguments after the program name. False when memory is too small.
bool LoadProgram(const ProgramImage& image, const std::vector<std::string>& args);
const ProgramLayout& Layout();

// The program's heap: the window stack's records and saved cells.
FarPtr HeapAlloc(uint16_t bytes);  // {0,0} when the heap cannot supply it
void HeapFree(FarPtr block, uint16_t bytes);
FarPtr HeapTop();  // the top of the heap in use

// The command line as DOS gives it (program prefix tail split at blanks).
int ArgumentCount();
// The words of the command tail of the program prefix at psp, split at blanks and tabs.
std::vector<std::string> CommandTailWords(uint16_t psp);
std::string Argument(int i);  // 1-based

// Exit handlers: one installed handler; each reinstalls the one it replaced.
using ExitHandler = void (*)();
ExitHandler GetExitHandler();
void SetExitHandler(ExitHandler handler);

// The normal end of the program: the exit handlers run, then the process ends.
[[noreturn]] void ExitProgram(uint8_t code);

// Thrown by the ends of the process so that a host (the terminal front end,
// the headless harness) sees the end without the host process ending.
struct ProcessEnded {
  uint8_t exitCode = 0;
};
// Thrown by the headless front end when its key script is used up.
struct ScriptEnded {};

namespace dos {
// DOS 4Ch: terminate with an exit code; the exit handlers do not run.
[[noreturn]] void Terminate(uint8_t code);
// DOS 4Ah: resize a memory block; answers the DOS error code (0 success).
uint16_t ResizeBlock(uint16_t segment, uint16_t paragraphs, uint16_t* largestAvailable = nullptr);
}  // namespace dos

}  // namespace pc
