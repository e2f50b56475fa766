// Benchmark of the record layer: a million E12.5 fields, a million typical console records
// and a million list-directed reals, each reported in nanoseconds per field.
#include <chrono>
#include <cstdio>
#include <string>

#include "io/record.h"

namespace {

constexpr int n_fields = 1000000;

/// Values spread over many magnitudes and both signs, as a report's numbers are.
double value(int k) {
  const double base = (k % 2 ? -1.0 : 1.0) * (1.0 + (k % 9973) * 1.0e-4);
  static const double scale[] = {1.0e-9, 1.0e-3, 0.5, 1.0, 12.0, 3.0e2, 1.0e5, 2.0e11};
  return base * scale[k % 8];
}

/// Runs `body` for k = 0..n_fields-1 and prints the time per field.
template <class Body>
void measure(const char* name, std::string& out, Body body) {
  std::size_t bytes = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < n_fields; ++k) {
    body(k);
    if (out.size() > (1u << 16)) {  // as a channel would flush its buffer
      bytes += out.size();
      out.clear();
    }
  }
  bytes += out.size();
  const auto t1 = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
  std::printf("%-40s %8.1f ns per field  (%zu bytes)\n", name, ns / n_fields, bytes);
  out.clear();
}

}  // namespace

int main() {
  using corvane::format_records;
  using corvane::Layout;
  static const Layout e125("E12.5");
  static const Layout dof("TR5,\" dof #\",I6,\": \",E12.5");
  static const Layout row("TR8,12E11.4");
  std::string out;
  out.reserve(1 << 17);

  measure("edit_e E12.5", out, [&](int k) { corvane::edit_e(out, value(k), 12, 5); });
  measure("format_records E12.5", out,
          [&](int k) { format_records(out, e125, {value(k)}); });
  measure("format_records TR5,\" dof #\",I6,\": \",E12.5", out,
          [&](int k) { format_records(out, dof, {k, value(k)}); });
  measure("format_records TR8,12E11.4 (per field)", out, [&](int k) {
    if (k % 12 == 0) {
      const double x = value(k);
      format_records(out, row, {x, -x, x * 3, x, x, x, x, x, x, x, x, x});
    }
  });
  measure("list_directed real", out, [&](int k) { corvane::list_directed(out, {value(k)}); });
  return 0;
}
