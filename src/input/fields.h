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
/// The value 0 to 9 of the digit `ch`; any other character stops the run. `word`, when
/// given, is the number `ch` was taken from: the stop line then names the first character
/// of it that has no place in a number (a byte that is not ASCII before all others, a UTF-8
/// character as a whole), which is where the user looks, while the console names `ch`.
int numb(Session& s, char ch, std::string_view word = {});
/// What the stop line says of a number `word` that holds a character that cannot stand in a
/// number, NUMB having met `ch` first: "a number holds the character "−" (U+2212) where a
/// digit must stand: type -".
std::string not_a_digit(char ch, std::string_view word, bool in_load_section);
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
