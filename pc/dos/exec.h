// DOS EXEC (load and run) and the running child: its memory, the largest
// free block, filled with a pattern; its program prefix with the inherited
// handles; the prefix DOS calls current. A child is a host program run by
// the front end, or a program that a test installs to run inside the PC.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pc/machine/machine.h"

namespace pc {

// A program that runs inside the virtual PC when EXEC names a file of its
// name: the console, the BIOS and DOS are its own while it runs; it ends by
// returning or by DOS terminate.
struct InProcessProgram {
  std::string fileName;          // "ROWS25.COM": the last part of the name, without regard to case
  uint16_t paragraphs = 0x0100;  // the memory it needs beside its program prefix
  uint16_t startError = 0;       // not 0: EXEC answers this error and runs nothing
  std::function<void()> body;
};

constexpr int kInProcessPrograms = 8;
// A host program is given what a small program of the PC would need.
constexpr uint16_t kHostProgramParagraphs = 0x1000;
// Every byte of a child's memory holds this before its prefix is built.
constexpr uint8_t kChildMemoryFill = 0x5A;

struct ExecState {
  uint16_t childPsp = 0;  // the prefix of the child that runs; 0: none
  InProcessProgram programs[kInProcessPrograms];
  int programCount = 0;
  uint32_t childrenRun = 0;
};

// Installs a program of the machine; false when the table is full.
bool InstallProgram(const InProcessProgram& program);

// The program prefix DOS takes handles from: the running child's, else the
// loaded program's; 0 before a program is loaded.
uint16_t CurrentPsp();

namespace dos {
// 4B00h: loads and runs the program file with the parameter block (the
// environment segment, 0 for the current one; far addresses of the command
// tail and of two FCBs); answers when it has ended.
uint16_t Exec(std::string_view path, FarPtr parameterBlock);
// The fields of the parameter block.
constexpr uint16_t kExecEnvironment = 0x00;  // word
constexpr uint16_t kExecTail = 0x02;         // far pointer
constexpr uint16_t kExecFcb1 = 0x06;         // far pointer
constexpr uint16_t kExecFcb2 = 0x0A;         // far pointer
// 62h.
uint16_t GetPsp();
}  // namespace dos

}  // namespace pc
