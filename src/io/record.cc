// Record layouts and field editors: parsing the layout notation into a flat list of
// elements, processing a layout against its items with reversion, the list-directed record,
// and the Iw, Ew.d/Dw.d and list-directed real editors.
//
// A layout is parsed once into a flat list: repeat counts and groups are expanded, so that
// writing a record is one pass over the list without counters. Reals are rounded as
// std::to_chars rounds them (the exact binary value to nearest, ties to even): by one scaling
// with an exact power of ten where that decides the digits, by std::to_chars otherwise.
#include "io/record.h"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace corvane {

/// One element of the expanded layout.
struct Layout::Node {
  enum class Kind : unsigned char { Lit, Move, I, E, A };
  Kind kind;
  char letter = 'E';  // exponent letter of an E or D field
  int w = 0;          // field width; columns of a move; 0 for A in its own length
  int d = 0;          // digits of an E or D field
  std::string lit;    // text of a literal
};

namespace {

using Node = Layout::Node;

// A layout that expands to more elements than this is a slip in a caller's notation.
constexpr std::size_t max_nodes = 100000;

/// Recursive-descent parser of the layout notation, appending expanded elements.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  /// Parses the whole notation into `out`; returns the index in `out` of the first element
  /// of the last top-level group, -1 when there is none.
  int parse(std::vector<Node>& out) {
    int last_group = -1;
    parse_list(out, 0, last_group);
    skip_blanks();
    if (p_ != s_.size()) bad();  // an unmatched ")"
    return last_group;
  }

 private:
  std::string_view s_;
  std::size_t p_ = 0;

  static void bad() { assert(!"malformed record layout"); }

