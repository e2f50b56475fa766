// Reading the CG files back as wire frames.
#include "plot/cg_file.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "plot/text.h"

namespace corvane::plot {

namespace {

// Without a precision argument, to_chars writes the fewest digits that read back as the same
// double; that never needs 32 characters, so its error code is not looked at.
std::string shortest(double v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

[[noreturn]] void malformed(std::string_view name, int line, const std::string& what) {
  throw PlotError{std::string(name) + ", line " + std::to_string(line) + ": " + what, line};
}

}  // namespace

Wireframe parse_cg(std::string_view text, std::string_view name) {
  Wireframe w;
  std::string_view rest = text, f[4];
  int at = 0;  // the line number
  bool faces = false;
  // The extent of the coordinates, with the line of each end: no scale draws an infinite one.
  double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
  while (!rest.empty()) {
    const std::string_view line = take_line(rest);
    ++at;
    if (trim(line) == "Faces:") {
      faces = true;
      break;
    }
    if (split_words(line, f, 4) != 4) {
      malformed(name, at, "a vertex record (number, X, Y, Z) or \"Faces:\" expected");
    }
    // Numbers must run 1, 2, 3 … without gaps or repeats, so vertex number v sits at vertices[v -
    // 1] and the faces need only a range check.
    const int expected = static_cast<int>(w.vertices.size()) + 1;
    const std::optional<int> n = whole_int(f[0]);
    if (!n || *n != expected) {
      malformed(name, at, "vertex number " + std::to_string(expected) + " expected, found \"" +
                              std::string(f[0]) + "\"");
    }
    // Z is checked like X and Y although it is not stored: a bad Z rejects the file.
    const std::optional<double> x = whole_real(f[1]), y = whole_real(f[2]), z = whole_real(f[3]);
    if (!x || !y || !z) malformed(name, at, "a coordinate is not a finite number");
    const double c[2] = {*x, *y};
    for (int k = 0; k < 2; ++k) {
      // The first vertex sets both ends; otherwise the initial 0.0 would count as a coordinate.
      if (w.vertices.empty() || c[k] < lo[k]) lo[k] = c[k];
      if (w.vertices.empty() || c[k] > hi[k]) hi[k] = c[k];
      // Two finite ends can still overflow: -1e308 and 1e308 lie 2e308 apart, which is infinite as
      // a double. Testing at each vertex names the line that caused it.
      if (!std::isfinite(hi[k] - lo[k])) {
        malformed(name, at,
                  std::string(k == 0 ? "the X" : "the Y") + " coordinates range from " +
                      shortest(lo[k]) + " to " + shortest(hi[k]) +
                      ": their extent is not finite");
      }
    }
    w.vertices.push_back({*n, *x, *y});
  }
  if (!faces) malformed(name, at + 1, "end of file before the record \"Faces:\"");
  const int count = static_cast<int>(w.vertices.size());
  while (!rest.empty()) {
    std::string_view line = trim_right(take_line(rest));
    ++at;
    // The empty test must come first, since back() is undefined on an empty view. A blank line
    // among the faces is therefore an error.
    if (line.empty() || line.back() != '.') {
      malformed(name, at, "a face record (two vertex numbers and \".\") expected");
    }
    line.remove_suffix(1);
    if (split_words(line, f, 2) != 2) {
      malformed(name, at, "a face record (two vertex numbers and \".\") expected");
    }
    const std::optional<int> a = whole_int(f[0]), b = whole_int(f[1]);
    if (!a || !b) malformed(name, at, "a vertex number of the face is not an integer");
    for (int v : {*a, *b}) {
      if (v < 1 || v > count) {
        malformed(name, at, "the face names vertex " + std::to_string(v) + ", the file has " +
                                std::to_string(count));
      }
    }
    w.faces.push_back({*a, *b});
  }
  return w;
}

// With m members of s segments there are m·s faces and m·(s − 1) curve points, so their difference
// is m. Nine vertices, eight faces and a first face 1–4 give 3 nodes, 6 curve points, 2 members
// and 4 segments.
int count_nodes(const Wireframe& deformed) {
  const long long v = static_cast<long long>(deformed.vertices.size());
  const long long f = static_cast<long long>(deformed.faces.size());
  if (f == 0) return static_cast<int>(v);
  // With curve points, the first face runs from node A of member 1 to the first curve point,
  // which is numbered right after the last node.
  const long long nodes = deformed.faces[0].b - 1;
  if (nodes < 1 || nodes >= v) return static_cast<int>(v);
  const long long curve = v - nodes;  // = members × (segments − 1)
  const long long members = f - curve;
  // Testing members first also keeps the remainder from dividing by zero.
  if (members < 1 || f % members != 0) return static_cast<int>(v);
  const long long segments = f / members;
  if (segments < 2 || curve != members * (segments - 1)) return static_cast<int>(v);
  for (long long e = 0; e < members; ++e) {
    const long long first = nodes + e * (segments - 1) + 1;  // first curve point of member e
    for (long long k = 0; k < segments; ++k) {
      const Face& fc = deformed.faces[static_cast<std::size_t>(e * segments + k)];
      // Counts can agree by chance: bars 1–2, 1–3, 2–3 give one node and one member of three
      // segments, but the second face starts at 1 instead of 2, so all 3 vertices count as nodes.
      const bool a_ok = k == 0 ? fc.a <= nodes : fc.a == first + k - 1;
      const bool b_ok = k == segments - 1 ? fc.b <= nodes : fc.b == first + k;
      if (!a_ok || !b_ok) return static_cast<int>(v);
    }
  }
  return static_cast<int>(nodes);
}

}  // namespace corvane::plot
