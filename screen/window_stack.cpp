// The window stack: each open window keeps, on the program's heap, a record
// of its saved rectangle and cursor and a block of the screen cells it
// covers; closing pops it and puts the cells and the cursor back. Also the
// rectangle copies, fills and cell reads of video memory they rest on.
#include "screen/window_stack.h"

#include <algorithm>
#include <cstring>

#include "pc/dos/process.h"
#include "pc/machine/machine.h"
#include "screen/cursor_control.h"
#include "screen/screen_writer.h"

namespace screen {

WindowStackState windows = {};

namespace {

// A block of memory seen from the host: where it starts and how many bytes
// of the 1 MiB lie from there on.
struct HostBlock {
  uint8_t* bytes;
  uint32_t capacity;
};

HostBlock Resolve(pc::FarPtr p) {
  const uint32_t linear = pc::Linear(p);
  if (linear >= pc::kMemorySize) return {nullptr, 0};
  const pc::FarPtr normal{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
  return {pc::Host(normal), pc::kMemorySize - linear};
}

pc::FarPtr Advance(pc::FarPtr p, uint32_t bytes) {
  const uint32_t linear = pc::Linear(p) + bytes;
  return {static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
}

bool IsNull(pc::FarPtr p) {
  return p.segment == 0 && p.offset == 0;
}

uint8_t* VideoCell(uint32_t offset) {
  return pc::Host({screenWriter.videoSegment, static_cast<uint16_t>(offset)});
}

// count cells between video memory at offset video and the host block;
// cells of video memory past the screen read as zero and are not written.
void CopyCells(uint16_t video, HostBlock block, uint16_t count, bool toScreen) {
  const uint32_t limit = VideoAreaBytes();
  const uint32_t bytes = std::min<uint32_t>(uint32_t{count} * 2, block.capacity & ~1u);
  const uint32_t onScreen = video >= limit ? 0 : std::min<uint32_t>(bytes, (limit - video) & ~1u);
  if (!toScreen) std::memset(block.bytes + onScreen, 0, bytes - onScreen);
  if (!screenWriter.retraceWait) {
    // One block move of words; no port is read.
    if (onScreen == 0) return;
    if (toScreen) {
      std::memcpy(VideoCell(video), block.bytes, onScreen);
    } else {
      std::memcpy(block.bytes, VideoCell(video), onScreen);
    }
    return;
  }
  // One cell per retrace, interrupts enabled again between cells.
  for (uint32_t i = 0; i < onScreen; i += 2) {
    uint8_t cell[2];
    if (toScreen) std::memcpy(cell, block.bytes + i, 2);
    pc::DisableInterrupts();
    WaitForRetrace();
    if (toScreen) {
      std::memcpy(VideoCell(video + i), cell, 2);
    } else {
      std::memcpy(cell, VideoCell(video + i), 2);
    }
    pc::EnableInterrupts();
    if (!toScreen) std::memcpy(block.bytes + i, cell, 2);
  }
}

// The rectangle row by row through the cell copies: row y is cell
// (y - y1) x W of the block. The rows stop where the block would run past
// the end of memory.
void CopyRectRows(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, pc::FarPtr cells, bool toScreen) {
  const int width = x2 - x1 + 1;
  if (width < 1) return;
  for (int y = y1; y <= y2; ++y) {
    const uint32_t start = uint32_t(y - y1) * width * 2;
    if (pc::Linear(cells) + start >= pc::kMemorySize) return;
    const uint16_t video = CellAddress(x1, static_cast<uint8_t>(y));
    const pc::FarPtr row = Advance(cells, start);
    if (toScreen) {
      CopyToScreen(row, video, static_cast<uint16_t>(width));
    } else {
      CopyFromScreen(video, row, static_cast<uint16_t>(width));
    }
  }
}

// The shadow's style test: the low 8 bits are 5 to 9 and the window leaves
// a column to its left.
bool IsShadowed(int16_t x1, int16_t style) {
  const uint8_t low = static_cast<uint8_t>(style);
  return low >= 5 && low <= 9 && x1 > 1;
}

uint16_t SavedBytes(const WindowRecord& r) {
  return static_cast<uint16_t>((r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1) * 2);
}

void StoreRecord(pc::FarPtr at, const WindowRecord& r) {
  pc::WriteWord(at, r.savedCells.offset);
  pc::WriteWord(Advance(at, 2), r.savedCells.segment);
  const uint8_t tail[8] = {r.x1,           r.y1,        r.x2,          r.y2,
                           r.cursorColumn, r.cursorRow, r.cursorStart, r.cursorEnd};
  for (int i = 0; i < 8; ++i) pc::WriteByte(Advance(at, 4 + i), tail[i]);
}

WindowRecord LoadRecord(pc::FarPtr at) {
  WindowRecord r{};
  r.savedCells.offset = pc::ReadWord(at);
  r.savedCells.segment = pc::ReadWord(Advance(at, 2));
  uint8_t tail[8];
  for (int i = 0; i < 8; ++i) tail[i] = pc::ReadByte(Advance(at, 4 + i));
  r.x1 = tail[0];
  r.y1 = tail[1];
  r.x2 = tail[2];
  r.y2 = tail[3];
  r.cursorColumn = tail[4];
  r.cursorRow = tail[5];
  r.cursorStart = tail[6];
  r.cursorEnd = tail[7];
  return r;
}

// A shadow cell keeps its character and takes the shadow colours.
void ShadowCell(int x, int y) {
  const uint8_t cx = static_cast<uint8_t>(x);
  const uint8_t cy = static_cast<uint8_t>(y);
  const uint8_t ch = GetCharAt(cx, cy);
  WriteStrColours(cx, cy, windows.shadowFg, windows.shadowBg, FillString(ch, 1));
}

}  // namespace

void WindowUnitInit() {
  windows.shadowFg = 3;
  windows.shadowBg = 0;
  CursorStartLineInit();
  for (pc::FarPtr& p : windows.windowStack) p = pc::FarPtr{};
  windows.windowCount = 0;
}

void CopyFromScreen(uint16_t from, pc::FarPtr to, uint16_t count) {
  const HostBlock block = Resolve(to);
  if (block.bytes) CopyCells(from, block, count, false);
}

void CopyToScreen(pc::FarPtr from, uint16_t to, uint16_t count) {
  const HostBlock block = Resolve(from);
  if (block.bytes) CopyCells(to, block, count, true);
}

void SaveRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, pc::FarPtr cells) {
  CopyRectRows(x1, y1, x2, y2, cells, false);
}

void RestoreRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, pc::FarPtr cells) {
  CopyRectRows(x1, y1, x2, y2, cells, true);
}

// The one cell goes into a block of the reader's own, as SaveRect would copy it.
void ReadCell(uint8_t x, uint8_t y, uint8_t& attr, uint8_t& ch) {
  uint8_t cell[2] = {0, 0};
  CopyCells(CellAddress(x, y), HostBlock{cell, 2}, 1, false);
  ch = cell[0];
  attr = cell[1];
}

uint8_t GetCharAt(uint8_t x, uint8_t y) {
  uint8_t attr = 0;
  uint8_t ch = 0;
  ReadCell(x, y, attr, ch);
  return ch;
}

void FillArea(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg, uint8_t ch) {
  SetAreaAttr(x1, y1, x2, y2, fg, bg);
  const LenString s = RepeatChar(static_cast<uint8_t>(x2 - x1 + 1), ch);
  for (int y = y1; y <= y2; ++y) WriteChars(x1, static_cast<uint8_t>(y), s);
}

bool PushWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t /*fg*/, int16_t /*bg*/,
                int16_t style) {
  if (windows.windowCount >= kMaxWindows) return false;
  int left = x1;
  int bottom = y2;
  if (IsShadowed(x1, style)) {
    --left;    // the column left of the window
    ++bottom;  // and the row below it, where the shadow falls
  }
  WindowRecord r{};
  r.x1 = static_cast<uint8_t>(left);
  r.y1 = static_cast<uint8_t>(y1);
  r.x2 = static_cast<uint8_t>(x2);
  r.y2 = static_cast<uint8_t>(bottom);
  const int width = r.x2 - r.x1 + 1;
  const int height = r.y2 - r.y1 + 1;
  if (width < 1 || height < 1 || width * height * 2 > 0xFFFF) return false;

  const pc::FarPtr record = pc::HeapAlloc(kWindowRecordBytes);
  if (IsNull(record)) return false;
  r.savedCells = pc::HeapAlloc(SavedBytes(r));
  if (IsNull(r.savedCells)) {
    pc::HeapFree(record, kWindowRecordBytes);
    return false;
  }
  SaveRect(r.x1, r.y1, r.x2, r.y2, r.savedCells);
  GetCursor(r.cursorColumn, r.cursorRow, r.cursorStart, r.cursorEnd);
  StoreRecord(record, r);
  windows.windowStack[windows.windowCount] = record;
  ++windows.windowCount;
  return true;
}

bool OpenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg,
                int16_t style) {
  if (!PushWindow(x1, y1, x2, y2, fg, bg, style)) return false;
  const bool shadowed = IsShadowed(x1, style);
  DrawBox(x1, y1, x2, y2, fg, bg, shadowed ? static_cast<int16_t>(style - 5) : style);
  if (shadowed) {
    for (int y = y1 + 1; y <= y2 + 1; ++y) ShadowCell(x1 - 1, y);
    for (int x = x1; x <= x2 - 1; ++x) ShadowCell(x, y2 + 1);
  }
  return true;
}

void CloseWindow() {
  if (windows.windowCount == 0) return;
  const pc::FarPtr record = windows.windowStack[windows.windowCount - 1];
  const WindowRecord r = LoadRecord(record);
  RestoreRect(r.x1, r.y1, r.x2, r.y2, r.savedCells);
  SetCursorPos(r.cursorColumn, r.cursorRow);
  SetCursorShape(r.cursorStart, r.cursorEnd);
  pc::HeapFree(r.savedCells, SavedBytes(r));
  pc::HeapFree(record, kWindowRecordBytes);
  windows.windowStack[windows.windowCount - 1] = pc::FarPtr{};
  --windows.windowCount;
}

}  // namespace screen
