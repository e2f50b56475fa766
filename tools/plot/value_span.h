// The range of one kind of number a reader takes (the X coordinates, the moments, …), with the
// places of its two ends: a range whose extent overflows no scale can draw.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace corvane::plot {

/// `Place` says where a number stands: a byte offset in a file, a line of a table.
template <class Place>
struct ValueSpan {
  const char* what;  // "the X coordinates"
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  Place lo_at{}, hi_at{};

  void add(double v, Place at) {
    if (v < lo) {
      lo = v;
      lo_at = at;
    }
    if (v > hi) {
      hi = v;
      hi_at = at;
    }
  }
  /// False when the range's extent is not finite.
  bool finite() const { return !(lo <= hi) || std::isfinite(hi - lo); }
  /// The later of the two ends' places: where the range became too wide.
  Place place() const { return std::max(lo_at, hi_at); }
  /// "the moments range from -1.7e+308 to 1.7e+308: their extent is not finite".
  std::string why() const {
    char a[32], b[32];
    return std::string(what) + " range from " + std::string(a, std::to_chars(a, a + 32, lo).ptr) +
           " to " + std::string(b, std::to_chars(b, b + 32, hi).ptr) +
           ": their extent is not finite";
  }
};

}  // namespace corvane::plot
