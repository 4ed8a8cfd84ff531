// The program loader: builds the program in conventional memory as DOS
// would: the environment block (the host environment in DOS form), the
// program's memory block with its prefix, resident part and image, and the
// free memory behind it; and the command line as the prefix holds it.

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/dos/memory_arena.h"
#include "pc/dos/process.h"
#include "pc/dos/psp.h"
#include "pc/machine/interrupt_vectors.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

constexpr uint16_t kEnvironmentLimit = 32768;  // DOS keeps an environment below 32 KiB
constexpr uint16_t kParentPsp = 0x0690;        // the command interpreter's prefix

uint16_t Paragraphs(uint32_t bytes) {
  return static_cast<uint16_t>((bytes + 15) / 16);
}

// A host directory of PATH as a DOS path on C:, when it lies under the root of C:.
bool DosPathOf(const std::string& hostDirectory, const std::string& driveCRoot, std::string* dos) {
  namespace fs = std::filesystem;
  if (hostDirectory.empty() || hostDirectory[0] != '/') return false;
  const fs::path dir = fs::path(hostDirectory).lexically_normal();
  if (driveCRoot.empty()) return false;  // no drive C:
  const fs::path root = fs::path(driveCRoot).lexically_normal();
  const fs::path relative = dir.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return false;
  std::string out = "C:\\";
  if (relative != ".") {
    for (const fs::path& part : relative) {
      const std::string name = part.string();
      if (name.empty() || name == ".") continue;
      if (out.size() > 3) out += '\\';
      for (char ch : name) out += DosUpper(ch);
    }
  }
  *dos = out;
  return true;
}

// PATH=dir:dir... as PATH=C:\DIR;C:\DIR, entries outside C: dropped, and
// those too long to hold a file whose full path DOS can name: not even
// "\" and a one-letter name fit behind them.
std::string DosPathVariable(const std::string& value, const std::string& driveCRoot) {
  std::string out;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(':', start);
    if (end == std::string::npos) end = value.size();
    std::string dos;
    if (DosPathOf(value.substr(start, end - start), driveCRoot, &dos) &&
        dos.size() + 2 <= dos::kFullPathChars) {
      if (!out.empty()) out += ';';
      out += dos;
    }
    start = end + 1;
  }
  return out;
}

// The environment block: NAME=value strings, an empty one, the word 1 and
// the program's name; strings that do not fit below the limit are left out.
std::string EnvironmentBlock() {
  const MachineConfig& config = M().config;
  std::string block;
  const size_t tailBytes = 1 + 2 + config.programName.size() + 1;
  for (const std::string& entry : config.environment) {
    std::string dosEntry = entry;
    if (entry.rfind("PATH=", 0) == 0)
      dosEntry = "PATH=" + DosPathVariable(entry.substr(5), config.driveCRoot);
    if (dosEntry.find('=') == std::string::npos || dosEntry.find('\0') != std::string::npos)
      continue;
    if (block.size() + dosEntry.size() + 1 + tailBytes > kEnvironmentLimit) continue;
    block += dosEntry;
    block += '\0';
  }
  block += '\0';
  block += '\x01';
  block += '\0';
  block += config.programName;
  block += '\0';
  return block;
}

void WriteBytes(FarPtr at, const uint8_t* bytes, uint32_t count) {
  const uint32_t start = Linear(at);
  if (bytes == nullptr) {
    std::memset(&M().memory[start], 0, count);
  } else {
    std::memcpy(&M().memory[start], bytes, count);
  }
}

void Fill(FarPtr at, uint8_t value, uint32_t count) {
  std::memset(&M().memory[Linear(at)], value, count);
}

// The command tail: a blank before each argument, at most 126 characters, CR.
void WriteCommandTail(uint16_t psp, const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) tail += " " + arg;
  if (tail.size() > psp::kTailLimit) tail.resize(psp::kTailLimit);
  WriteByte({psp, psp::kTail}, static_cast<uint8_t>(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i) {
    WriteByte({psp, static_cast<uint16_t>(psp::kTail + 1 + i)}, static_cast<uint8_t>(tail[i]));
  }
  WriteByte({psp, static_cast<uint16_t>(psp::kTail + 1 + tail.size())}, psp::kTailEnd);
}

// An unopened FCB: default drive, blank name.
void BlankFcb(uint16_t psp, uint16_t offset) {
  WriteByte({psp, offset}, 0);
  for (uint16_t i = 1; i <= 11; ++i) WriteByte({psp, static_cast<uint16_t>(offset + i)}, ' ');
}

void WritePrefix(uint16_t psp, uint16_t environment, uint16_t blockEnd,
                 const std::vector<std::string>& args) {
  Fill({psp, 0}, 0, 256);
  WriteByte({psp, psp::kExitCall}, 0xCD);  // INT 20h
  WriteByte({psp, psp::kExitCall + 1}, 0x20);
  WriteWord({psp, psp::kBlockTop}, blockEnd);
  WriteWord({psp, psp::kParent}, kParentPsp);
  static constexpr uint8_t kHandles[20] = {1,    1,    1,    0,    2,    0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (uint16_t i = 0; i < kHandleCount; ++i) WriteByte(HandleSlot(psp, i), kHandles[i]);
  WriteWord({psp, psp::kEnvironment}, environment);
  WriteWord({psp, psp::kHandleTableSize}, kHandleCount);
  WriteWord({psp, psp::kHandleTable}, psp::kHandles);
  WriteWord({psp, psp::kHandleTable + 2}, psp);
  WriteByte({psp, psp::kDosCall}, 0xCD);  // INT 21h, RETF
  WriteByte({psp, psp::kDosCall + 1}, 0x21);
  WriteByte({psp, psp::kDosCall + 2}, 0xCB);
  BlankFcb(psp, psp::kFcb1);
  BlankFcb(psp, psp::kFcb2);
  WriteCommandTail(psp, args);
}

// The eight-character name of the program's block: its file name without
// directory and extension.
std::string BlockName(const std::string& programName) {
  std::string name = programName;
  const size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > 8) name.resize(8);
  return name;
}

}  // namespace

