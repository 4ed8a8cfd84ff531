// The program in memory: the loader that builds the program as DOS would
// (memory control block, program prefix, resident part, image with the book
// blocks, data, stack and heap), the heap that serves the window stack, the
// command line and DOS's resize of a block. The exit-handler chain and the
// ends of the process are the machine's (pc/machine/process_end.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/book_sizes.h"
#include "pc/dos/dos.h"
#include "pc/machine/machine.h"
#include "pc/machine/process_end.h"
#include "pc/machine/process_state.h"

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

namespace dos {
// DOS 4Ah: resize a memory block; answers the DOS error code (0 success).
uint16_t ResizeBlock(uint16_t segment, uint16_t paragraphs, uint16_t* largestAvailable = nullptr);
}  // namespace dos

}  // namespace pc
