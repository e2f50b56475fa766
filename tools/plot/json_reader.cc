// The JSON reader of corvane-plot.
#include "plot/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace corvane::plot {
namespace {

/// Deeper nesting than any results file has is refused rather than followed down the stack.
constexpr int kMaxDepth = 64;

// Appends the code point as one to four bytes: the lead byte holds the highest bits, and each byte
// after it six more. For U+00E9, 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29, giving 0xC3 0xA9.
// Surrogate halves do not arrive here, since string() joins or refuses them first.
void put_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// The text is only viewed, so it must outlive the reader; the name is copied for the messages.
JsonReader::JsonReader(std::string_view text, std::string_view name)
    : text_(text), name_(name) {}

void JsonReader::fail(const std::string& what) const { fail_at(at_, what); }

int JsonReader::line_of(std::size_t position) const {
  const std::size_t upto = std::min(position, text_.size());
  return 1 + static_cast<int>(
                 std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(upto), '\n'));
}

void JsonReader::fail_at(std::size_t position, const std::string& what) const {
  const int line = line_of(position);
  throw PlotError{name_ + ", line " + std::to_string(line) + ": " + what, line};
}

void JsonReader::blanks() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++at_;
  }
}

// Judges the kind by the first character alone; the method that reads the value checks the rest.
// The blanks are consumed, so the reading methods find at_ on the value's first character once
// this returns.
JsonReader::Kind JsonReader::peek() {
  blanks();
  if (at_ >= text_.size()) fail("end of file where a value was expected");
  switch (text_[at_]) {
    case 'n': return Kind::null;
    case 't':
    case 'f': return Kind::boolean;
    case '"': return Kind::string;
    case '[': return Kind::array;
    case '{': return Kind::object;
    default: break;
  }
  const char c = text_[at_];
  if (c == '-' || (c >= '0' && c <= '9')) return Kind::number;
  // Printable characters are quoted as they are. Other bytes, including those from 0x80 whether
  // char is signed or not, fall through to the hexadecimal form, so that 0xC3 is shown as 0xc3.
  if (c > ' ' && c < 0x7F) fail(std::string("unexpected character '") + c + "'");
  static const char* const hex = "0123456789abcdef";
  const auto b = static_cast<unsigned char>(c);
  fail(std::string("unexpected byte 0x") + hex[b >> 4] + hex[b & 15]);
}

// Expects at_ to be on the word already, as peek() leaves it. Text that ends early gives a shorter
// piece, which compares unequal. Letters right after the word are left for the next read to
// refuse.
void JsonReader::literal(std::string_view word) {
  if (text_.substr(at_, word.size()) != word) {
    std::string what = "\"";
    what += word;
    what += "\" expected";
    fail(what);
  }
  at_ += word.size();
}

bool JsonReader::null() {
  if (peek() != Kind::null) return false;
  literal("null");
  return true;
}

bool JsonReader::boolean() {
  if (peek() != Kind::boolean) fail("true or false expected");
  if (text_[at_] == 't') {
    literal("true");
    return true;
  }
  literal("false");
  return false;
}

double JsonReader::number() {
  if (peek() != Kind::number) fail("a number expected");
  // The JSON grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  const std::size_t start = at_;
  // The scan moves i and leaves at_ on the number's start until everything is checked, so each
  // failure below is reported at the number itself.
  std::size_t i = at_;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') ++i;
    return i > from;
  };
  if (text_[i] == '-') ++i;
  // A leading zero ends the whole part. Of "012" only the 0 is read, and the 1 left behind is
  // refused by next_member() or finish().
  if (i < text_.size() && text_[i] == '0') {
    ++i;
  } else if (!digits()) {
    fail("a number expected");
  }
  if (i < text_.size() && text_[i] == '.') {
    ++i;
    if (!digits()) fail("digits expected after the decimal point");
  }
  if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
    ++i;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (!digits()) fail("digits expected in the exponent");
  }
  double v = 0.0;
  const char* first = text_.data() + start;
  const char* last = text_.data() + i;
  auto [p, ec] = std::from_chars(first, last, v);
  // Text such as 1e999 satisfies the grammar but has no finite double, so it gets its own message.
  if (ec == std::errc::result_out_of_range) fail("a number out of the range of a double");
  if (ec != std::errc() || p != last) fail("a number expected");
  at_ = i;
  return v;
}

