// The bookmake program under hostile but fair use: links and names planted
// around its output, the source given as the output, a target the user may
// not write, sources that are huge or that try to smuggle a carrier tag or
// terminal commands into its messages. Each case runs the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/bookmake/carrier_checks_test_support.h"

namespace bookmake {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // who runs the program when the test runs as root

struct ToolRun {
  int exitCode = -1;
  std::string error;  // what it wrote on standard error
  long peakKb = 0;    // its peak resident size
};

// Runs bookmake with args, its standard error in a file; asOtherUser: as a
// user without root's right to write any file, when the test runs as root.
ToolRun RunBookmake(const std::vector<std::string>& args, const fs::path& errorFile,
                    bool asOtherUser = false) {
  std::vector<std::string> words = {BOOKMAKE_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(126);
    if (asOtherUser && geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ToolRun run;
  int status = 0;
  rusage usage{};
  EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKb = usage.ru_maxrss;
  std::ifstream in(errorFile, std::ios::binary);
  run.error.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The title line the probe prints: the book it really carries.
std::string ProbeTitle(const fs::path& program, const fs::path& outputFile) {
  const std::string line = layout::FirstOutputLine(program.string(), outputFile.string());
  return line.size() > 18 ? line.substr(18) : "";
}

// The names in a folder, so that a test sees that no temporary file stayed.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The line bookmake writes when it refuses: "bookmake: FILE" and the rest.
std::string Refusal(const fs::path& file, const std::string& rest) {
  return std::string("bookmake: ").append(file.string()).append(rest).append("\n");
}

class BookmakeToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TEST_WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    probe = dir / "out" / "probe";
    fs::copy_file(CARRIER_PROBE_PATH, probe);
    source = dir / "book.src";
    WriteFile(source, ".title Fresh\nA line\n");
    errors = dir / "errors.txt";
  }
  ToolRun Run(const std::vector<std::string>& args, bool asOtherUser = false) {
    return RunBookmake(args, errors, asOtherUser);
  }
  fs::path dir, probe, source, errors;
};

TEST_F(BookmakeToolTest, ALinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
  const fs::path victim = dir / "victim";
  WriteFile(victim, "precious");
  const fs::path output = dir / "out" / "copy";
  fs::create_symlink(victim, dir / "out" / "copy.bookmake-tmp");
  const ToolRun run = Run({source, probe, output});
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_TRUE(ReadFile(victim) == "precious") << "the file behind the link was overwritten";
  EXPECT_FALSE(fs::is_symlink(output));
  EXPECT_EQ(ProbeTitle(output, dir / "title.txt"), "Fresh");
  EXPECT_EQ(Names(dir / "out"), (std::vector<std::string>{"copy", "copy.bookmake-tmp", "probe"}));
}

TEST_F(BookmakeToolTest, TheSourceIsNeverTheOutput) {
  fs::create_hard_link(source, dir / "other-name.src");
  fs::create_symlink(source, dir / "link.src");
  const std::string before = ReadFile(source);
  for (const fs::path& output : {source, dir / "other-name.src", dir / "link.src"}) {
    SCOPED_TRACE(output);
    const ToolRun run = Run({source, probe, output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.error, Refusal(output, ": is the book source itself"));
    EXPECT_TRUE(ReadFile(source) == before) << "the source changed";
    EXPECT_TRUE(fs::is_symlink(dir / "link.src"));
  }
  // In place, with the source as the target.
  const ToolRun run = Run({source, source});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(ReadFile(source) == before) << "the source changed";
}

TEST_F(BookmakeToolTest, InPlaceOntoALinkWritesTheFileItNames) {
  const fs::path link = dir / "link-to-probe";
  fs::create_symlink(probe, link);
  const ToolRun run = Run({source, link});
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ProbeTitle(probe, dir / "title.txt"), "Fresh");
  EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{"probe"});
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"book.src", "errors.txt", "link-to-probe", "out",
                                                  "title.txt"}));
}

TEST_F(BookmakeToolTest, ATargetTheUserMayNotWriteIsRefusedAndModeBitsAreKept) {
  // A folder everyone may write, as the case needs: only the file is locked.
  fs::permissions(dir, fs::perms::all);
  fs::permissions(dir / "out", fs::perms::all);
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(probe, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = ReadFile(probe);
  ToolRun run = Run({source, probe}, true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.error, Refusal(probe, ": cannot be written: Permission denied"));
  EXPECT_TRUE(ReadFile(probe) == before) << "the target changed";
  EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{"probe"});

  // Writable, with unusual mode bits: written in place, the bits kept.
  const auto mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_exec | fs::perms::set_gid;
  fs::permissions(probe, mode);
  run = Run({source, probe});
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_EQ(fs::status(probe).permissions(), mode);
  EXPECT_EQ(ProbeTitle(probe, dir / "title.txt"), "Fresh");
}

