// The report file: creation, reopening, closing and their failures.
#include "io/report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace corvane {
namespace {

using testing::crlf;
using testing::Sandbox;

// Drives open_outfile and close_outfile inside a Sandbox and compares the console text, the
// report's bytes and what sb.run returns: "" when the callback runs to its end, "stop" when an
// open fails. The first open must create the report, so anything already under its name ends the
// run. Later opens append to the file created earlier, and they look at its name again only after
// a pause or a check_name call. The error number in the console line tells the causes apart.
TEST(ReportFile, FirstOpenCreatesLaterOpensAppend) {
  Sandbox sb;
  EXPECT_EQ(sb.run([](Session& s) {
    for (int block = 1; block <= 3; ++block) {
      open_outfile(s);
      s.out.list({"block"});
      close_outfile(s);
    }
  }), "");
  EXPECT_EQ(sb.io.console, crlf("  first opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"
                                "  re-opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"
                                "  re-opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"));
  // list() puts a blank before the text, unlike line(), whose blocks further down start in the
  // first column.
  EXPECT_EQ(sb.report(), crlf(" block\n block\n block\n"));
  // NOPOUT counts the first open as well as the reopens, so three rounds leave it at 3.
  EXPECT_EQ(sb.s.m.NOPOUT, 3);
}

TEST(ReportFile, ExistingReportStopsTheRunAndStaysUntouched) {
  Sandbox sb;
  sb.dir.write("corvane_out.txt", "old report\n");
  EXPECT_EQ(sb.run(open_outfile), "stop");
  EXPECT_EQ(sb.io.console, crlf("          10 error: cannot open C:\\corvane\\corvane_out.txt\n"));
  // Compared without crlf because these are the bytes the test itself wrote.
  EXPECT_EQ(sb.report(), "old report\n");
}

TEST(ReportFile, ExistingSymbolicLinkCountsAsExistingAndIsNotFollowed) {
  Sandbox sb;
  sb.dir.write("target.txt", "keep\n");
  // The link's target exists, so an open that followed the link would reach target.txt; the run
  // must stop with the same 10 as for a plain file.
  ASSERT_EQ(symlink(sb.dir.file("target.txt").c_str(), sb.dir.file("corvane_out.txt").c_str()), 0);
  EXPECT_EQ(sb.run(open_outfile), "stop");
  EXPECT_EQ(sb.io.console, crlf("          10 error: cannot open C:\\corvane\\corvane_out.txt\n"));
  EXPECT_EQ(sb.dir.read("target.txt"), "keep\n");
}

TEST(ReportFile, MissingFolderGivesOutcome29) {
  Sandbox sb;
  // Only the real folder changes here; the message still shows the fixed C:\corvane path.
  sb.io.folder = sb.dir.file("no-such-folder");
  EXPECT_EQ(sb.run(open_outfile), "stop");
  EXPECT_EQ(sb.io.console, crlf("          29 error: cannot open C:\\corvane\\corvane_out.txt\n"));
}

const char* const kPrompt = "   corvane is waiting for your enter key strike....\n";

TEST(ReportFile, ReportRemovedDuringAPauseFailsTheReopenWithItsCode) {
  Sandbox sb({""});
  EXPECT_EQ(sb.run([&](Session& s) {
    open_outfile(s);
    close_outfile(s);
    std::filesystem::remove(sb.dir.file("corvane_out.txt"));
    // The pause is what makes the removal count: without it the reopen would take up the created
    // file again, as the next test shows.
    wait_enter(s);
    open_outfile(s);
  }), "stop");
  EXPECT_EQ(sb.io.console, crlf(std::string("  first opened: C:\\corvane\\corvane_out.txt\n"
                                            "     closed: C:\\corvane\\corvane_out.txt\n") +
                                kPrompt +
                                "          29 error: can not open  C:\\corvane\\corvane_out.txt\n"));
}

TEST(ReportFile, WithoutAPauseTheBlocksGoToTheCreatedFileWhateverHappensToItsName) {
  // The report is renamed between two blocks with no pause: the reopen takes up the created
  // file again without looking at the name, so the next block lands in the renamed file and
  // nowhere else; the look-up before the last block then finds the name gone.
  Sandbox sb;
  EXPECT_EQ(sb.run([&](Session& s) {
    open_outfile(s);
    s.out.line("block 1");
    close_outfile(s);
    std::filesystem::rename(sb.dir.file("corvane_out.txt"), sb.dir.file("renamed.txt"));
    // The name now belongs to a different file, which is why the last open reports 30; a name with
    // nothing behind it gives 29, as in the test above.
    sb.dir.write("corvane_out.txt", "someone else's\n");
    open_outfile(s);
    s.out.line("block 2");
    close_outfile(s);
    // Does the work of a pause here: without this call the third open would succeed like the
    // second.
    s.out.check_name();
    open_outfile(s);
  }), "stop");
  EXPECT_EQ(sb.dir.read("renamed.txt"), crlf("block 1\nblock 2\n"));
  EXPECT_EQ(sb.report(), "someone else's\n");
  EXPECT_EQ(sb.io.console, crlf("  first opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"
                                "  re-opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"
                                "          30 error: can not open  C:\\corvane\\corvane_out.txt\n"));
}

TEST(ReportFile, ReopenRefusesWhatTookThePlaceOfTheReport) {
  // During a pause the report is replaced by a link to another file, or by a folder: the
  // reopen fails with 30 and nothing is written through the link.
  for (bool link : {true, false}) {
    Sandbox sb({""});
    sb.dir.write("other.txt", "keep\n");
    EXPECT_EQ(sb.run([&](Session& s) {
      open_outfile(s);
      s.out.list({"first block"});
      close_outfile(s);
      std::filesystem::remove(sb.dir.file("corvane_out.txt"));
      if (link) {
        // A failed ASSERT_EQ returns from this lambda only, so the comparisons after the run are
        // still made.
        ASSERT_EQ(symlink(sb.dir.file("other.txt").c_str(), sb.dir.file("corvane_out.txt").c_str()),
                  0);
      } else {
        std::filesystem::create_directory(sb.dir.file("corvane_out.txt"));
      }
      wait_enter(s);
      open_outfile(s);
    }), "stop");
    EXPECT_EQ(sb.io.console,
              crlf(std::string("  first opened: C:\\corvane\\corvane_out.txt\n"
                               "     closed: C:\\corvane\\corvane_out.txt\n") +
                   kPrompt + "          30 error: can not open  C:\\corvane\\corvane_out.txt\n"))
        << (link ? "link" : "folder");
    // This matters for the link pass, where a write through the link would land in other.txt.
    EXPECT_EQ(sb.dir.read("other.txt"), "keep\n");
  }
}

TEST(ReportFile, ReadOnlyFolderGivesOutcome9) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  Sandbox sb;
  // Mode 0555 leaves the folder readable and searchable but lets no file be created in it, hence 9
  // and not the 29 of a missing folder.
  ASSERT_EQ(chmod(sb.dir.path().c_str(), 0555), 0);
  EXPECT_EQ(sb.run(open_outfile), "stop");
  // The number is right-aligned in 12 columns: eleven blanks before 9, ten before 10 or 29.
  EXPECT_EQ(sb.io.console, crlf("           9 error: cannot open C:\\corvane\\corvane_out.txt\n"));
}

}  // namespace
}  // namespace corvane
