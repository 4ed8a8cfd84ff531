// A reader of the stored book layout for tests: reads descriptor fields at
// their byte offsets and decodes lines by the layout's rules alone (line table,
// CR ends, fragments, verbatim lines, run fields and their escapes), apart
// from the writer, so that round trips check the writer against the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/book_sizes.h"
#include "tools/bookmake/book_model.h"

namespace bookmake::layout {

constexpr std::size_t kTextStart = book_sizes::kDescriptorBytes;
constexpr std::size_t kTextBytes = book_sizes::kTextBytes;

inline uint16_t WordAt(const std::vector<uint8_t>& b, std::size_t offset) {
  return static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8));
}

// The counted text of a slot.
inline std::string SlotAt(const std::vector<uint8_t>& b, std::size_t offset) {
  return std::string(reinterpret_cast<const char*>(&b[offset + 1]), b[offset]);
}

// The stored bytes of line n (1-based), up to its CR, not past the block.
inline std::string StoredLine(const std::vector<uint8_t>& b, int n) {
  std::size_t p = kTextStart + WordAt(b, 0x09A6 + 2 * n);
  std::string out;
  while (p < kTextStart + kTextBytes && b[p] != 13) out.push_back(static_cast<char>(b[p++]));
  return out;
}

// The text form of a plain or verbatim line with its codes kept.
inline std::string PlainText(const std::vector<uint8_t>& b, const uint8_t* table, int n) {
  std::string s = StoredLine(b, n);
  bool packed = b[0x8E01] != 0;
  std::size_t i = 0;
  bool verbatim = packed && !s.empty() && s[0] == 1;
  if (verbatim) i = 1;
  std::string out;
  for (; i < s.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    if (packed && !verbatim && c >= 127 && c <= 254) {
      const uint8_t* slot = table + 7 * (c - 127);
      out.append(reinterpret_cast<const char*>(slot + 1), slot[0]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// The runs of a run line, read field by field: an escape is 0, 0, digit
// ("1".."5" for 9, 10, 13, 26, 27, any other digit 0); anything else is a raw byte.
inline std::vector<Run> DecodeRuns(const std::vector<uint8_t>& b, int n, bool* attrLine = nullptr) {
  std::size_t p = kTextStart + WordAt(b, 0x09A6 + 2 * n);
  const std::size_t end = kTextStart + kTextBytes;
  bool withAttr = b[p] == 27;
  if (attrLine != nullptr) *attrLine = withAttr;
  ++p;
  auto field = [&](uint8_t& value) {
    if (p + 1 < end && b[p] == 0 && b[p + 1] == 0) {
      uint8_t digit = p + 2 < end ? b[p + 2] : 0;
      switch (digit) {
        case '1':
          value = 9;
          break;
        case '2':
          value = 10;
          break;
        case '3':
          value = 13;
          break;
        case '4':
          value = 26;
          break;
        case '5':
          value = 27;
          break;
        default:
          value = 0;
      }
      p += 3;
    } else {
      value = b[p++];
    }
  };
  std::vector<Run> runs;
  while (p < end && b[p] != 13) {
    Run run;
    if (withAttr) field(run.attr);
    field(run.ch);
    field(run.count);
    runs.push_back(run);
  }
  return runs;
}

}  // namespace bookmake::layout
