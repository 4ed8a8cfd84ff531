// A full-size book for the benchmarks: English text (the GPL-3 licence when
// the host has it, else generated sentences) packed until the text block is
// full.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/book_model.h"
#include "viewer/book_carrier.h"

namespace bench {

// The lines of the GPL-3 licence text; none when the host lacks it.
inline std::vector<std::string> LicenceLines() {
  std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The licence's lines, else generated sentences.
inline std::vector<std::string> EnglishLines() {
  std::vector<std::string> lines = LicenceLines();
  if (lines.empty()) {
    for (int i = 0; i < 700; ++i)
      lines.push_back("the terms and conditions for copying, distribution and modification " +
                      std::to_string(i));
  }
  return lines;
}

inline bool BuildEnglish(const std::vector<std::string>& source, int count,
                         std::vector<uint8_t>& blocks) {
  bookmake::Book book;
  bookmake::SetTitle(book, "English");
  for (int i = 0; i < count; ++i)
    bookmake::AddPlainLine(book, source[static_cast<std::size_t>(i) % source.size()]);
  bookmake::Problem problem;
  return bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem);
}

// English lines, as many as the text block takes.
inline std::vector<uint8_t> EnglishBlocks() {
  const std::vector<std::string> source = EnglishLines();
  int fits = 1, fails = viewer::kMaxLines + 1;
  std::vector<uint8_t> blocks;
  while (fails - fits > 1) {
    const int mid = (fits + fails) / 2;
    (BuildEnglish(source, mid, blocks) ? fits : fails) = mid;
  }
  BuildEnglish(source, fits, blocks);
  return blocks;
}

}  // namespace bench
