// Length-prefixed text of up to 255 characters: every text that crosses the
// system's modules has this form. Characters are bytes of code page 437;
// positions are 1-based, as the documents count them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct LenString {
  static constexpr int kMax = 255;
  uint8_t length = 0;
  uint8_t text[kMax] = {};

  // Character i, 1-based (1..length).
  uint8_t At(int i) const { return text[i - 1]; }
  void SetAt(int i, uint8_t ch) { text[i - 1] = ch; }
  bool Empty() const { return length == 0; }
};

// A text from bytes or a C++ string, cut to 255 characters.
LenString MakeLen(std::string_view s);
LenString MakeLen(const uint8_t* bytes, std::size_t count);
// Count copies of one character (at most 255).
LenString Repeat(uint8_t ch, int count);

// Appends, dropping whatever would pass 255 characters.
void Append(LenString& s, uint8_t ch);
void Append(LenString& s, const LenString& tail);
void Append(LenString& s, std::string_view tail);
LenString Concat(const LenString& a, const LenString& b);

// The count characters from position first (1-based), cut to what exists.
LenString SubStr(const LenString& s, int first, int count);
// The first count characters (all when count >= length).
LenString Left(const LenString& s, int count);
// 1-based position of the first occurrence of needle in s, 0 when none or
// when needle is empty.
int Find(const LenString& needle, const LenString& s);
bool StartsWith(const LenString& s, std::string_view prefix);

bool operator==(const LenString& a, const LenString& b);
bool operator==(const LenString& a, std::string_view b);

// The characters as a host string (bytes unchanged).
std::string ToStd(const LenString& s);
