// Record layouts: list-directed records, formatted records in the layout notation
// (literals, Iw, Ew.d, Dw.d, Aw, A, nX, TRn, repeat counts, groups), and the field editors.
//
// Everything here is pure text building: the functions append bytes to a std::string and
// know nothing of channels. A record appended by format_records() ends with CR LF; the
// list-directed builder returns the record's characters without its line end. Reals are
// rounded to nearest on their exact binary value, ties to even; a negative zero is
// written without its minus sign.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

/// One item of a record: an integer, a real or a text.
struct Item {
  enum class Kind { Int, Real, Text };
  Kind kind;
  std::int64_t i = 0;
  double r = 0.0;
  std::string_view t;

  Item(int v) : kind(Kind::Int), i(v) {}
  Item(long v) : kind(Kind::Int), i(v) {}
  Item(long long v) : kind(Kind::Int), i(v) {}
  Item(double v) : kind(Kind::Real), r(v) {}
  Item(std::string_view v) : kind(Kind::Text), t(v) {}
  Item(const char* v) : kind(Kind::Text), t(v) {}
  Item(const std::string& v) : kind(Kind::Text), t(v) {}
};

/// A layout in the notation of the record conventions, parsed once, e.g.
/// `TR5,"  SYSK( ",I6,",",I6," )= ",E12.5` or `I7,3(1X,E15.5)`.
/// Literals stand in double quotes (a doubled quote inside stands for one quote).
class Layout {
 public:
  /// Parses the notation; a malformed layout is a programming error (assert).
  explicit Layout(std::string_view notation);
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  struct Node;  // parsed element; defined in record.cc

 private:
  friend int format_records(std::string&, const Layout&, std::span<const Item>, bool);
  std::vector<Node> nodes_;  // the elements with repeat counts and groups expanded
  int last_group_ = -1;  // index in nodes_ of the last top-level group, -1 when none
  bool reverts_ = false;  // a data element lies between the reversion point and the end
};

/// Appends the records that writing `items` with `layout` produces (more than one when the
/// layout reverts). Every record ends with CR LF, except the last one when `end_record` is
/// false (the operator prompt). Returns the number of records in which an I field
/// overflowed (its columns filled with asterisks), so that the caller can warn once per record.
int format_records(std::string& out, const Layout& layout, std::span<const Item> items,
                   bool end_record = true);
inline int format_records(std::string& out, const Layout& layout,
                          std::initializer_list<Item> items, bool end_record = true) {
  return format_records(out, layout, std::span<const Item>(items.begin(), items.size()),
                        end_record);
}

/// Appends one list-directed record, without its line end: a leading text item gets one blank
/// before it, an integer is right-aligned in 12 columns, a real fills 24 columns.
void list_directed(std::string& out, std::span<const Item> items);
inline void list_directed(std::string& out, std::initializer_list<Item> items) {
  list_directed(out, std::span<const Item>(items.begin(), items.size()));
}

/// Appends Iw; returns false (and writes w asterisks) when the value does not fit.
bool edit_i(std::string& out, std::int64_t v, int w);
/// Appends Ew.d (letter 'E') or Dw.d (letter 'D').
void edit_e(std::string& out, double x, int w, int d, char letter = 'E');
/// Appends the 24-column list-directed form of a real.
void edit_list_real(std::string& out, double x);

}  // namespace corvane
