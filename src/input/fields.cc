// The field parsers: NUMB, GET_NAME_EQ, GET_EQ_VAL, GET_INTREL, GET_INT, GET_REAL, and the
// text search of the line grammar.
//
// The number parsers take a word apart from its right end, digit by digit, in a fixed order
// (see get_int and get_real), so the first character that is not a digit in that order is the
// one NUMB reports. Values are summed in unsigned 64-bit counters that stop growing once they
// pass the 32-bit range: no sum can overflow, however many digits a word has, and the range
// is judged only after the whole word has been converted.
#include "input/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace corvane {

namespace {

// The character at column `pos` of a text; columns past its end (past 80) read as blanks.
char at(std::string_view text, int pos) {
  if (pos < 1 || pos > static_cast<int>(text.size()) || pos > kLineWidth) return ' ';
  return text[static_cast<std::size_t>(pos - 1)];
}

// The columns 1 to 80 of a text that the text has.
std::string_view columns(std::string_view text) {
  return text.substr(0, std::min<std::size_t>(text.size(), kLineWidth));
}

// L: the column of the last non-blank character, 0 for a blank text.
int trimmed_length(std::string_view word) {
  const std::string_view c = columns(word);
  std::size_t n = c.size();
  // A word is blank-padded to 80 columns: the blanks are passed eight at a time.
  constexpr std::uint64_t kBlanks = 0x2020202020202020u;
  while (n >= 8) {
    std::uint64_t eight;
    std::memcpy(&eight, c.data() + n - 8, 8);
    if (eight != kBlanks) break;
    n -= 8;
  }
  while (n > 0 && c[n - 1] == ' ') --n;
  return static_cast<int>(n);
}

// The column of the first blank, 81 when the word fills all 80 columns.
int first_blank(std::string_view word) {
  const std::string_view c = columns(word);
  const std::size_t p = c.find(' ');
  if (p != std::string_view::npos) return static_cast<int>(p) + 1;
  return static_cast<int>(c.size()) + 1;  // the columns past the text read as blanks
}

// The first column at which `ch` stands in the first L columns of `word`, 0 when it does not.
// Past its last non-blank character a word holds only blanks.
int column_of(std::string_view word, int L, char ch) {
  const std::size_t p = word.substr(0, static_cast<std::size_t>(L)).find(ch);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// P: the sum of the columns of the first "E", "e", "D" and "d" (each 0 when absent) of a word
// whose last non-blank character is at column L. With more than one of the letters the sum
// points past the word, up to column 320; the parsers then read blanks there and NUMB rejects
// them.
int exponent_position(std::string_view word, int L) {
  int sum = 0;
  for (const char letter : {'E', 'e', 'D', 'd'}) sum += column_of(word, L, letter);
  return sum;
}

constexpr std::uint64_t kPow10[11] = {1ULL,         10ULL,         100ULL,        1000ULL,
                                      10000ULL,     100000ULL,     1000000ULL,    10000000ULL,
                                      100000000ULL, 1000000000ULL, 10000000000ULL};

// Adds digit·10^power to `sum`; once the sum passes `limit` it is marked too big and stops
// growing. A zero digit adds nothing, so leading zeros never count.
void add_digit(std::uint64_t& sum, bool& too_big, int digit, int power, std::uint64_t limit) {
  if (digit == 0 || too_big) return;
  if (power > 10) {
    too_big = true;
    return;
  }
  sum += static_cast<std::uint64_t>(digit) * kPow10[power];
  if (sum > limit) too_big = true;
}

constexpr std::uint64_t kIntMax = 2147483647ULL;       // largest signed 32-bit value
constexpr std::uint64_t kIntMinMagnitude = 2147483648ULL;  // magnitude of the smallest

}  // namespace

int index_of(std::string_view line, std::string_view text) {
  if (line.size() > static_cast<std::size_t>(kLineWidth)) line = line.substr(0, kLineWidth);
  std::size_t p = line.find(text);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool contains(std::string_view line, std::string_view text) { return index_of(line, text) > 0; }

std::string field_after(Session& s, const std::string& line, std::string_view mark, int& iend) {
  return get_eq_val(s, line, index_of(line, mark) + 1, iend);
}

std::string next_field(Session& s, const std::string& line, int& iend) {
  return get_eq_val(s, line, iend + 1, iend);
}

void blank_through(std::string& line, int iend) {
  const auto n = static_cast<std::size_t>(iend < kLineWidth ? iend : kLineWidth);
  line.replace(0, n, n, ' ');
}

int in_range(Session& s, int value, int last, std::string_view message, std::string_view number) {
  if (value < 1 || value > last) {
    stop(s, message,
         std::string(number) + " " + std::to_string(value) + " is not in 1 ... " +
             std::to_string(last));
  }
  return value;
}

std::string count_what(std::string_view section, std::string_view kind, std::int64_t count,
                       std::string_view limit, int value) {
  std::string what = std::string(section) + " section: ";
  if (count != value) {
    return what + std::to_string(count) + " " + std::string(kind) + " lines for " +
           std::string(limit) + " = " + std::to_string(value);
  }
  return what + "one " + std::string(kind) + " number stands on two lines, so another " +
         std::string(kind) + " has none";
}

bool all_distinct(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}

int numb(Session& s, char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  s.con.list({std::string_view(&ch, 1), " error: not integer/NUMB"});
  stop_without_message(s, "a number holds the character '" + escaped(std::string_view(&ch, 1)) +
                              "' where a digit must stand");
}

std::string get_name_eq(Session& s, const std::string& line, int ieq) {
  std::string name(kLineWidth, ' ');
  int first = 0;  // column of the first non-blank character in front of "="
  for (int p = 1; p <= ieq - 1 && p <= kLineWidth; ++p) {
    if (first == 0 && at(line, p) != ' ') first = p;
    if (first != 0) name[static_cast<std::size_t>(p - first)] = at(line, p);
  }
  if (first == 0) {
    stop(s, " error: no string detected/GET_NAME_EQ", "a line has no keyword in front of its \"=\"");
  }
  return name;
}

std::string get_eq_val(Session& s, const std::string& line, int istart, int& iend) {
  const std::string_view c = columns(line);
  iend = istart;
  // The word: the first run of non-blank characters from column istart on (columns past the
  // line are blanks).
  const std::size_t from = static_cast<std::size_t>(istart < 1 ? 0 : istart - 1);
  const std::size_t first = from < c.size() ? c.find_first_not_of(' ', from) : std::string_view::npos;
  if (first == std::string_view::npos) {
    stop(s, " error:STRING not detected /GET_EQ_VAL",
         "a value is missing: the line ends before it (a value after column 80 is not read)");
  }
  std::size_t last = c.find(' ', first);
  if (last == std::string_view::npos) last = c.size();
  const std::size_t count = last - first;
  iend = static_cast<int>(last);
  if (count == static_cast<std::size_t>(kLineWidth)) {  // no blank left after the word
    stop(s, " error: NWRD incorrect /GET_EQ_VAL", "a word fills all 80 columns of the line");
  }
  std::string word(kLineWidth, ' ');
  word.replace(0, count, c.substr(first, count));
  return word;
}

int get_intrel(std::string_view name) {
  const char c = name.empty() ? ' ' : name[0];
  return c >= 'I' && c <= 'N' ? 1 : 0;
}

int get_int(Session& s, const std::string& word) {
  const int L = trimmed_length(word);
  if (column_of(word, L, '.') != 0) {
    s.con.list({" error:\t\".\"\tunacceptable/GET_INT"});
    stop_without_message(s, "a whole number is written with a decimal point");
  }

  int P = exponent_position(word, L);
  std::uint64_t exponent = 0;
  bool exponent_big = false;
  if (P == 0) {
    P = first_blank(word);
  } else {
    for (int p = P + 1; p <= L; ++p) {
      if (at(word, p) == '-') {
        s.con.list({" error:(E-03) unacceptable/GET_INT "});
        stop_without_message(s, "a whole number is written with a negative exponent");
      }
    }
    for (int k = 1; k <= L - P; ++k) {
      const char ch = at(word, L - k + 1);
      if (ch == '+') continue;
      add_digit(exponent, exponent_big, numb(s, ch), k - 1, kIntMax);
    }
  }

  int sign = 1;
  std::uint64_t mantissa = 0;
  bool mantissa_big = false;
  for (int k = 1; k <= P - 1; ++k) {
    const char ch = at(word, P - k);
    if (ch == '+') continue;
    if (ch == '-') {
      sign = -1;
      continue;
    }
    add_digit(mantissa, mantissa_big, numb(s, ch), k - 1, kIntMinMagnitude);
  }

  // ival = 10^exponent · sign · mantissa, judged exactly.
  if (mantissa == 0 && !mantissa_big) return 0;
  if (mantissa_big || exponent_big || exponent > 9) {
    stop(s, " error: out of 32-bit range/GET_INT",
         "a whole number lies outside -2147483648 ... 2147483647");
  }
  const std::uint64_t magnitude = mantissa * kPow10[exponent];  // at most 2^31 · 10^9
  if (magnitude > (sign < 0 ? kIntMinMagnitude : kIntMax)) {
    stop(s, " error: out of 32-bit range/GET_INT",
         "a whole number lies outside -2147483648 ... 2147483647");
  }
  const std::int64_t value = sign < 0 ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  return static_cast<int>(value);
}

double get_real(Session& s, const std::string& word) {
  const int L = trimmed_length(word);
  int P = exponent_position(word, L);

  std::uint64_t exponent = 0;
  bool exponent_big = false;
  int exponent_sign = 1;
  if (P > 0) {
    for (int k = 1; k <= L - P; ++k) {
      const char ch = at(word, L - k + 1);
      if (ch == '+') break;
      if (ch == '-') {
        exponent_sign = -1;
        break;
      }
      add_digit(exponent, exponent_big, numb(s, ch), k - 1, kIntMax);
    }
  } else {
    P = first_blank(word);
  }

  int sign = 1;
  double acc = 0.0;
  int D = column_of(word, L, '.');
  bool fraction = true;
  if (D == 0) {
    D = P;  // no point: everything before the exponent letter is the integer part
    fraction = false;
  } else if (D == L || P == D + 1 || P == D) {
    fraction = false;
  }
  if (fraction) {
    for (int k = 1; k <= P - D - 1; ++k) {
      acc += static_cast<double>(numb(s, at(word, D + k))) * std::pow(10.0, -k);
    }
  }

  std::uint64_t integer = 0;
  bool integer_big = false;
  for (int k = 1; k <= D - 1; ++k) {
    const char ch = at(word, D - k);
    if (ch == '+') continue;
    if (ch == '-') {
      sign = -1;
      continue;
    }
    const int digit = numb(s, ch);
    add_digit(integer, integer_big, digit, k - 1, kIntMax);
    // A zero digit adds 0.0, which leaves the sum as it is; it is skipped so that a leading
    // zero far to the left needs no power of ten.
    if (digit != 0 && !integer_big) {
      acc += static_cast<double>(static_cast<std::uint64_t>(digit) * kPow10[k - 1]);
    }
  }

  if (integer_big || exponent_big) {
    stop(s, " error: out of 32-bit range/GET_REAL",
         "the digits of a real number before its point exceed 2147483647, or its exponent is "
         "too large: write it with an exponent, as 1.75476E13");
  }
  const double e = exponent_sign * static_cast<double>(exponent);
  const double value = (sign * acc) * std::pow(10.0, e);
  // Within the limits above a number may still overflow (1e999, 1E2147483647) or be a zero
  // times an infinite power (0.0E999): it is taken as it reads, with a warning.
  if (!std::isfinite(value)) warn_not_finite_input(s, word, value);
  return value;
}

}  // namespace corvane
