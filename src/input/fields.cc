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

int numb(Session& s, char ch, std::string_view word) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  s.con.list({std::string_view(&ch, 1), " error: not integer/NUMB"});
  const bool load = s.section != nullptr && std::string_view(s.section) == "(LOAD)";
  stop_without_message(s, not_a_digit(ch, word, load));
}

namespace {

// The UTF-8 character that starts at `text[0]`: its length (0 when the bytes are no UTF-8
// character) and its code point.
std::size_t utf8_character(std::string_view text, char32_t& code) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t n = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (n == 0 || n > text.size()) return 0;
  code = b0 & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// What to type instead of a character that word processors put in for one of a number's.
std::string_view ascii_for(char32_t code) {
  switch (code) {
    case 0x2212: case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0xFE63:
    case 0xFF0D:
      return "-";
    case 0xFF0B: return "+";
    case 0xFF0E: case 0x3002: return ".";
    case 0x00A0: case 0x2007: case 0x2009: case 0x202F: case 0x3000: return "a blank";
    default: break;
  }
  static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  if (code >= 0xFF10 && code <= 0xFF19) return digits[code - 0xFF10];
  return {};
}

bool may_stand_in_a_number(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' ||
         c == 'D' || c == 'd';
}

}  // namespace

std::string not_a_digit(char ch, std::string_view word, bool in_load_section) {
  const std::size_t end = word.find_last_not_of(' ');
  word = word.substr(0, end == std::string_view::npos ? 0 : end + 1);
  if (in_load_section && (word == "GBL" || word == "LCL")) {
    return std::string(word) + " stands after the colon, where a value must stand: " +
           std::string(word) + " must stand before the colon (ELE= e " + std::string(word) +
           " : four values)";
  }
  // The first character that has no place in a number; else NUMB's own (a second point, a
  // sign in the middle).
  std::size_t at = 0;
  while (at < word.size() && may_stand_in_a_number(word[at])) ++at;
  if (at == word.size()) {
    return "a number holds the character '" + escaped(std::string_view(&ch, 1)) +
           "' where a digit must stand";
  }
  const auto b = static_cast<unsigned char>(word[at]);
  if (b < 0x80) {
    return "a number holds the character '" + escaped(word.substr(at, 1)) +
           "' where a digit must stand";
  }
  char32_t code = 0;
  const std::size_t n = utf8_character(word.substr(at), code);
  if (n == 0) {
    return "a number holds the byte '" + escaped(word.substr(at, 1)) +
           "', which is no ASCII character (numbers are written in ASCII digits, signs, a "
           "point and an exponent letter)";
  }
  static const char hex[] = "0123456789ABCDEF";
  std::string u = "U+";
  for (int shift = code > 0xFFFFF ? 20 : code > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) u += hex[(code >> shift) & 15];
  std::string what = "a number holds the character \"" + std::string(word.substr(at, n)) +
                     "\" (" + u + "): ";
  const std::string_view instead = ascii_for(code);
  return what + (instead.empty() ? std::string("type the number in ASCII")
                                 : "type " + std::string(instead) + " instead");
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
      add_digit(exponent, exponent_big, numb(s, ch, word), k - 1, kIntMax);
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
    add_digit(mantissa, mantissa_big, numb(s, ch, word), k - 1, kIntMinMagnitude);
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
      add_digit(exponent, exponent_big, numb(s, ch, word), k - 1, kIntMax);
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
      acc += static_cast<double>(numb(s, at(word, D + k), word)) * std::pow(10.0, -k);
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
    const int digit = numb(s, ch, word);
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
