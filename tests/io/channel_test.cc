// Channels: record ends, conversion warnings, files created new or appended, and the
// forward line reader of the input channel.
#include "io/channel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "io/input_file.h"
#include "io/stop.h"
#include "test_support.h"

namespace corvane {
namespace {

using testing::crlf;
using testing::TempDir;

TEST(Channel, ConversionErrorWarnsOncePerRecordAndGoesOn) {
  MemoryPlatform io;
  ConsoleChannel con(io);
  static const Layout two{"2I3"};
  con.put(two, {1234, 56789});              // both fields overflow: one warning
  con.put(two, {1, 2, 3, 4000});            // two records, the second overflows
  EXPECT_EQ(io.console, crlf("******\n  1  2\n  3***\n"));
  EXPECT_EQ(io.errors,
            "corvane: warning: output conversion error, unit 6, file stdout\n"
            "corvane: warning: output conversion error, unit 6, file stdout\n");
  // A console that goes nowhere (the check of the input) warns of nothing.
  MemoryPlatform quiet;
  quiet.no_console = true;
  ConsoleChannel silent(quiet);
  silent.put(two, {1234, 56789});
  EXPECT_EQ(quiet.errors, "");
}

TEST(Channel, ListLineAndOpenRecord) {
  MemoryPlatform io;
  ConsoleChannel con(io);
  static const Layout a{"A"};
  con.list({10, " error: cannot open C:\\corvane\\corvane_out.txt"});
  con.line(" error: (QUIT) missed.");
  con.put_open(a, {"prompt...."});
  con.end_open_record();
  EXPECT_EQ(io.console, crlf("          10 error: cannot open C:\\corvane\\corvane_out.txt\n"
                             " error: (QUIT) missed.\nprompt....\n"));
}

TEST(FileChannel, NewRefusesAnExistingFileAndAppendAddsToIt) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  {
    FileChannel f(io, 33, "a.dat", "C:\\corvane\\a.dat");
    ASSERT_EQ(f.open_new(), 0);
    f.line("one");
    EXPECT_EQ(f.close(), 0);
  }
  {
    FileChannel f(io, 33, "a.dat", "C:\\corvane\\a.dat");
    EXPECT_EQ(f.open_new(), 10);
    EXPECT_FALSE(f.is_open());
    ASSERT_EQ(f.open_append(), 0);
    f.line("two");
  }  // closed by its owner, keeping what was written
  EXPECT_EQ(dir.read("a.dat"), "one\r\ntwo\r\n");
  FileChannel g(io, 55, "missing.dat", "m");
  EXPECT_EQ(g.open_append(), 29);
  FileChannel h(io, 55, std::string(300, 'n'), "n");
  EXPECT_EQ(h.open_new(), 43);
}

TEST(FileChannel, SymbolicLinkIsNeverFollowedForWriting) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  dir.write("target", "keep");
  ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
  FileChannel f(io, 11, "link", "l");
  EXPECT_EQ(f.open_new(), 10);
  EXPECT_NE(f.open_append(), 0);
  EXPECT_EQ(dir.read("target"), "keep");
}

// Files of this process may not grow beyond `bytes` while it lives: a write past that fails
// with EFBIG instead of a signal.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) : handler(std::signal(SIGXFSZ, SIG_IGN)) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
  }
  struct rlimit old {};
  void (*handler)(int);
};

TEST(FileChannel, FailedWriteIsFatalAndTakesBackItsBlock) {
  // Files may not grow beyond the limit: the write fails with EFBIG instead of a signal, and
  // what the failing block had put in the file is taken back, so that the file ends on its
  // last whole block: a block of one record cut after one byte, and one of 2000 records
  // handed to the file in 64 KiB pieces, the first whole and the second cut.
  struct Row {
    rlim_t limit;
    int records;  // of the second block
  };
  const std::string first = crlf("block 1\n");
  const std::string record(48, 'x');
  for (const Row& row : {Row{first.size() + 1, 1}, Row{100000, 2000}}) {
    SCOPED_TRACE(row.limit);
    TempDir dir;
    MemoryPlatform io(dir.path());
    std::string what;
    {
      const FileSizeLimit limit(row.limit);
      FileChannel f(io, 11, "big.txt", "C:\\corvane\\corvane_out.txt");
      try {
        EXPECT_EQ(f.open_new(), 0);
        f.line("block 1");
        EXPECT_EQ(f.close(), 0);
        EXPECT_EQ(f.open_append(), 0);
        for (int r = 0; r < row.records; ++r) f.line(record);
        f.close();
      } catch (const Fatal& e) {
        what = e.text;
      }
    }
    EXPECT_EQ(what, "error during write, unit 11, file C:\\corvane\\corvane_out.txt");
    EXPECT_EQ(dir.read("big.txt"), first);
  }
}

