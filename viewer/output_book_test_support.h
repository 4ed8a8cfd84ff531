// Test support for sending to a file and printing: a fresh virtual PC per
// test whose drive C: and printer are a temporary folder and a file in it,
// the program loaded with a book made by the book maker (packed against the
// carrier's fragments), the printer channel opened as the entry routine
// opens it, and the viewer's state as its start-up leaves it. The book that
// every stream test uses holds every kind of line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos/process.h"
#include "pc/dos/temp_drives_test_support.h"
#include "screen/screen_writer.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/book_model.h"
#include "viewer/book_carrier.h"
#include "viewer/printer_channel.h"
#include "viewer/search_book_test_support.h"

namespace viewer::output_testing {

using namespace search_testing;
namespace fs = std::filesystem;

// The book: a line before the first section, screen-only lines, two
// sections, colour codes, a tab, a form feed, marks inside a line, a
// program entry, both kinds of run line, box-drawing characters (a
// verbatim line), a line too long for the margin, an empty line. Margin 2.
//   1 "Front matter with the nation"   10 chars run "****" and two blanks
//   2 "-C-Shown on the screen only"    11 box-drawing bytes
//   3 "~" (section One from line 4)    12 "-C-Screen only again"
//   4 colour codes                     13 "~" (section Two from line 14)
//   5 "Tab" tab "here"                 14 "Second section line"
//   6 "Form" form feed "feed"          15 255 characters
//   7 "Tilde~inside~text"              16 empty
//   8 "[X-P:echo hi]Run me"            17 "Last line"
//   9 attribute run "=====AAA"
inline const std::string kBoxBytes = "\xC4\xCD\xB3\xBA\xC9\xBB\xC8\xBC\xC1\xC2\xCB\xC5\xDA\xB0";
inline std::string LongText() {
  std::string s;
  for (int i = 0; s.size() < 255; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}
inline bookmake::Book EveryKindOfLine() {
  bookmake::Book book;
  bookmake::SetTitle(book, "Output test");
  book.leftMargin = 2;
  bookmake::AddPlainLine(book, "Front matter with the nation");
  bookmake::AddPlainLine(book, "-C-Shown on the screen only");
  bookmake::AddSection(book, "One");
  bookmake::AddPlainLine(book,
                         "A \x06"
                         "bold\x05 and \x10italic\x11 and \x03under\x04 word");
  bookmake::AddPlainLine(book, "Tab\there");
  bookmake::AddPlainLine(book, "Form\ffeed");
  bookmake::AddPlainLine(book, "Tilde~inside~text");
  bookmake::AddPlainLine(book, "[X-P:echo hi]Run me");
  bookmake::AddAttrRunLine(book, {{0x1E, '=', 5}, {0x70, 'A', 3}});
  bookmake::AddCharRunLine(book, {{0, '*', 4}, {0, 7, 2}});
  bookmake::AddPlainLine(book, kBoxBytes);
  bookmake::AddPlainLine(book, "-C-Screen only again");
  bookmake::AddSection(book, "Two");
  bookmake::AddPlainLine(book, "Second section line");
  bookmake::AddPlainLine(book, LongText());
  bookmake::AddPlainLine(book, "");
  bookmake::AddPlainLine(book, "Last line");
  return book;
}

// Plain lines "Line 1" to "Line count", no margin, no sections.
inline bookmake::Book NumberedLines(int count) {
  bookmake::Book book;
  bookmake::SetTitle(book, "Numbered");
  for (int i = 1; i <= count; ++i) bookmake::AddPlainLine(book, "Line " + std::to_string(i));
  return book;
}

// Key scripts one after the other.
inline std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string CrLf(int count = 1) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "\r\n";
  return s;
}

class OutputTest : public RowPromptTest {
 protected:
  void SetUp() override {}  // each test loads its own program
  void TearDown() override {
    if (pc::IsBound()) RowPromptTest::TearDown();
    machine_.reset();
  }
  // The folder's contents removed, read-only ones too.
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::directory_iterator(folder_, ec)) fs::remove_all(entry.path(), ec);
  }

  // The program with the book on a machine whose C: is the folder (also
  // the current directory), emptied, and whose printer writes to lpt1.out
  // in it.
  void Load(const bookmake::Book& book, int rows = 25) {
    machine_.reset();
    Empty();
    bookmake::Problem problem;
    ASSERT_TRUE(bookmake::BuildBlocks(book, CarrierFragmentTable(), blocks_, problem))
        << bookmake::Describe(problem);
    pc::MachineConfig config;
    config.rows = rows;
    config.driveCRoot = folder_.string();
    config.workingDirectory = folder_.string();
    config.printerPath = (folder_ / "lpt1.out").string();
    frontEnd_ = pc::host::HeadlessFrontEnd{};
    machine_ = pc::NewMachine(config);
    pc::Bind(machine_.get());
    pc::ProgramImage image = CarrierImage();
    image.bookBlocks = blocks_.data();
    ASSERT_TRUE(pc::LoadProgram(image, {}));
    ProgramUnitsInit();
    AttachBookBlocks();
    view.screenRows = static_cast<uint8_t>(rows);
    view.normalAttr = 0x07;
    view.barAttr = 0x70;
    view.promptAttr = 0x1F;
    view.marginString = screen::FillString(' ', view.bookInfo->leftMargin);
    ShowLine(1);
    pc::console::SetAttribute(view.normalAttr);
    screen::HideCursor();
  }

  // The window with line first at its top.
  static void ShowLine(uint16_t first) { SetTopLine(static_cast<uint16_t>(first - 1)); }

  fs::path Path(const std::string& name) const { return folder_ / name; }
  std::string HostFile(const std::string& name) const {
    return pc::testing::TempDrives::Read(Path(name));
  }
  void PutHostFile(const std::string& name, const std::string& bytes,
                   fs::perms rights = fs::perms(0644)) const {
    pc::testing::TempDrives::Write(Path(name), bytes, rights);
  }
  std::string Printed() const { return HostFile("lpt1.out"); }

  pc::testing::TempDrives drives_;
  const fs::path folder_ = drives_.C();
  std::vector<uint8_t> blocks_;
};

}  // namespace viewer::output_testing
