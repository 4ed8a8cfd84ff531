// The text console facility: a text window on the screen, a current text
// attribute, a cursor within the window, writes at the cursor, line insert
// and delete, clearing, text-mode switches, keys, delays, the break check,
// its own retrace wait and the standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace pc {

constexpr uint16_t kFont8x8 = 0x0100;  // added to a text mode: 43 rows on EGA, 50 on VGA

// Initialisation: a display in a mode above 3 other than 7 goes to mode 3;
// the cell under the cursor (bit 7 cleared) gives the text attribute; the
// window is the whole screen; the break check is on.
void ConsoleInit();

// DOS handle 1: the host's standard output when redirected, else the console.
void StdOutWrite(std::string_view text);
// Where standard output goes: a host sets a sink (the host's redirected
// standard output, a test's capture); an empty one means the console.
void SetStdOutSink(std::function<void(std::string_view)> sink);

}  // namespace pc

// The console's services, as the system's code calls them.
namespace pc::console {

bool KeyAvailable();
uint8_t ReadKey();  // an extended key reads as 0, then its scan code

void Write(std::string_view text);  // CR, LF, BS, BEL act; scrolls in the window
void Write(const uint8_t* text, std::size_t count);
void WriteChar(uint8_t ch);

void SetCursor(uint8_t x, uint8_t y);  // window-relative; outside: no move
uint8_t CursorColumn();
uint8_t CursorRow();
void SetWindow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);  // absolute, 1-based
void InsertLine();
void DeleteLine();
void Clear();  // the window, in the text attribute; cursor home

uint8_t Attribute();
void SetAttribute(uint8_t attr);
void SetForeground(uint8_t colour);  // keeps the background, clears bit 7

void TextMode(uint16_t mode);  // mode 3 or 7, optionally + kFont8x8
uint16_t CurrentMode();        // the mode (with kFont8x8) last set or found

void Delay(unsigned milliseconds);
void SetRetraceWait(bool on);
bool RetraceWait();
void SetBreakCheck(bool on);

// How many bells (BEL) the console has sounded since its initialisation.
unsigned BellCount();

}  // namespace pc::console