  void skip_blanks() {
    while (p_ < s_.size() && s_[p_] == ' ') ++p_;
  }
  char peek() const { return p_ < s_.size() ? s_[p_] : '\0'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  /// Reads an unsigned number; -1 when there is no digit.
  int number() {
    if (!(peek() >= '0' && peek() <= '9')) return -1;
    long v = 0;
    while (peek() >= '0' && peek() <= '9') {
      v = v * 10 + (s_[p_++] - '0');
      if (v > 1000000) {
        bad();
        v = 1000000;
      }
    }
    return static_cast<int>(v);
  }

  /// A list of elements separated by commas, up to ")" or the end of the notation.
  void parse_list(std::vector<Node>& out, int depth, int& last_group) {
    for (;;) {
      skip_blanks();
      if (p_ == s_.size() || peek() == ')') return;
      parse_element(out, depth, last_group);
      skip_blanks();
      if (peek() == ',') {
        ++p_;
      } else if (p_ != s_.size() && peek() != ')') {
        bad();  // elements must be separated by commas
        ++p_;
      }
    }
  }

  void parse_element(std::vector<Node>& out, int depth, int& last_group) {
    if (peek() == '"') {
      out.push_back(literal());
      return;
    }
    const int count = number();
    if (count == 0) bad();
    const int reps = count < 1 ? 1 : count;
    const char c = upper(peek());
    if (c == '(') {
      ++p_;
      std::vector<Node> inner;
      int unused = -1;
      parse_list(inner, depth + 1, unused);
      if (peek() == ')') {
        ++p_;
      } else {
        bad();  // unclosed group
      }
      if (depth == 0) last_group = static_cast<int>(out.size());
      append(out, inner, reps);
      return;
    }
    if (c == 'X') {  // nX: the count is the number of columns
      ++p_;
      out.push_back(Node{Node::Kind::Move, 'E', count < 0 ? 1 : count, 0, {}});
      return;
    }
    if (c == 'T') {
      ++p_;
      if (upper(peek()) == 'R') {
        ++p_;
      } else {
        bad();
      }
      int n = number();
      if (n < 0 || count >= 0) bad();  // TR needs its columns and takes no count
      out.push_back(Node{Node::Kind::Move, 'E', n < 0 ? 0 : n, 0, {}});
      return;
    }
    Node node{Node::Kind::A, 'E', 0, 0, {}};
    if (c == 'I') {
      ++p_;
      node.kind = Node::Kind::I;
      node.w = number();
      if (node.w < 1) {
        bad();
        node.w = 1;
      }
    } else if (c == 'E' || c == 'D') {
      ++p_;
      node.kind = Node::Kind::E;
      node.letter = c;
      node.w = number();
      if (peek() == '.') {
        ++p_;
        node.d = number();
      } else {
        node.d = -1;
      }
      if (node.w < 1 || node.d < 1) {
        bad();
        if (node.w < 1) node.w = 1;
        if (node.d < 1) node.d = 1;
      }
    } else if (c == 'A') {
      ++p_;
      node.kind = Node::Kind::A;
      node.w = number();
      if (node.w == 0) bad();
      if (node.w < 0) node.w = 0;
    } else {
      bad();  // not an element of the notation
      if (p_ < s_.size()) ++p_;
      return;
    }
    std::vector<Node> one{node};
    append(out, one, reps);
  }

  /// A literal in double quotes; a doubled quote inside stands for one quote.
  Node literal() {
    Node node{Node::Kind::Lit, 'E', 0, 0, {}};
    ++p_;  // opening quote
    for (;;) {
      if (p_ == s_.size()) {
        bad();  // unclosed literal
        break;
      }
      const char c = s_[p_++];
      if (c == '"') {
        if (peek() != '"') break;
        ++p_;
      }
      node.lit += c;
    }
    return node;
  }

  static void append(std::vector<Node>& out, const std::vector<Node>& part, int reps) {
    for (int k = 0; k < reps; ++k) {
      if (out.size() + part.size() > max_nodes) {
        bad();
        return;
      }
      out.insert(out.end(), part.begin(), part.end());
    }
  }
};

/// Appends n copies of c.
inline void fill(std::string& out, int n, char c) {
  if (n > 0) out.append(static_cast<std::size_t>(n), c);
}

/// Appends `text` right-aligned in w columns; w asterisks (and false) when it is wider.
bool right_aligned(std::string& out, std::string_view text, int w) {
  const int len = static_cast<int>(text.size());
  if (len > w) {
    fill(out, w, '*');
    return false;
  }
  fill(out, w - len, ' ');
  out.append(text);
  return true;
}

/// Appends Infinity or NaN right-aligned in w columns, shortened where the field is narrow.
void edit_non_finite(std::string& out, double x, int w) {
  if (std::isnan(x)) {
    right_aligned(out, "NaN", w);
  } else if (x > 0) {
    right_aligned(out, w >= 8 ? "Infinity" : "Inf", w);
  } else {
    right_aligned(out, w >= 9 ? "-Infinity" : "-Inf", w);
  }
}

/// The decimal text of v ("-" before a negative value), built in buf.
std::string_view int_text(char (&buf)[24], std::int64_t v) {
  char* const end = buf + sizeof buf;
  char* p = end;
  std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (v < 0) *--p = '-';
  return {p, static_cast<std::size_t>(end - p)};
}

// The powers of ten that are doubles exactly.
constexpr double exact_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// The quick way of round_digits for up to 15 digits: |x| times or divided by an exact power
/// of ten is one correctly rounded operation, and rounding is monotonic, so where n + 1/2 and
/// the bounds 10^(digits-1) and 10^digits are doubles (all of them below 2^52) the scaled
/// double lies on the same side of each as the exact scaled value, or on it. Only a scaled
/// value of exactly n + 1/2 leaves the rounding open (the exact value may be a tie or just
/// off one). Returns false (nothing decided) then, and for a scale with no exact power of ten;
/// the caller then asks std::to_chars.
bool round_digits_quick(double ax, int digits, char* out_digits, int& exponent10) {
  if (digits > 15 || !(ax >= 1e-280 && ax < 1e280)) return false;
  // ax lies in [2^e2, 2^(e2+1)) (a normal double here), so floor(log10(ax)) is e10 or
  // e10 + 1, with e10 = floor(e2 log10(2)) in integers.
  const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(ax) >> 52) & 0x7ff) - 1023;
  int e10 = (e2 * 78913) >> 18;
  const double top = exact_tens[digits];
  const double bottom = exact_tens[digits - 1];
  double y = 0.0;
  for (int pass = 0; pass < 2; ++pass) {
    const int k = digits - 1 - e10;  // the scale that brings ax to [10^(digits-1), 10^digits)
    if (k > 22 || k < -22) return false;
    y = k >= 0 ? ax * exact_tens[k] : ax / exact_tens[-k];
    if (y < top) break;
    ++e10;
  }
  if (!(y >= bottom && y < top)) return false;
  auto n = static_cast<std::uint64_t>(y);
  const double frac = y - static_cast<double>(n);  // exact: y < 2^53
  if (frac == 0.5) return false;
  if (frac > 0.5) ++n;
  if (n == static_cast<std::uint64_t>(top)) {  // 9.99..95 rounded up to 10.0
    n /= 10;
    ++e10;
  }
  for (int k = digits - 1; k >= 0; --k) {
    out_digits[k] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  exponent10 = e10;
  return true;
}