bool LoadProgram(const ProgramImage& image, const std::vector<std::string>& args) {
  ProcessState& p = M().process;
  p.loaded = false;
  p.layout = ProgramLayout{};
  p.heapBlockCount = 0;
  p.firstMcb = kFirstMcbSegment;

  const std::string environment = EnvironmentBlock();
  const uint16_t environmentParagraphs = Paragraphs(static_cast<uint32_t>(environment.size()));
  const uint16_t environmentSegment = static_cast<uint16_t>(kFirstMcbSegment + 1);
  const uint16_t programMcb = static_cast<uint16_t>(environmentSegment + environmentParagraphs);
  const uint16_t psp = static_cast<uint16_t>(programMcb + 1);

  // The image behind the resident part, each piece on a paragraph of its own.
  uint32_t paragraph = uint32_t{psp} + kResidentParagraphs;
  auto place = [&paragraph](uint32_t bytes) {
    const FarPtr at{static_cast<uint16_t>(paragraph), 0};
    paragraph += bytes / 16 + (bytes % 16 != 0);  // in 32 bits: a huge piece cannot wrap round
    return at;
  };
  ProgramLayout& l = p.layout;
  l.imageStart = place(image.codeBytes);
  l.bookDescriptor = place(book_sizes::kDescriptorBytes);
  l.bookText = place(book_sizes::kTextBytes);
  l.fragmentTable = place(book_sizes::kFragmentTableBytes);
  l.data = place(image.dataBytes);
  l.stackBottom = place(kStackBytes);
  l.stackTop = {l.stackBottom.segment, static_cast<uint16_t>(kStackBytes)};
  l.heapStart = place(kHeapBytes);
  l.heapEnd = {l.heapStart.segment, static_cast<uint16_t>(kHeapBytes)};
  const uint32_t blockEnd = paragraph;
  // The free block behind needs its MCB below the top of memory.
  if (blockEnd + 1 > kMemoryTopSegment) {
    p.layout = ProgramLayout{};
    return false;
  }
  l.pspSegment = psp;
  l.environmentSegment = environmentSegment;
  l.blockParagraphs = static_cast<uint16_t>(blockEnd - psp);

  Mcb envMcb{'M', psp, environmentParagraphs};
  WriteMcb(kFirstMcbSegment, envMcb, "");
  Fill({environmentSegment, 0}, 0, environmentParagraphs * 16u);
  WriteBytes({environmentSegment, 0}, reinterpret_cast<const uint8_t*>(environment.data()),
             static_cast<uint32_t>(environment.size()));
  Mcb programBlock{'M', psp, l.blockParagraphs};
  WriteMcb(programMcb, programBlock, BlockName(M().config.programName).c_str());
  Mcb freeBlock{'Z', 0, static_cast<uint16_t>(kMemoryTopSegment - blockEnd - 1)};
  WriteMcb(static_cast<uint16_t>(blockEnd), freeBlock, "");

  WritePrefix(psp, environmentSegment, static_cast<uint16_t>(blockEnd), args);
  Fill({static_cast<uint16_t>(psp + psp::kParagraphs), 0}, 0,
       (kResidentParagraphs - psp::kParagraphs) * 16u);
  Fill(l.imageStart, 0xCC, image.codeBytes);
  WriteBytes(l.bookDescriptor, image.bookBlocks, book_sizes::kDescriptorBytes);
  WriteBytes(
      l.bookText,
      image.bookBlocks == nullptr ? nullptr : image.bookBlocks + book_sizes::kDescriptorBytes,
      book_sizes::kTextBytes);
  WriteBytes(l.fragmentTable, image.fragmentTable, book_sizes::kFragmentTableBytes);
  Fill(l.data, 0, image.dataBytes);
  Fill(l.stackBottom, 0, kStackBytes);
  Fill(l.heapStart, 0, kHeapBytes);
  M().stackPointer = l.stackTop;
  p.loaded = true;
  // What DOS and the runtime's start-up set before the program's own code runs.
  M().dos.dta = {psp, psp::kTail};
  TakeOverVectors();
  return true;
}

const ProgramLayout& Layout() {
  return M().process.layout;
}

namespace {

// The loaded program's arguments.
std::vector<std::string> Arguments() {
  if (!M().process.loaded) return {};
  return CommandTailWords(M().process.layout.pspSegment);
}

}  // namespace

std::vector<std::string> CommandTailWords(uint16_t psp) {
  std::vector<std::string> out;
  const uint8_t length = std::min<uint8_t>(ReadByte({psp, psp::kTail}), psp::kTailLimit + 1);
  std::string current;
  for (uint16_t i = 0; i < length; ++i) {
    const char ch = static_cast<char>(ReadByte({psp, static_cast<uint16_t>(psp::kTail + 1 + i)}));
    if (ch == '\r') break;
    if (ch == ' ' || ch == '\t') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

int ArgumentCount() {
  return static_cast<int>(Arguments().size());
}

std::string Argument(int i) {
  const std::vector<std::string> args = Arguments();
  if (i < 1 || i > static_cast<int>(args.size())) return std::string();
  return args[i - 1];
}

}  // namespace pc
