// Length-prefixed text: construction, appending, searching.
#include "base/len_string.h"

#include <algorithm>
#include <cstring>

LenString MakeLen(std::string_view s) {
  return MakeLen(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

LenString MakeLen(const uint8_t* bytes, std::size_t count) {
  LenString r;
  // The minimum is taken before narrowing to a byte, so a count of 256 becomes 255 instead of
  // wrapping to 0.
  r.length = static_cast<uint8_t>(std::min<std::size_t>(count, LenString::kMax));
  if (r.length > 0) std::memcpy(r.text, bytes, r.length);
  return r;
}

LenString Repeat(uint8_t ch, int count) {
  LenString r;
  r.length = static_cast<uint8_t>(std::clamp(count, 0, LenString::kMax));
  std::memset(r.text, ch, r.length);
  return r;
}

void Append(LenString& s, uint8_t ch) {
  if (s.length < LenString::kMax) s.text[s.length++] = ch;
}

void Append(LenString& s, const LenString& tail) {
  int room = LenString::kMax - s.length;
  // With 250 characters held and 7 to add, room is 5 and the last 2 are dropped.
  int n = std::min<int>(room, tail.length);
  if (n > 0) std::memcpy(s.text + s.length, tail.text, n);
  s.length = static_cast<uint8_t>(s.length + n);
}

void Append(LenString& s, std::string_view tail) {
  Append(s, MakeLen(tail));
}

LenString Concat(const LenString& a, const LenString& b) {
  LenString r = a;
  Append(r, b);
  return r;
}

LenString SubStr(const LenString& s, int first, int count) {
  // Raising first leaves count alone: first -2 with count 3 still yields characters 1 to 3.
  if (first < 1) first = 1;
  if (first > s.length || count <= 0) return LenString{};
  // At least one character remains here: first 5 and count 10 in a 6-character text give min(10,
  // 2) = 2.
  int n = std::min(count, s.length - first + 1);
  return MakeLen(s.text + first - 1, n);
}

LenString Left(const LenString& s, int count) {
  return SubStr(s, 1, count);
}

int Find(const LenString& needle, const LenString& s) {
  if (needle.length == 0 || needle.length > s.length) return 0;
  const uint8_t* end = s.text + s.length;
  const uint8_t* hit = std::search(s.text, end, needle.text, needle.text + needle.length);
  // A hit at offset 2 is position 3, which keeps 0 free to mean no match.
  return hit == end ? 0 : static_cast<int>(hit - s.text) + 1;
}

bool StartsWith(const LenString& s, std::string_view prefix) {
  return prefix.size() <= s.length && std::memcmp(s.text, prefix.data(), prefix.size()) == 0;
}

bool operator==(const LenString& a, const LenString& b) {
  // Only the first length bytes decide; whatever lies beyond them in text is ignored.
  return a.length == b.length && std::memcmp(a.text, b.text, a.length) == 0;
}

bool operator==(const LenString& a, std::string_view b) {
  return a.length == b.size() && std::memcmp(a.text, b.data(), b.size()) == 0;
}

std::string ToStd(const LenString& s) {
  // Passing the length keeps zero bytes in the result.
  return std::string(reinterpret_cast<const char*>(s.text), s.length);
}