/// Rounds |x| (finite, non-zero) to `digits` significant digits: writes the digits to
/// `out_digits` and returns the decimal exponent of the form d.ddd.
int round_digits(double ax, int digits, char* out_digits) {
  int e10 = 0;
  if (round_digits_quick(ax, digits, out_digits, e10)) return e10;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, digits - 1);
  assert(r.ec == std::errc());
  // buf holds "d.ddde+XX" (no point when digits is 1).
  const char* p = buf;
  out_digits[0] = *p++;
  if (digits > 1) {
    ++p;  // the point
    for (int k = 1; k < digits; ++k) out_digits[k] = *p++;
  }
  ++p;  // 'e'
  const bool neg = *p++ == '-';
  int e = 0;
  while (p < r.ptr) e = e * 10 + (*p++ - '0');
  return neg ? -e : e;
}

/// Writes the exponent sign and `ndig` exponent digits of e at p; returns the end.
char* exponent(char* p, int e, int ndig) {
  *p++ = e < 0 ? '-' : '+';
  unsigned m = static_cast<unsigned>(e < 0 ? -e : e);
  for (int k = ndig - 1; k >= 0; --k) {
    p[k] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  return p + ndig;
}

}  // namespace

Layout::Layout(std::string_view notation) {
  last_group_ = Parser(notation).parse(nodes_);
  const std::size_t restart = last_group_ < 0 ? 0 : static_cast<std::size_t>(last_group_);
  for (std::size_t k = restart; k < nodes_.size(); ++k) {
    if (nodes_[k].kind != Node::Kind::Lit && nodes_[k].kind != Node::Kind::Move) reverts_ = true;
  }
}

Layout::~Layout() = default;

bool edit_i(std::string& out, std::int64_t v, int w) {
  char buf[24];
  return right_aligned(out, int_text(buf, v), w);
}

void edit_e(std::string& out, double x, int w, int d, char letter) {
  assert(d >= 1 && d <= 40);
  d = d < 1 ? 1 : (d > 40 ? 40 : d);
  if (!std::isfinite(x)) {
    edit_non_finite(out, x, w);
    return;
  }
  char buf[64];
  char* p = buf;
  // The sign and the leading "0" come first; the "0" is dropped below when the field
  // has no room for it.
  const bool neg = x < 0;  // false for a negative zero
  if (neg) *p++ = '-';
  *p++ = '0';
  *p++ = '.';
  int e = 0;
  if (x == 0.0) {
    for (int k = 0; k < d; ++k) *p++ = '0';
  } else {
    e = round_digits(std::fabs(x), d, p) + 1;  // exponent of the form 0.ddd
    p += d;
  }
  if (e >= -99 && e <= 99) {
    *p++ = letter;
    p = exponent(p, e, 2);
  } else {
    p = exponent(p, e, 3);
  }
  int len = static_cast<int>(p - buf);
  if (len <= w) {
    fill(out, w - len, ' ');
    out.append(buf, static_cast<std::size_t>(len));
  } else if (len - 1 <= w) {
    // Without the "0" before the point.
    if (neg) out += '-';
    out.append(buf + (neg ? 2 : 1), static_cast<std::size_t>(len - (neg ? 2 : 1)));
  } else {
    fill(out, w, '*');
  }
}

