// Code page 437, the PC's character set, as Unicode: every byte 0..255 has a
// glyph, the control range 1..31 and 127 included, as the display shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::host {

// The glyph the display shows for a character byte (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t ch);

// The character byte whose glyph is codePoint; false when code page 437 has none.
bool UnicodeToCp437(char32_t codePoint, uint8_t* ch);

// Appends codePoint to out in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// The glyphs of count character bytes as UTF-8 text.
std::string Cp437ToUtf8(const uint8_t* text, std::size_t count);

// Decodes UTF-8 text into code page 437 bytes; a code point without a glyph
// (or a broken sequence) becomes '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace pc::host
