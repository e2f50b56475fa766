// The lines that give the numbered rows of a section (elements, section types, nodes), kept
// while the section is read so that its closing check can name the lines that are wrong: a
// number that stands on two lines (a line pasted twice), and a number that stands on none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class RowLines {
 public:
  /// `kind` names a row ("element"), `count_name` the (SYSTEM) count of rows ("MENTS"),
  /// `rows` its value; `section` is the header, "(ELE)".
  RowLines(std::string_view section, std::string_view kind, std::string_view count_name,
           int rows);

  /// Row `number` (within 1 ... rows) stands on the line `line` with the text `text`.
  void take(int number, std::int64_t line, std::string_view text);

  /// Every row stands on exactly one line.
  bool complete() const { return lines_taken_ == rows_ && repeated_ == 0; }

  /// What is wrong when the rows are not complete, in plain words: "(ELE) section: element 1
  /// stands on lines 26 and 27, and element 3 on none", or "(ELE) section: 2 element lines
  /// for MENTS = 3: element 3 has none".
  std::string what() const;
  /// The place of the second line of the first number that stands twice, as a stop names a
  /// line; empty when no number does (the closing line is then the place).
  std::string where() const;

 private:
  std::string section_, kind_, count_name_;
  int rows_;
  std::int64_t lines_taken_ = 0;
  std::vector<std::int64_t> line_of_;  // by number: the first line that gave it, 0 for none
  int repeated_ = 0;                   // the first number that stood on a second line
  std::int64_t first_line_ = 0, second_line_ = 0;
  std::string second_text_;
};

}  // namespace corvane