void edit_list_real(std::string& out, double x) {
  if (!std::isfinite(x)) {
    edit_non_finite(out, x, 24);
    return;
  }
  if (x == 0.0) {
    out.append("  0.000000000000000E+000");
    return;
  }
  const bool neg = x < 0;
  const double ax = std::fabs(x);
  char digits[16];
  const int e15 = round_digits(ax, 15, digits);
  char buf[32];
  char* p = buf;
  if (neg) *p++ = '-';
  if (e15 >= -1 && e15 <= 14) {
    // Fixed point with the 15 rounded digits, right-aligned in 19 columns, then 5 blanks.
    if (e15 == -1) {
      *p++ = '0';
      *p++ = '.';
      for (int k = 0; k < 15; ++k) *p++ = digits[k];
    } else {
      for (int k = 0; k <= e15; ++k) *p++ = digits[k];
      *p++ = '.';
      for (int k = e15 + 1; k < 15; ++k) *p++ = digits[k];
    }
    const int len = static_cast<int>(p - buf);
    fill(out, 19 - len, ' ');
    out.append(buf, static_cast<std::size_t>(len));
    out.append(5, ' ');
    return;
  }
  // Exponent form with 16 significant digits, rounded afresh from the value.
  char d16[16];
  const int e16 = round_digits(ax, 16, d16);
  *p++ = d16[0];
  *p++ = '.';
  for (int k = 1; k < 16; ++k) *p++ = d16[k];
  *p++ = 'E';
  p = exponent(p, e16, 3);
  const int len = static_cast<int>(p - buf);
  fill(out, 24 - len, ' ');
  out.append(buf, static_cast<std::size_t>(len));
}

void list_directed(std::string& out, std::span<const Item> items) {
  bool first = true;
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::Kind::Text:
        if (first) out += ' ';
        out.append(it.t);
        break;
      case Item::Kind::Int: {
        // Right-aligned in 12 columns; a wider integer is written in full.
        char buf[24];
        const std::string_view text = int_text(buf, it.i);
        fill(out, 12 - static_cast<int>(text.size()), ' ');
        out.append(text);
        break;
      }
      case Item::Kind::Real:
        edit_list_real(out, it.r);
        break;
    }
    first = false;
  }
}

int format_records(std::string& out, const Layout& layout, std::span<const Item> items,
                   bool end_record) {
  using Kind = Layout::Node::Kind;
  const std::vector<Node>& nodes = layout.nodes_;
  const std::size_t restart = layout.last_group_ < 0 ? 0 : static_cast<std::size_t>(layout.last_group_);
  std::size_t pc = 0;
  std::size_t next = 0;       // next item
  int pending = 0;            // columns moved over and not yet written
  bool overflowed = false;    // an I field of the current record overflowed
  int overflow_records = 0;
  for (;;) {
    if (pc == nodes.size()) {
      if (next == items.size()) break;
      // Items remain: end the record and go on from the last top-level group. A layout
      // without a data element there would never use them up.
      assert(layout.reverts_ && "record layout has items left and no data element to revert to");
      if (!layout.reverts_) break;
      out += "\r\n";
      overflow_records += overflowed;
      overflowed = false;
      pending = 0;
      pc = restart;
      continue;
    }
    const Node& n = nodes[pc++];
    if (n.kind == Kind::Move) {
      pending += n.w;
      continue;
    }
    if (n.kind != Kind::Lit && next == items.size()) break;  // out of items: the record ends
    if (pending > 0) {
      out.append(static_cast<std::size_t>(pending), ' ');
      pending = 0;
    }
    if (n.kind == Kind::Lit) {
      out.append(n.lit);
      continue;
    }
    const Item& it = items[next++];
    switch (n.kind) {
      case Kind::I:
        if (it.kind == Item::Kind::Int) {
          if (!edit_i(out, it.i, n.w)) overflowed = true;
        } else {
          assert(!"I field given a real or a text");
          fill(out, n.w, '*');
        }
        break;
      case Kind::E:
        if (it.kind == Item::Kind::Real) {
          edit_e(out, it.r, n.w, n.d, n.letter);
        } else if (it.kind == Item::Kind::Int) {
          assert(!"E or D field given an integer");
          edit_e(out, static_cast<double>(it.i), n.w, n.d, n.letter);
        } else {
          assert(!"E or D field given a text");
          fill(out, n.w, '*');
        }
        break;
      case Kind::A:
        if (it.kind == Item::Kind::Text) {
          if (n.w == 0) {
            out.append(it.t);
          } else if (it.t.size() >= static_cast<std::size_t>(n.w)) {
            out.append(it.t.substr(0, static_cast<std::size_t>(n.w)));
          } else {
            fill(out, n.w - static_cast<int>(it.t.size()), ' ');
            out.append(it.t);
          }
        } else {
          assert(!"A field given a number");
          fill(out, n.w == 0 ? 1 : n.w, '*');
        }
        break;
      case Kind::Lit:
      case Kind::Move:
        break;
    }
  }
  overflow_records += overflowed;
  if (end_record) out += "\r\n";
  return overflow_records;
}

}  // namespace corvane
