// READ_LINE and CUT_COMMENT, and the header and loop-head helpers of the section readers.
#include "input/line_reader.h"

#include "input/fields.h"
#include "io/files.h"

namespace corvane {

// Turns the records of the input channel into the lines the section readers parse, without
// comments. Here the end of the file is an ordinary false, but read_line makes it fatal, and the
// header and loop helpers build on read_line, so a file that ends inside a section stops the run.
bool next_line(InputFile& in, std::string& line) {
  do {
    if (!in.read_a80(line)) return false;
  } while (line[0] == '!');
  cut_comment(line);
  return true;
}

void read_line(InputFile& in, std::string& line) {
  if (!next_line(in, line)) throw Fatal::eof(in.file().unit, in.file().shown);
}

bool read_section_line(InputFile& in, std::string& line, std::string_view end) {
  read_line(in, line);
  // END counts anywhere in the line, even inside a longer word, but not in a comment, which is
  // already cut.
  return !contains(line, end);
}

void read_header(Session& s, InputFile& in, std::string_view header, std::string_view missed,
                 std::string_view processing) {
  std::string line;
  read_line(in, line);
  if (!contains(line, header)) {
    stop(s, missed,
         "the line \"" + std::string(header) +
             "\" that begins the section is missing or misspelt (it must follow the END of the "
             "section before)");
  }
  s.section_begun = true;
  s.con.list({processing});
}

std::string not_a_section_line(std::string_view what, std::string_view line) {
  std::string why(what);
  for (const char* header :
       {"(MEMO)", "(SYSTEM)", "(NODE)", "(ELE)", "(SECTYP)", "(DOF)", "(LOAD)", "(QUIT)"}) {
    if (contains(line, header)) {
      return why + ": the section's END line is missing, so the line " + header +
             " was read as one of its lines";
    }
  }
  return why;
}

void cut_comment(std::string& line) {
  const int p = index_of(line, "!");
  // Column p is offset p-1. A "!" in column 30 blanks columns 30 to 80, 51 characters, so the line
  // keeps its width.
  if (p > 0) line.replace(static_cast<std::size_t>(p - 1), std::string::npos,
                          static_cast<std::size_t>(kLineWidth - p + 1), ' ');
}

}  // namespace corvane
