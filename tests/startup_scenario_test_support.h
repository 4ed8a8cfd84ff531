// Support for the scenario tests of the viewer's start-up, key loop, bars,
// section menu and info window: books made in a few lines, the whole program
// run on the headless front end, and readings of the recorded screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "front/headless/headless.h"
#include "front/key_words.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/book_model.h"
#include "viewer/book_carrier.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace scenario {

using namespace pc::host;

// Plain lines "Line k", numbered by their place in the book.
inline void AddNumberedLines(bookmake::Book& book, int count) {
  for (int i = 0; i < count; ++i) {
    bookmake::AddPlainLine(book, "Line " + std::to_string(book.lines.size() + 1));
  }
}

inline bookmake::Book NumberedBook(int lines, const std::string& title = "Scenario") {
  bookmake::Book book;
  bookmake::SetTitle(book, title);
  book.outputOptions = bookmake::kOutputNone;
  AddNumberedLines(book, lines);
  return book;
}

// A book of count sections named by names(k), each a few lines long.
template <typename Names>
bookmake::Book SectionBook(int count, Names names, int linesEach = 3) {
  bookmake::Book book = NumberedBook(0, "Sections");
  for (int k = 1; k <= count; ++k) {
    bookmake::AddSection(book, names(k));
    AddNumberedLines(book, linesEach);
  }
  return book;
}

struct RunSetup {
  pc::Adapter adapter = pc::Adapter::kVgaColour;
  int rows = 25;
  std::vector<std::string> args;
};
inline RunSetup WithArgs(std::vector<std::string> args) {
  return {pc::Adapter::kVgaColour, 25, std::move(args)};
}
inline RunSetup OnDisplay(pc::Adapter adapter, int rows = 25, std::vector<std::string> args = {}) {
  return {adapter, rows, std::move(args)};
}

// Changes the built descriptor: for values that the book maker refuses to
// write (a damaged book).
using Patch = std::function<void(viewer::BookDescriptor&)>;

// The program with the book, run on the script.
inline ScenarioRun RunBook(const bookmake::Book& book, const Script& script,
                           const RunSetup& setup = {}, const Patch& patch = nullptr) {
  std::vector<uint8_t> blocks;
  bookmake::Problem problem;
  EXPECT_TRUE(bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem))
      << bookmake::Describe(problem);
  if (patch && blocks.size() >= sizeof(viewer::BookDescriptor)) {
    patch(*reinterpret_cast<viewer::BookDescriptor*>(blocks.data()));
  }
  Scenario s;
  s.config.adapter = setup.adapter;
  s.config.rows = setup.rows;
  s.image.bookBlocks = blocks.data();
  s.image.fragmentTable = viewer::CarrierFragmentTable();
  s.args = setup.args;
  ScenarioRun run = RunScenario(s, script, viewer::ProgramMain);
  EXPECT_TRUE(run.loaded);
  return run;
}

// The number of the first line in the window, read from text row 2
// ("Line 17" gives 17; 0 when the row does not show a numbered line).
inline int FirstLineShown(const Snapshot& s) {
  const std::string row = s.Row(2);
  if (row.rfind("Line ", 0) != 0) return 0;
  return std::atoi(row.c_str() + 5);
}

// The position field of the bottom bar (columns 4 to 13).
inline std::string PositionField(const Snapshot& s) {
  return s.Text(4, s.rows, 10);
}

inline std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Everything but the cursor: text and attributes of every row.
inline void ExpectSameScreen(const Snapshot& a, const Snapshot& b) {
  ASSERT_EQ(a.rows, b.rows);
  for (int y = 1; y <= a.rows; ++y) {
    EXPECT_EQ(a.Row(y), b.Row(y)) << "row " << y;
    EXPECT_EQ(a.attrs[y - 1], b.attrs[y - 1]) << "row " << y;
  }
}

// Keys, each at a wait point of its own, count times.
inline Script Times(uint16_t key, int count) {
  return Repeat(Key(key), count);
}

}  // namespace scenario
