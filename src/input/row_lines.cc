// The lines of a section's numbered rows and what its closing check says of them.
#include "input/row_lines.h"

#include "io/session.h"

namespace corvane {

RowLines::RowLines(std::string_view section, std::string_view kind,
                   std::string_view count_name, int rows)
    : section_(section), kind_(kind), count_name_(count_name), rows_(rows) {
  // A count below 0 has no rows; it is never met, since no count of lines is below 0.
  line_of_.assign(static_cast<std::size_t>(rows < 0 ? 0 : rows) + 1, 0);
}

void RowLines::take(int number, std::int64_t line, std::string_view text) {
  ++lines_taken_;
  if (number < 1 || number > rows_) return;
  std::int64_t& first = line_of_[static_cast<std::size_t>(number)];
  if (first == 0) {
    first = line;
  } else if (repeated_ == 0) {
    repeated_ = number;
    first_line_ = first;
    second_line_ = line;
    second_text_ = text;
  }
}

std::string RowLines::what() const {
  int none = 0;  // the first number that no line gives
  for (int n = 1; n <= rows_ && none == 0; ++n) {
    if (line_of_[static_cast<std::size_t>(n)] == 0) none = n;
  }
  std::string what = section_ + " section: ";
  const std::string lines = std::to_string(lines_taken_) + " " + kind_ + " lines for " +
                            count_name_ + " = " + std::to_string(rows_);
  if (repeated_ == 0) {
    what += lines;
    if (none != 0) what += ": " + kind_ + " " + std::to_string(none) + " has none";
    return what;
  }
  what += kind_ + " " + std::to_string(repeated_) + " stands on lines " +
          std::to_string(first_line_) + " and " + std::to_string(second_line_);
  if (none != 0) what += ", and " + kind_ + " " + std::to_string(none) + " on none";
  if (lines_taken_ != rows_) what += " (" + lines + ")";
  return what;
}

std::string RowLines::where() const {
  return repeated_ == 0 ? std::string() : input_line_place(second_line_, second_text_);
}

}  // namespace corvane
