// Text files as the language runtime keeps them: names passed to DOS as
// ASCIIZ text, the standard handles behind the empty name, bytes gathered
// in the file's buffer and handed to DOS in whole buffers on a disk file or
// at the end of every write on a device, and the first failure kept until
// it is collected.
#include "viewer/text_file.h"

#include <string_view>

#include "pc/dos/dos.h"

namespace viewer {

TextFileState textFiles;

namespace {

// The name as DOS reads it: up to its first NUL.
std::string_view DosName(const TextFile& f) {
  std::string_view name(reinterpret_cast<const char*>(f.name.text), f.name.length);
  return name.substr(0, name.find('\0'));
}

void Fail(uint16_t code) {
  if (textFiles.ioResult == 0) textFiles.ioResult = code;
}

uint8_t* Buffer(TextFile& f) {
  return f.attached != nullptr ? f.attached : f.own;
}

// A handle whose device information says character device.
bool IsDevice(uint16_t handle) {
  uint16_t info = 0;
  return pc::dos::GetDeviceInfo(handle, &info) == 0 && (info & pc::dos::kDeviceIsDevice) != 0;
}

void Opened(TextFile& f, uint16_t handle, bool output) {
  f.open = true;
  f.output = output;
  f.handle = handle;
  f.device = IsDevice(handle);
  f.count = 0;
}

// Hands the waiting bytes to DOS; a short write is a disk write error.
void Flush(TextFile& f) {
  if (f.count == 0) return;
  uint16_t done = 0;
  const uint16_t error = pc::dos::Write(f.handle, Buffer(f), f.count, &done);
  if (error != 0) {
    Fail(error);
  } else if (done != f.count) {
    Fail(kIoDiskWriteError);
  }
  f.count = 0;
}

// Opens for reading, or creates or truncates for writing; the empty name
// is the standard input or output, which is always open.
void OpenText(TextFile& f, bool output) {
  if (f.open) CloseText(f);
  if (f.name.Empty()) {
    Opened(f, output ? pc::dos::kStdOut : pc::dos::kStdIn, output);
    return;
  }
  uint16_t handle = 0;
  const uint16_t error = output ? pc::dos::Create(DosName(f), 0, &handle)
                                : pc::dos::Open(DosName(f), pc::dos::kOpenRead, &handle);
  if (error != 0) {
    Fail(error);
    return;
  }
  Opened(f, handle, output);
}

bool ReadyForOutput(const TextFile& f) {
  if (f.open && f.output) return true;
  Fail(kIoFileNotOpen);
  return false;
}

}  // namespace

void TextFilesInit() {
  textFiles.ioResult = 0;
}

void AssignText(TextFile& f, const LenString& name) {
  f.name = name;
  f.open = false;
  f.output = false;
  f.device = false;
  f.handle = 0;
  f.attached = nullptr;
  f.capacity = kTextBufferBytes;
  f.count = 0;
}

void ResetText(TextFile& f) {
  OpenText(f, false);
}

void RewriteText(TextFile& f) {
  OpenText(f, true);
}

void AttachTextBuffer(TextFile& f, uint8_t* buffer, uint16_t bytes) {
  f.attached = buffer;
  f.capacity = bytes;
  f.count = 0;
}

void WriteBytes(TextFile& f, const uint8_t* bytes, uint16_t count) {
  if (!ReadyForOutput(f)) return;
  uint8_t* buffer = Buffer(f);
  for (uint16_t i = 0; i < count; ++i) {
    if (f.count == f.capacity) Flush(f);
    buffer[f.count++] = bytes[i];
  }
  if (f.device) Flush(f);
}

void WriteText(TextFile& f, const LenString& text) {
  WriteBytes(f, text.text, text.length);
}

void WriteChar(TextFile& f, uint8_t ch) {
  WriteBytes(f, &ch, 1);
}

void WriteLineEnd(TextFile& f) {
  static constexpr uint8_t kLineEnd[] = {13, 10};
  WriteBytes(f, kLineEnd, 2);
}

void CloseText(TextFile& f) {
  if (!f.open) {
    Fail(kIoFileNotOpen);
    return;
  }
  if (f.output) Flush(f);
  f.open = false;
  if (f.handle <= pc::dos::kStdPrn) return;
  const uint16_t error = pc::dos::Close(f.handle);
  if (error != 0) Fail(error);
}

void EraseText(TextFile& f) {
  const uint16_t error = pc::dos::Erase(DosName(f));
  if (error != 0) Fail(error);
}

uint16_t IoResult() {
  const uint16_t result = textFiles.ioResult;
  textFiles.ioResult = 0;
  return result;
}

}  // namespace viewer