TEST(FileChannel, AGatheringChannelHoldsWholeBlocksUntilAnErrorLineOrAWriteOut) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  FileChannel f(io, 11, "out.txt", "C:\\corvane\\corvane_out.txt");
  f.gather();
  std::string blocks;
  ASSERT_EQ(f.open_new(), 0);
  for (int b = 1; b <= 200; ++b) {
    if (b > 1) {
      ASSERT_EQ(f.open_append(), 0);
    }
    f.line("block " + std::to_string(b));
    blocks += crlf("block " + std::to_string(b) + "\n");
    ASSERT_EQ(f.close(), 0);
  }
  EXPECT_EQ("", dir.read("out.txt"));  // held: one write for all of them, later
  // A line on the error stream writes out the whole blocks, not the records of an open one.
  ASSERT_EQ(f.open_append(), 0);
  f.line("open block");
  io.error_line("corvane: warning: something");
  EXPECT_EQ(blocks, dir.read("out.txt"));
  ASSERT_EQ(f.close(), 0);
  f.write_out();
  EXPECT_EQ(blocks + crlf("open block\n"), dir.read("out.txt"));
  // A MiB of whole blocks is written without being asked.
  const std::string record(100, 'x');
  for (int b = 0; b < 11000; ++b) {
    ASSERT_EQ(f.open_append(), 0);
    f.line(record);
    ASSERT_EQ(f.close(), 0);
  }
  const std::size_t on_disk = dir.read("out.txt").size();
  EXPECT_GE(on_disk, std::size_t{1} << 20);
  EXPECT_LT(on_disk, 11000 * (record.size() + 2));
}

TEST(FileChannel, AGatheringChannelFailsWhereOneThatWritesEveryBlockFails) {
  // Blocks of one to five records and, now and then, of 1500 (written within the block in
  // 64 KiB pieces), under file-size limits that fail the first block, a small one, a large
  // one inside its pieces, and one past a MiB. A channel that gathers whole blocks must end
  // at the same record with the same file as one that writes every block when closed: it
  // writes each block as that one would once the room left is less than it holds.
  const std::string record(48, 'y');
  auto run = [&](rlim_t limit, bool gather, std::string& file) {
    TempDir dir;
    MemoryPlatform io(dir.path());
    int done = 0;  // records and closes that went through
    {
      const FileSizeLimit set(limit);
      FileChannel f(io, 11, "out.txt", "C:\\corvane\\corvane_out.txt");
      if (gather) f.gather();
      std::mt19937 rng(5);
      try {
        EXPECT_EQ(f.open_new(), 0);
        for (int b = 0; b < 400; ++b) {
          if (b > 0) {
            EXPECT_EQ(f.open_append(), 0);
          }
          const int records = rng() % 9 == 0 ? 1500 : 1 + static_cast<int>(rng() % 5);
          for (int r = 0; r < records; ++r, ++done) f.line(record);
          f.close();
          ++done;
        }
      } catch (const Fatal& e) {
        EXPECT_EQ(e.text, "error during write, unit 11, file C:\\corvane\\corvane_out.txt");
      }
    }
    file = dir.read("out.txt");
    return done;
  };
  for (const rlim_t limit : {rlim_t{10}, rlim_t{300}, rlim_t{90000}, rlim_t{1500000},
                             rlim_t{1} << 40}) {
    SCOPED_TRACE(limit);
    std::string plain_file, gathered_file;
    const int plain = run(limit, false, plain_file);
    const int gathered = run(limit, true, gathered_file);
    EXPECT_EQ(plain, gathered);
    EXPECT_TRUE(plain_file == gathered_file) << plain_file.size() << " " << gathered_file.size();
    if (limit < 2000000) {
      EXPECT_LE(plain_file.size(), limit);
    } else {
      EXPECT_GT(plain_file.size(), 2000000u);  // every block, from the destructor at the end
    }
  }
}

