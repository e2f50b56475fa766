// The words of the text files corvane-plot reads.
#include "plot/text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace corvane::plot {

namespace {
// Cuts text into lines and words, reads numbers from words and forms words for output. The cutting
// functions return views into the caller's text without copying, so that text must outlive them.
// The number readers answer nullopt for a bad word instead of throwing.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::string_view take_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  // The last line has no LF, so it is returned whole, even with a CR at its end. Text ending in LF
  // leaves rest empty, and a loop on rest.empty() sees no extra line.
  if (end == std::string_view::npos) {
    rest = {};
    return line;
  }
  rest.remove_prefix(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

int split_words(std::string_view line, std::string_view* out, int max) {
  int n = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !is_blank(line[j])) ++j;
    if (j > i) {
      // Stops at the first word too many without storing it: "a b c" with max 1 returns 2, so a
      // caller can tell "exactly one" from "more".
      if (n == max) return n + 1;
      out[n++] = line.substr(i, j - i);
    }
    i = j;
  }
  return n;
}

std::optional<int> whole_int(std::string_view word) {
  // from_chars does not accept a leading plus sign.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The end pointer must reach the end of the word, which rejects "12a"; a value too large for int
  // comes back as an error.
  if (ec != std::errc() || p != word.data() + word.size() || word.empty()) return std::nullopt;
  return v;
}

std::optional<double> whole_real(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  double v = 0.0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars also reads "inf" and "nan", so finiteness is tested separately. "1.5D3" stops at
  // the D and is refused, unless the caller has replaced the letter first.
  if (ec != std::errc() || p != word.data() + word.size() || word.empty() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

std::string counted(long long n, std::string_view word, const char* plural) {
  std::string out = std::to_string(n);
  out += ' ';
  // Zero takes the plural too: "0 members".
  if (n == 1) {
    out += word;
  } else if (plural != nullptr) {
    out += plural;
  } else {
    out += word;
    out += 's';
  }
  return out;
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  // Works character by character on the input, so an added "&" is not escaped again; text that is
  // already escaped would be, so call it once.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace corvane::plot
