// The readers of typed whole numbers: a sign and decimal digits to the end of
// the text, with the command line's hexadecimal form and the page length's
// leading blanks around it.
#include "viewer/whole_numbers.h"

namespace viewer {

namespace {

constexpr std::size_t kColourNumberChars = 6;
constexpr int kPageLengthChars = 8;

// An optional "+" or "-", then one or more decimal digits up to the end of
// text. The callers cut their text first, to at most 8 characters, so the
// value always fits.
bool ReadSignedDecimal(std::string_view text, int32_t& number) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return false;
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  number = negative ? -value : value;
  return true;
}

// One or more hexadecimal digits, either case, up to the end of text.
bool ReadHexadecimal(std::string_view text, int32_t& number) {
  if (text.empty()) return false;
  int32_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return false;
    value = value * 16 + digit;
  }
  number = value;
  return true;
}

}  // namespace

bool ReadWholeNumber(std::string_view text, int32_t& number) {
  const std::string_view s = text.substr(0, kColourNumberChars);
  if (!s.empty() && s[0] == '$') return ReadHexadecimal(s.substr(1), number);
  return ReadSignedDecimal(s, number);
}

bool ReadPageLength(const LenString& answer, int16_t& number) {
  const LenString s = Left(answer, kPageLengthChars);
  std::string_view digits(reinterpret_cast<const char*>(s.text), s.length);
  while (!digits.empty() && digits[0] == ' ') digits.remove_prefix(1);
  int32_t value = 0;
  if (!ReadSignedDecimal(digits, value)) return false;
  if (value < INT16_MIN || value > INT16_MAX) return false;
  number = static_cast<int16_t>(value);
  return true;
}

}  // namespace viewer
