// Faults beyond what the end-to-end cases can set up: models the machine can never hold (the
// run refuses their tables at once with the fatal memory error, before it has touched the
// memory, instead of paging or being killed later), a report replaced while the run waits,
// and numbers that are not finite. The memory cap is global: these tests set it back to the
// machine's before they end.
#include <gtest/gtest.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "io/report.h"
#include "io/stop.h"
#include "main/run_analysis.h"
#include "model/table.h"
#include "solver/profile.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// The input of an end-to-end case.
std::string case_input(const std::string& name) {
  return read_file(std::string(CORVANE_CASES) + "/" + name + "/corvane_inp.txt");
}

TEST(MemoryRefused, TablesTooLargeForAnyMachineEndTheRunAtOnceUntouched) {
  // bad-sysk-memory: one equation number of 2,000,000,000 in the element form, so that the
  // vectors alone need 16 GB each and SYSK far more than can be addressed;
  // bad-count-max: MENTS = 2147483647, element tables of tens of gigabytes.
  for (const char* name : {"bad-sysk-memory", "bad-count-max"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.write("corvane_inp.txt", case_input(name));
    const ExeResult r = run_executable(CORVANE_EXE, {}, dir.path(), "", std::string(10, '\n'));
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("corvane: fatal: insufficient virtual memory\n", r.err);
    // Touching even one of the tables would cost gigabytes (how fast the refusal comes is
    // measured by memory_refusal_perftest).
    EXPECT_LT(r.max_rss_kib, 200 * 1024);
  }
}

TEST(MemoryRefused, TablesTogetherBeyondTheMachineAreRefused) {
  struct sysinfo si {};
  ASSERT_EQ(0, sysinfo(&si));
  const std::int64_t machine =
      (static_cast<std::int64_t>(si.totalram) + static_cast<std::int64_t>(si.totalswap)) *
      static_cast<std::int64_t>(si.mem_unit);
  // Each of the two tables alone is granted (its pages stay untouched); both together would
  // exceed the machine's memory and swap, so the second is the fatal memory error.
  const std::int64_t part = machine / 10 * 6;
  Table1<char> first;
  first.create(part);
  EXPECT_EQ(part, first.size());
  Table1<char> second;
  EXPECT_THROW(second.create(part), std::bad_alloc)
      << "a second table of " << part << " bytes was granted";
  EXPECT_FALSE(second.exists());
  // The refused request holds nothing: a small table can still be had.
  Table1<char> small;
  small.create(1 << 20);
  small(1 << 20) = 'x';
  EXPECT_EQ('x', small(1 << 20));
}

TEST(MemoryRefused, ATallProfileIsRefusedBeforeLskycolIsWritten) {
  // 2^24 equations: the vectors take 512 MiB together; one element coupling equation 1 with
  // the five highest makes five columns of full height, a SYSK of 768 MiB more. With room
  // for 1 GiB of tables, SYSK is refused, and LSKYCOL is still as created, all zero.
  struct Cap {
    Cap() { set_table_memory_limit(std::int64_t{1} << 30); }
    ~Cap() { set_table_memory_limit(-1); }
  } cap;
  const int n = 1 << 24;
  Model m;
  m.NDOFS = n;
  m.NEQELE.create(1, 6);
  const int eqs[6] = {1, n - 4, n - 3, n - 2, n - 1, n};
  for (int j = 1; j <= 6; ++j) m.NEQELE(1, j) = eqs[j - 1];
  m.size_in_dof();
  EXPECT_THROW(size_profile(m), std::bad_alloc)
      << "a SYSK of " << m.LSKYMAX << " entries was granted";
  EXPECT_FALSE(m.SYSK.exists());
  EXPECT_EQ(0, m.LSKYCOL(1));
  EXPECT_EQ(0, m.LSKYCOL(n));
}

TEST(ReplacedReport, AnotherFileInItsPlaceIsNeverAppendedTo) {
  Sandbox sb({""});
  EXPECT_EQ("", sb.run([](Session& s) {
    open_outfile(s);
    s.out.line("block 1");
    close_outfile(s);
  }));
  // While the run waits for the operator, the report is removed and another file made anew
  // under its name.
  ASSERT_EQ(0, std::remove(sb.dir.file("corvane_out.txt").c_str()));
  sb.dir.write("corvane_out.txt", "someone else's file\r\n");
  sb.io.console.clear();
  EXPECT_EQ("stop", sb.run([](Session& s) {
    wait_enter(s);
    open_outfile(s);
  }));
  EXPECT_EQ(crlf("   corvane is waiting for your enter key strike....\n"
                 "          30 error: can not open  C:\\corvane\\corvane_out.txt\n"),
            sb.io.console);
  EXPECT_EQ("someone else's file\r\n", sb.report());
}

TEST(ReplacedReport, TheSameFileIsReopened) {
  Sandbox sb;
  EXPECT_EQ("", sb.run([](Session& s) {
    for (const char* block : {"block 1", "block 2"}) {
      open_outfile(s);
      s.out.line(block);
      close_outfile(s);
    }
  }));
  EXPECT_EQ(crlf("block 1\nblock 2\n"), sb.report());
}

// A beam held at nodes 1 and 2 and free at node 3 (member 1 held at both ends, member 2 a
// cantilever), with the scale SCGDEF and the (LOAD) lines given; it writes the deformed CG
// file and the table too.
std::string held_beam(const std::string& scgdef, const std::string& loads) {
  return "(MEMO)\nEND\n(SYSTEM)\nMENTS=2\nNODES=3\nNSECTS=1\nICGDEF=1\nICGXLS=1\nSCGDEF=" +
         scgdef +
         "\nEND\n(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 4.0 0.0\nNODE= 3 : 8.0 0.0\nEND\n"
         "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nEND\n(SECTYP)\nTYP= 1 : 20000.0 1500.0\n"
         "END\n(DOF)\nNODE= 1 : 000\nNODE= 2 : 000\nNODE= 3 : 111\nEND\n(LOAD)\n" +
         loads + "\nEND\n(QUIT)\n";
}

TEST(NotFinite, EveryOutputIsWrittenButTheRunWarnsAndEndsWithStatus1) {
  // Line 29 is the first (LOAD) line, line 9 the SCGDEF line.
  const std::string in_load = ", in (LOAD) at line 29 of corvane_inp.txt: ";
  const std::string solution =
      "corvane: warning: the solution is not finite at equation 1 (node 3 X); the results are "
      "not valid\n";
  struct Row {
    const char* what;
    std::string scgdef, loads;
    std::string errors;
  };
  const Row rows[] = {
      {"finite loads", "10.0", "NODE= 3 : 2 : -10.0", ""},
      {"a finite load whose deflection overflows", "10.0", "NODE= 3 : 2 : -1e308", solution},
      {"a load that overflows", "10.0", "NODE= 3 : 2 : -1e999",
       "corvane: warning: the number -1e999 is not finite (it reads as -Infinity)" + in_load +
           "\"NODE= 3 : 2 : -1e999\"\n" + solution},
      {"the largest exponent", "10.0", "NODE= 3 : 2 : 1E2147483647",
       "corvane: warning: the number 1E2147483647 is not finite (it reads as Infinity)" +
           in_load + "\"NODE= 3 : 2 : 1E2147483647\"\n" + solution},
      {"zero times an infinite power", "10.0", "NODE= 3 : 2 : 0.0E999",
       "corvane: warning: the number 0.0E999 is not finite (it reads as NaN)" + in_load +
           "\"NODE= 3 : 2 : 0.0E999\"\n" + solution},
      {"a scale that overflows: the solution is finite", "1e999", "NODE= 3 : 2 : -10.0",
       "corvane: warning: the number 1e999 is not finite (it reads as Infinity), in (SYSTEM) at "
       "line 9 of corvane_inp.txt: \"SCGDEF=1e999\"\n"},
      {"a finite load on the held member whose end forces overflow", "10.0",
       "ELE= 1 GBL : 0.0 -1e308 0.0 -1e308",
       "corvane: warning: the end forces of element 1 (nodes 1 and 2) are not finite; the "
       "results are not valid\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    dir.write("corvane_inp.txt", held_beam(row.scgdef, row.loads));
    MemoryPlatform io(dir.path());
    io.batch = true;
    EXPECT_EQ(row.errors.empty() ? 0 : 1, run_program(io));
    EXPECT_EQ(row.errors, io.errors);
    // The run went to its end: the closing banner, the report's closing block, both exports.
    EXPECT_NE(std::string::npos, io.console.find("quit: <corvane> Ver 18August2008 executed"));
    EXPECT_NE(std::string::npos, dir.read("corvane_out.txt").find("Ver 18AUG08 executed"));
    EXPECT_TRUE(dir.exists("corvane_def.dat") && dir.exists("corvane_xls.xls"));
  }
}

// ---- What the report promises, through whole runs ----------------------------------------

// A memory platform that lets a test act while the run waits for the operator and whenever a
// console record is written.
class HookedPlatform : public MemoryPlatform {
 public:
  explicit HookedPlatform(const std::string& folder) : MemoryPlatform(folder) {
    endless_keyboard = true;
  }
  bool keyboard_discard_line() override {
    if (on_pause) on_pause();
    return MemoryPlatform::keyboard_discard_line();
  }
  void console_write(std::string_view bytes) override {
    MemoryPlatform::console_write(bytes);
    if (on_console) on_console(bytes);
  }
  std::function<void()> on_pause;
  std::function<void(std::string_view)> on_console;
};

// A building frame of `bays` × `storeys` (fixed base, a sway load at every top node), written
// as a user writes it; with `pauses` the reader waits for the operator after every section.
std::string frame_input(int bays, int storeys, bool pauses) {
  const int nodes = (bays + 1) * (storeys + 1);
  std::vector<std::pair<int, int>> members;
  for (int f = 1; f <= storeys; ++f) {
    for (int c = 1; c <= bays + 1; ++c) members.push_back({(f - 1) * (bays + 1) + c, f * (bays + 1) + c});
    for (int c = 1; c <= bays; ++c) members.push_back({f * (bays + 1) + c, f * (bays + 1) + c + 1});
  }
  std::string t = "(MEMO)\nframe\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = " +
                  std::to_string(members.size()) + "\nNODES = " + std::to_string(nodes) +
                  "\nNSECTS = 1\n" + (pauses ? "INWAIT = 1\n" : "") + "END\n(NODE)\n";
  for (int n = 1; n <= nodes; ++n) {
    t += "NODE= " + std::to_string(n) + " : " + std::to_string(6.0 * ((n - 1) % (bays + 1))) +
         " " + std::to_string(3.5 * ((n - 1) / (bays + 1))) + "\n";
  }
  t += "END\n(ELE)\n";
  for (std::size_t e = 0; e < members.size(); ++e) {
    t += "ELE= " + std::to_string(e + 1) + " : " + std::to_string(members[e].first) + " " +
         std::to_string(members[e].second) + " : 1\n";
  }
  t += "END\n(SECTYP)\nTYP= 1 : 2.0E6  4.0E4\nEND\n(DOF)\n";
  for (int n = 1; n <= nodes; ++n) {
    t += "NODE= " + std::to_string(n) + " : " + (n <= bays + 1 ? "000" : "111") + "\n";
  }
  t += "END\n(LOAD)\n";
  for (int n = nodes - bays; n <= nodes; ++n) t += "NODE= " + std::to_string(n) + " : 1 : 10.0\n";
  return t + "END\n(QUIT)\n";
}

// The report of a complete run of `input`.
std::string complete_report(const std::string& input) {
  TempDir dir;
  dir.write("corvane_inp.txt", input);
  HookedPlatform io(dir.path());
  EXPECT_EQ(0, run_program(io));
  return dir.read("corvane_out.txt");
}

std::string i6(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%6d", n);
  return b;
}

TEST(ReportPromise, AStopInTheMemberForcesLeavesExactlyTheBlocksBeforeIt) {
  // A frame of 20 x 20 bays and storeys, 820 elements: the run is made to end (a stop, or a
  // fatal error as when the console fails) while the member forces of element e go to the
  // console. At that moment the report on disk holds whole records of a complete run, the
  // first ones up to that block (it holds back up to a MiB of whole blocks to write at once),
  // and after the run exactly the blocks up to the member force block of e.
  const std::string input = frame_input(20, 20, false);
  const std::string full = complete_report(input);
  ASSERT_NE(std::string::npos, full.find("<   820>"));
  for (bool fatal : {false, true}) {
    for (int e : {1, 409, 820}) {
      SCOPED_TRACE((fatal ? "fatal at element " : "stop at element ") + std::to_string(e));
      TempDir dir;
      dir.write("corvane_inp.txt", input);
      HookedPlatform io(dir.path());
      const std::string head = "  +----- Nodal Forces for <" + i6(e) + " >";
      std::string on_disk;
      io.on_console = [&](std::string_view record) {
        if (record.substr(0, head.size()) != head) return;
        on_disk = dir.read("corvane_out.txt");
        if (fatal) throw Fatal::on("error during write", 6, "stdout");
        throw Stop{};
      };
      const int status = run_program(io);
      if (fatal) {
        EXPECT_EQ(2, status);
      } else {
        EXPECT_NE(2, status);
      }
      const std::size_t block = full.find(" +---- Nodal Forces for <" + i6(e) + ">");
      ASSERT_NE(std::string::npos, block);
      EXPECT_TRUE(full.compare(0, on_disk.size(), on_disk) == 0 && on_disk.size() <= block)
          << on_disk.size() << " bytes, up to " << block;
      EXPECT_TRUE(on_disk.empty() || on_disk.substr(on_disk.size() - 2) == "\r\n");
      EXPECT_GT(on_disk.size() + (std::size_t{1} << 20), block);
      EXPECT_TRUE(dir.read("corvane_out.txt") == full.substr(0, block));
    }
  }
}

TEST(ReportPromise, AReportRenamedOrReplacedIsNeverAppendedTo) {
  // The report is renamed, or renamed or removed with another file made under its name,
  // either during an operator pause of the reader or while the member forces are written
  // (no pause). After a pause the next reopen sees it and stops the run; without one the run
  // goes on into its own file and stops before the closing block. Either way the renamed file
  // holds exactly the blocks closed until the run stopped, and the other file is untouched.
  struct Case {
    bool during_pause;
    bool rename;       // the report is renamed to corvane_old.txt (else removed)
    bool other;        // another file is made under the report's name
    int code;
  };
  const Case cases[] = {
      {true, true, false, 29}, {true, true, true, 30}, {true, false, true, 30},
      {false, true, false, 29}, {false, true, true, 30}, {false, false, true, 30},
  };
  const std::string other = "someone else's file\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.during_pause ? "during a pause" : "without a pause") +
                 (c.rename ? ", renamed" : ", removed") + (c.other ? ", another file" : ""));
    const std::string input = frame_input(3, 2, c.during_pause);
    TempDir dir;
    dir.write("corvane_inp.txt", input);
    HookedPlatform io(dir.path());
    bool done = false;
    auto touch = [&] {
      if (done || !dir.exists("corvane_out.txt")) return;
      done = true;
      if (c.rename) {
        ASSERT_EQ(0, std::rename(dir.file("corvane_out.txt").c_str(),
                                 dir.file("corvane_old.txt").c_str()));
      } else {
        ASSERT_EQ(0, std::remove(dir.file("corvane_out.txt").c_str()));
      }
      if (c.other) dir.write("corvane_out.txt", other);
    };
    if (c.during_pause) {
      io.on_pause = touch;
    } else {
      io.on_console = [&](std::string_view record) {
        if (record.find("Nodal Forces for <     9 >") != std::string_view::npos) touch();
      };
    }
    run_program(io);
    ASSERT_TRUE(done);
    const std::string error = "          " + std::to_string(c.code) +
                              " error: can not open  C:\\corvane\\corvane_out.txt\r\n";
    ASSERT_GE(io.console.size(), error.size());
    EXPECT_EQ(error, io.console.substr(io.console.size() - error.size()));
    EXPECT_EQ(std::string::npos, io.console.find("quit: <corvane>"));
    if (c.other) {
      EXPECT_EQ(other, dir.read("corvane_out.txt"));
    } else {
      EXPECT_FALSE(dir.exists("corvane_out.txt"));
    }
    if (!c.rename) continue;
    // What the renamed file holds: the blocks closed before the touch (the (MEMO) block), or
    // every block of a complete run up to the closing one.
    const std::string full = complete_report(frame_input(3, 2, c.during_pause));
    const std::string kept = dir.read("corvane_old.txt");
    if (c.during_pause) {
      EXPECT_EQ(full.substr(0, full.find(" +---(SYSTEM)")), kept);
    } else {
      EXPECT_EQ(full.substr(0, full.rfind(" ****", full.rfind("<corvane> : Ver 18AUG08 executed"))),
                kept);
    }
  }
}

}  // namespace
}  // namespace corvane::testing