TEST_F(BookmakeToolTest, OutputsThatAreNoPlainFileAreRefusedAndLeaveNothingBehind) {
  fs::create_directories(dir / "out" / "folder");
  ASSERT_EQ(mkfifo((dir / "out" / "fifo").c_str(), 0644), 0);
  fs::create_symlink(dir / "missing", dir / "out" / "dangling");
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"folder", "is not a plain file"},
      {"fifo", "is not a plain file"},
      {"dangling", "is a link to a file that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path output = dir / "out" / c.name;
    const ToolRun run = Run({source, probe, output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.error, Refusal(output, std::string(": ").append(c.message)));
  }
  EXPECT_EQ(Names(dir / "out"), (std::vector<std::string>{"dangling", "fifo", "folder", "probe"}));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A source, and what bookmake answers for it: the exit code, the message
// after "bookmake: SOURCE:" (empty when it is taken), the title it gives.
struct SourceCase {
  const char* name;
  std::string source;
  std::string message;
  const char* title;
};

TEST_F(BookmakeToolTest, SourcesAreTakenOrRefusedWithTheirLine) {
  const std::string wide(250, 'w');
  const SourceCase cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF.title Marked\nx\n", "", "Marked"},
      {"raw CR in a title", ".title @@BOOKBLOCKS@@\r\\x0A\nx\n",
       ":1: a text cannot hold byte 13 (a CR ends the line)", nullptr},
      {"raw CR in a section name", "x\n.section a\rb\ny\n",
       ":2: a text cannot hold byte 13 (a CR ends the line)", nullptr},
      {"book tag across two lines", "x\n@@BOOKBLOCKS@@\n\\x0Ay\n",
       ":2: the book would hold the book carrier tag, which only the program may hold", nullptr},
      {"fragment tag across two lines", "@@FRAGMENTS@@@\n\\x0A\n",
       ":1: the book would hold the fragment table tag, which only the program may hold", nullptr},
      {"terminal command in a message", "x\n.\x1B[2J\x07\n",
       ":2: unknown directive .\\x1B[2J\\x07 (write \\. for a text line that begins with a full "
       "stop)",
       nullptr},
      {"empty section name", "x\n.section\ny\n", ":2: a section needs a name that is not blank",
       nullptr},
      {"blank section name", "x\n.section    \ny\n", ":2: a section needs a name that is not blank",
       nullptr},
      {"margin and text past 255 columns", std::string(".margin 10\nx\n") + wide + "\n",
       ":3: line over 255 columns with the left margin of 10 (260)", nullptr},
      {"margin set after the line", wide + "\n.margin 6\n",
       ":1: line over 255 columns with the left margin of 6 (256)", nullptr},
      {"margin and text at 255 columns", std::string(".title Fits\n.margin 5\n") + wide + "~\n", "",
       "Fits"},
      {"run lines have no margin", ".title Runs\n.margin 200\n.runs 7 'a' 255\n", "", "Runs"},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(source, c.source);
    const fs::path output = dir / "out" / "copy";
    fs::remove(output);
    const ToolRun run = Run({source, probe, output});
    if (c.message.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.error;
      EXPECT_EQ(ProbeTitle(output, dir / "title.txt"), c.title);
      // The written program holds each tag once, so it takes a book again.
      EXPECT_EQ(Run({source, output}).exitCode, 0);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.error, Refusal(source, c.message));
      EXPECT_FALSE(fs::exists(output));
    }
    EXPECT_EQ(run.error.find('\x1B'), std::string::npos);
  }
}

TEST_F(BookmakeToolTest, FileNamesInMessagesShowTheirControlBytes) {
  const fs::path missing = dir / "no\x1B[2Jsuch";
  const ToolRun run = Run({missing, probe});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.error, Refusal(dir, "/no\\x1B[2Jsuch: cannot be opened for reading"));
}

// Sources of 20 MB that pass a limit early: refused at that line with the
// memory of the book, never of the source. A run that read the whole source
// would hold its 20 MB at least; bookmake's own peak, with a sanitizer's
// too, stays well below that.
TEST_F(BookmakeToolTest, AHugeSourceIsRefusedAtItsFirstLinePastALimitInBoundedMemory) {
  constexpr std::size_t kSourceBytes = 20 << 20;
  constexpr long kPeakLimitKb = kSourceBytes / 1024;
  std::string runs = ".runs";
  while (runs.size() < 60000) runs += " 7 'a' 0";
  struct Case {
    const char* name;
    std::string line;  // repeated to fill the source
    const char* message;
  };
  const Case cases[] = {
      {"empty lines", "\n", ":16801: more than 16800 lines"},
      {"one line without an end", "x", ":1: source line over 65536 bytes"},
      {"long run lines", runs + "\n", ":3: text over 64512 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(source, std::ios::binary | std::ios::trunc);
      std::string block;
      while (block.size() < (1 << 20)) block += c.line;
      for (std::size_t written = 0; written < kSourceBytes; written += block.size()) out << block;
    }
    const ToolRun run = Run({source, probe, dir / "out" / "copy"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.error, Refusal(source, c.message));
    EXPECT_LT(run.peakKb, kPeakLimitKb);
    EXPECT_FALSE(fs::exists(dir / "out" / "copy"));
  }
}

}  // namespace
}  // namespace bookmake
