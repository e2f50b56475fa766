// A small reader of JSON text that hands the values to the caller as it meets them, so that a
// results file of many megabytes fills the caller's own tables without a document tree.
//
// The caller walks the text in the order it is written: object() calls back once for every
// member with its key, and the callback must read (or skip()) that member's value; array()
// calls back once for every item. Numbers read to the nearest double (std::from_chars), so a
// number written in shortest round-trip form reads back to the same bits. Strings are decoded
// to UTF-8, \u escapes and surrogate pairs included. Every fault of the text is a PlotError
// that names the file and the line: "corvane_res.json, line 12: a number expected".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plot/plot_error.h"

namespace corvane::plot {

class JsonReader {
 public:
  /// `name` is the file name used in messages.
  JsonReader(std::string_view text, std::string_view name);

  /// The kind of the next value, without consuming it.
  enum class Kind { null, boolean, number, string, array, object };
  Kind peek();

  /// Consumes a null and returns true when the next value is null.
  bool null();
  double number();
  /// A number that must be a whole number in the range of int.
  int integer();
  bool boolean();
  std::string string();
  std::optional<double> number_or_null() {
    if (null()) return std::nullopt;
    return number();
  }
  std::optional<std::string> string_or_null() {
    if (null()) return std::nullopt;
    return string();
  }
  /// Skips one value of any kind.
  void skip();

  /// Reads an object, calling `member(key)` for each member; it must consume the value.
  template <class F>
  void object(F&& member) {
    open('{', "an object");
    if (close_if('}')) return;
    do {
      const std::string key = string();
      expect(':');
      member(std::string_view(key));
    } while (next_member('}'));
  }
  /// Reads an array, calling `item()` for each item; it must consume the item.
  template <class F>
  void array(F&& item) {
    open('[', "an array");
    if (close_if(']')) return;
    do {
      item();
    } while (next_member(']'));
  }

  /// Checks that nothing but blanks follows the value read.
  void finish();

  /// Throws a PlotError about the text at the current position.
  [[noreturn]] void fail(const std::string& what) const;
  /// Throws a PlotError about the text at `position` (a value of here()).
  [[noreturn]] void fail_at(std::size_t position, const std::string& what) const;
  /// The line of the text at `position`, counting from 1.
  int line_of(std::size_t position) const;
  /// The position of the next value (past the blanks before it), for a later fail_at().
  std::size_t here() {
    blanks();
    return at_;
  }

 private:
  void blanks();
  void open(char c, const char* what);
  bool close_if(char c);
  void expect(char c);
  bool next_member(char close);
  void literal(std::string_view word);
  unsigned hex4();

  std::string_view text_;
  std::string name_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace corvane::plot
