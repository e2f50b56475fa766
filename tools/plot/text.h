// The words of the text files corvane-plot reads: lines, blanks, whole numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::plot {

/// Takes the next line off `rest`: up to LF, without a CR right before the LF; a last line
/// without a line end counts.
std::string_view take_line(std::string_view& rest);
/// `s` without its leading and trailing blanks (space, tab, CR).
std::string_view trim(std::string_view s);
/// `s` without its trailing blanks.
std::string_view trim_right(std::string_view s);
/// Puts up to `max` blank-separated words of `line` into `out`; returns how many words the
/// line has, counting at most max + 1.
int split_words(std::string_view line, std::string_view* out, int max);
/// The integer that fills `word` (a leading "+" allowed).
std::optional<int> whole_int(std::string_view word);
/// The finite real number that fills `word` (a leading "+" allowed).
std::optional<double> whole_real(std::string_view word);
/// The count and the word, the word in the plural unless the count is 1: "1 member",
/// "2 members" (`plural` is the word and an "s" when null).
std::string counted(long long n, std::string_view word, const char* plural = nullptr);
/// `text` with "&", "<", ">" and '"' written as XML entities, for SVG and HTML text.
std::string xml_escaped(std::string_view text);

}  // namespace corvane::plot