TEST(InputFile, LinesEndAtLfWithAnOptionalCrAndKeepEightyColumns) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  const std::string long_line = std::string(79, 'a') + "bcdef";
  dir.write("corvane_inp.txt", "one\r\ntwo\nthr\ree\r\r\n\n" + long_line + "\nlast\r");
  InputFile in(io, kInputFile);
  ASSERT_EQ(in.open(), 0);
  std::string line;
  auto pad = [](std::string s) { s.resize(80, ' '); return s; };
  const std::string want[] = {pad("one"), pad("two"), pad("thr\ree\r"), pad(""),
                              std::string(79, 'a') + "b", pad("last\r")};
  std::int64_t number = 0;
  for (const std::string& w : want) {
    ASSERT_TRUE(in.read_a80(line));
    EXPECT_EQ(line, w);
    EXPECT_EQ(++number, in.line_number());
    EXPECT_EQ(w, in.last_line());
    EXPECT_EQ(w == want[4], in.last_line_was_cut()) << number;  // "cdef" stood past column 80
  }
  EXPECT_FALSE(in.read_a80(line));
  EXPECT_EQ(6, in.line_number());
  EXPECT_EQ(in.close(), 0);
}

TEST(InputFile, OnlyBlanksOrALineEndPastColumnEightyAreNoCut) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  const std::string a80(80, 'a');
  dir.write("corvane_inp.txt", a80 + "   \r\n" + a80 + "\r\n" + a80 + "\t\n" + a80 + "\r");
  InputFile in(io, kInputFile);
  ASSERT_EQ(in.open(), 0);
  std::string line;
  for (const bool cut : {false, false, true, true}) {  // a tab and a last CR are characters
    ASSERT_TRUE(in.read_a80(line));
    EXPECT_EQ(a80, line);
    EXPECT_EQ(cut, in.last_line_was_cut()) << in.line_number();
  }
}

TEST(InputFile, AByteOrderMarkAtTheVeryStartIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::string bytes;
    std::vector<std::string> lines;  // the lines read, trailing blanks left out
  } cases[] = {
      {bom + "(MEMO)\r\nEND\r\n", {"(MEMO)", "END"}},
      {bom + "(MEMO)", {"(MEMO)"}},
      {bom, {}},                                         // a mark alone is an empty file
      {bom + "\n", {""}},
      {"(MEMO)\n" + bom + "END\n", {"(MEMO)", bom + "END"}},  // elsewhere: characters
      {bom + bom + "x\n", {bom + "x"}},                  // one mark only
      {"\xEF\xBB(MEMO)\n", {"\xEF\xBB(MEMO)"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    MemoryPlatform io(dir.path());
    dir.write("corvane_inp.txt", c.bytes);
    InputFile in(io, kInputFile);
    ASSERT_EQ(in.open(), 0);
    std::string line;
    for (const std::string& want : c.lines) {
      ASSERT_TRUE(in.read_a80(line)) << want;
      EXPECT_EQ(want + std::string(80 - want.size(), ' '), line);
    }
    EXPECT_FALSE(in.read_a80(line)) << c.bytes;
  }
}

TEST(InputFile, OpenOutcomes) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  InputFile missing(io, kInputFile);
  EXPECT_EQ(missing.open(), 29);
  ASSERT_EQ(mkdir(dir.file("corvane_inp.txt").c_str(), 0755), 0);
  InputFile folder(io, kInputFile);
  EXPECT_EQ(folder.open(), 30);
  io.folder = dir.file("nowhere");
  InputFile nofolder(io, kInputFile);
  EXPECT_EQ(nofolder.open(), 29);
}

}  // namespace
}  // namespace corvane
