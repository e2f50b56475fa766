// The line reader: the comment rule, and the loop head that closes a section at its END line.
#include "input/line_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace corvane::testing {
namespace {

TEST(CutComment, BlanksFromTheFirstMark) {
  std::string line(80, ' ');
  line.replace(0, 22, "MENTS=12 ! remark ! x");
  cut_comment(line);
  EXPECT_EQ(line, "MENTS=12" + std::string(72, ' '));
  std::string full(80, '!');
  cut_comment(full);
  EXPECT_EQ(full, std::string(80, ' '));
  std::string none = std::string(79, 'x') + "y";
  cut_comment(none);
  EXPECT_EQ(none, std::string(79, 'x') + "y");
}

TEST(LineReader, CommentLinesSkippedAndTheSectionClosedByItsMark) {
  Sandbox sb;
  sb.input("! a comment line\r\nNODE= 1 ! END of nothing\r\n   the END line\r\n"
           "the END of it\r\nmemo END\r\n");
  InputFile in(sb.io, kInputFile);
  ASSERT_EQ(0, in.open());
  std::string line;
  EXPECT_TRUE(read_section_line(in, line));  // "END" behind "!" is a comment
  EXPECT_EQ("NODE= 1" + std::string(73, ' '), line);
  EXPECT_FALSE(read_section_line(in, line));
  EXPECT_EQ("   the END line" + std::string(65, ' '), line);
  // The memo closes only at "END" and six blanks; the blank padding supplies them.
  EXPECT_TRUE(read_section_line(in, line, "END      "));
  EXPECT_FALSE(read_section_line(in, line, "END      "));
  EXPECT_FALSE(next_line(in, line));
  EXPECT_THROW(read_line(in, line), Fatal);
}

}  // namespace
}  // namespace corvane::testing
