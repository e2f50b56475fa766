// The field parsers of the input language and the line grammar the section readers share.
//
// Lines, names and words are 80-character texts, blank-padded; columns are numbered 1 to 80
// and a column past 80 reads as a blank. The only separator is the blank, the only signs "+"
// and "-", the only decimal point "." and the only exponent letters "E", "e", "D", "d".
// Every parser reports a malformed field itself on the console and stops the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/session.h"

namespace corvane {

/// The width of every line, name and word.
inline constexpr int kLineWidth = 80;

/// The first column at which `text` occurs in `line`, 0 when it does not occur.
int index_of(std::string_view line, std::string_view text);
/// True when `text` occurs anywhere in `line` (case-sensitive).
bool contains(std::string_view line, std::string_view text);

/// The field after the first `mark` ("=" or ":") of `line`, searched from column 1 when the
/// line has none; `iend` receives the column of its last character.
std::string field_after(Session& s, const std::string& line, std::string_view mark, int& iend);
/// The next field: the first word after column `iend`, which moves to its last character.
std::string next_field(Session& s, const std::string& line, int& iend);
/// Blanks `line` from column 1 through column `iend`.
void blank_through(std::string& line, int iend);
/// `value` when it lies in 1 … `last`; otherwise stops the run with the stop message `message`.
/// `number` names the number for the stop line ("(ELE) section: node").
int in_range(Session& s, int value, int last, std::string_view message, std::string_view number);
/// What a completeness check at a section's END found wrong, in plain words: `count` lines of
/// `kind` ("node") for `limit` = `value`, or, when the count is right, a number named twice.
std::string count_what(std::string_view section, std::string_view kind, std::int64_t count,
                       std::string_view limit, int value);
/// True when no number occurs twice. Lines that name count rows, each within 1 … count,
/// give every row exactly when their numbers are distinct.
bool all_distinct(std::vector<int> numbers);

/// The value 0 to 9 of the digit `ch`; any other character stops the run.
int numb(Session& s, char ch);
/// Columns 1 to ieq-1 of `line` without their leading blanks, blank-padded to 80.
std::string get_name_eq(Session& s, const std::string& line, int ieq);
/// The first word of `line` that starts at or after column `istart`, blank-padded to 80;
/// `iend` receives the column of its last character.
std::string get_eq_val(Session& s, const std::string& line, int istart, int& iend);
/// 1 when the first character of `name` is one of the capital letters I to N, else 0.
int get_intrel(std::string_view name);
/// The integer written in `word`.
int get_int(Session& s, const std::string& word);
/// The real number written in `word`.
double get_real(Session& s, const std::string& word);

}  // namespace corvane
