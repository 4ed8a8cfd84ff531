// Checks on whole executables for the carrier tests: a file's bytes, the
// first line a program prints, and that two copies of a program differ only
// inside the book blocks of the second.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/carrier_file.h"

namespace bookmake::layout {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  Problem problem;
  EXPECT_TRUE(ReadWholeFile(path, bytes, problem)) << Describe(problem);
  return bytes;
}

// Runs program with its standard output in outputFile and answers the first
// line it printed.
inline std::string FirstOutputLine(const std::string& program, const std::string& outputFile) {
  const std::string command =
      std::string("'").append(program).append("' > '").append(outputFile).append("'");
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(outputFile);
  std::string line;
  std::getline(in, line);
  return line;
}

// The two files are of one size, and every byte where they differ (there is
// at least one) lies inside the book blocks of after.
inline void ExpectOnlyBlocksDiffer(const std::vector<uint8_t>& before,
                                   const std::vector<uint8_t>& after) {
  ASSERT_EQ(before.size(), after.size());
  CarrierPlace place;
  Problem problem;
  ASSERT_TRUE(LocateCarrier(after, place, problem)) << problem.message;
  std::vector<std::size_t> diff;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) diff.push_back(i);
  ASSERT_FALSE(diff.empty());
  EXPECT_GE(diff.front(), place.bookBlocks);
  EXPECT_LT(diff.back(), place.bookBlocks + book_sizes::kBlockBytes);
}

}  // namespace bookmake::layout
