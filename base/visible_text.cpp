// Messages that show outside bytes: control bytes become \xHH.
#include "base/visible_text.h"

std::string VisibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 128 up would be negative and wrongly fail the test for 32.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 32 && b != 127) {
      out.push_back(c);
      continue;
    }
    out.append("\\x");
    // Byte 27 splits into 1 and 11, giving \x1B.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}