int JsonReader::integer() {
  const double v = number();
  // The test is on the value, not the spelling: 3.0 and 1e2 are accepted, 2.5 is not. The range
  // must be checked before the cast, because converting a double outside int's range is undefined.
  if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) {
    fail("a whole number expected");
  }
  return static_cast<int>(v);
}

unsigned JsonReader::hex4() {
  if (at_ + 4 > text_.size()) fail("four hexadecimal digits expected after \\u");
  unsigned v = 0;
  for (int k = 0; k < 4; ++k) {
    const char c = text_[at_++];
    v <<= 4;
    if (c >= '0' && c <= '9') {
      v |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      v |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      fail("four hexadecimal digits expected after \\u");
    }
  }
  return v;
}

std::string JsonReader::string() {
  if (peek() != Kind::string) fail("a string expected");
  ++at_;
  std::string out;
  for (;;) {
    if (at_ >= text_.size()) fail("end of file inside a string");
    // Without the unsigned cast, bytes from 0x80 would be negative where char is signed, and UTF-8
    // text would be refused as control characters. A raw line break inside a string is refused
    // here too.
    if (static_cast<unsigned char>(text_[at_]) < 0x20) fail("a control character inside a string");
    const char c = text_[at_++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at_ >= text_.size()) fail("end of file inside a string");
    const char e = text_[at_++];
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        unsigned cp = hex4();
        if (cp >= 0xD800 && cp < 0xDC00) {
          if (text_.substr(at_, 2) != "\\u") fail("a lone surrogate in a \\u escape");
          at_ += 2;
          const unsigned low = hex4();
          if (low < 0xDC00 || low >= 0xE000) fail("a lone surrogate in a \\u escape");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp < 0xE000) {
          fail("a lone surrogate in a \\u escape");
        }
        put_utf8(out, cp);
        break;
      }
      default: fail(std::string("unknown escape \\") + e);
    }
  }
}

void JsonReader::open(char c, const char* what) {
  blanks();
  if (at_ >= text_.size() || text_[at_] != c) fail(std::string(what) + " expected");
  // Arrays and objects share one count, which close_if() lowers again, so the limit is on the
  // values open at once: 64 are accepted, the 65th fails.
  if (++depth_ > kMaxDepth) fail("values nested too deeply");
  ++at_;
}

// Serves both ends of a container: object() and array() call it right after open() to catch an
// empty one, and next_member() calls it after a value. When the character is another one, only
// blanks have been consumed.
bool JsonReader::close_if(char c) {
  blanks();
  if (at_ < text_.size() && text_[at_] == c) {
    ++at_;
    --depth_;
    return true;
  }
  return false;
}

void JsonReader::expect(char c) {
  blanks();
  if (at_ >= text_.size() || text_[at_] != c) fail(std::string("'") + c + "' expected");
  ++at_;
}

// True sends the loop of object() or array() round again, false ends it with the bracket consumed.
// After the comma in {"a":1,} string() is asked for a key at the '}', which peek() refuses.
bool JsonReader::next_member(char close) {
  blanks();
  if (at_ < text_.size() && text_[at_] == ',') {
    ++at_;
    return true;
  }
  if (close_if(close)) return false;
  fail(std::string("',' or '") + close + "' expected");
}

// Goes through the same reading methods as wanted values, so skipped text is held to the same
// grammar. Its recursion is bounded by the depth check in open().
void JsonReader::skip() {
  switch (peek()) {
    case Kind::null: literal("null"); break;
    case Kind::boolean: boolean(); break;
    case Kind::number: number(); break;
    case Kind::string: string(); break;
    case Kind::array: array([&] { skip(); }); break;
    case Kind::object: object([&](std::string_view) { skip(); }); break;
  }
}

// The reading methods stop right behind their value, so the caller must call this last to notice a
// second value or stray text.
void JsonReader::finish() {
  blanks();
  if (at_ != text_.size()) fail("more text after the end of the value");
}

}  // namespace corvane::plot
