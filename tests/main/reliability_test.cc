// Faults beyond what the end-to-end cases can set up: models the machine can never hold (the
// run refuses their tables at once with the fatal memory error, before it has touched the
// memory, instead of paging or being killed later), and a report replaced while the run waits.
// The memory cap is global: these tests set it back to the machine's before they end.
#include <gtest/gtest.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdint>
#include <new>
#include <string>

#include "io/report.h"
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

}  // namespace
}  // namespace corvane::testing
