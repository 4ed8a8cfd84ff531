// DOS EXEC (load and run) and the running child: its memory, the largest
// free block, filled with a pattern; its program prefix with the inherited
// handles; the prefix DOS calls current. A child is a host program run by
// the front end, or a program that a test installs to run inside the PC.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine/exec_state.h"
#include "pc/machine/machine.h"

namespace pc {

// A host program is given what a small program of the PC would need.
constexpr uint16_t kHostProgramParagraphs = 0x1000;
// Every byte of a child's memory holds this before its prefix is built.
constexpr uint8_t kChildMemoryFill = 0x5A;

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
