// Text files as the language runtime keeps them for the program: a name
// bound to a DOS handle, an output buffer that reaches a disk file only when
// it is full or the file is closed and a device after every write, the empty
// name standing for the standard input and output, and the outcome of a
// failed operation kept until the program collects it.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

constexpr uint16_t kTextBufferBytes = 128;  // the buffer every text file has of its own

// Outcomes of the runtime's own beside the DOS error codes.
constexpr uint16_t kIoDiskWriteError = 101;  // the disk took fewer bytes than were written
constexpr uint16_t kIoFileNotOpen = 103;

struct TextFile {
  LenString name;     // as assigned; empty: the standard input or output
  bool open;          // opened by ResetText or RewriteText and not yet closed
  bool output;        // opened for writing
  bool device;        // a character device: every write is handed on at once
  uint16_t handle;    // the DOS handle while open
  uint8_t* attached;  // a buffer the program attached; nullptr: the file's own
  uint16_t capacity;  // bytes the buffer holds
  uint16_t count;     // bytes waiting in the buffer
  uint8_t own[kTextBufferBytes];
};

struct TextFileState {
  uint16_t ioResult;  // the first failure not yet collected; 0 none
};
extern TextFileState textFiles;

void TextFilesInit();

// A closed file of that name with its own buffer.
void AssignText(TextFile& f, const LenString& name);
// Opens for reading; the empty name is the standard input (handle 0).
void ResetText(TextFile& f);
// Creates or truncates with the normal attribute, for writing; the empty
// name is the standard output (handle 1).
void RewriteText(TextFile& f);
// Writes go through buffer (bytes long) from now on.
void AttachTextBuffer(TextFile& f, uint8_t* buffer, uint16_t bytes);
// One write of bytes, of a text, of a character, of a line end (CR LF).
void WriteBytes(TextFile& f, const uint8_t* bytes, uint16_t count);
void WriteText(TextFile& f, const LenString& text);
void WriteChar(TextFile& f, uint8_t ch);
void WriteLineEnd(TextFile& f);
// Writes what waits in the buffer and closes; the standard handles stay open.
void CloseText(TextFile& f);
// Erases the file of the assigned name.
void EraseText(TextFile& f);
// The outcome of the operations since the last call (0: all succeeded), cleared.
uint16_t IoResult();

}  // namespace viewer
