// Faults beyond what the end-to-end cases can set up: models the machine can never hold (the
// run refuses their tables at once with the fatal memory error, before it has touched the
// memory, instead of paging or being killed later), a report replaced while the run waits,
// and numbers that are not finite. The memory cap is global: these tests set it back to the
// machine's before they end.
#include <gtest/gtest.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdint>
#include <new>
#include <string>

#include "io/report.h"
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
    EXPECT_LT(r.seconds, 1.0);
    // Touching even one of the tables would cost gigabytes.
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
  Sandbox sb;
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
  EXPECT_EQ("stop", sb.run(open_outfile));
  EXPECT_EQ(crlf("          30 error: can not open  C:\\corvane\\corvane_out.txt\n"), sb.io.console);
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

}  // namespace
}  // namespace corvane::testing
