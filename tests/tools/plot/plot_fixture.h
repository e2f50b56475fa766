// Shared pieces of the corvane-plot tests: CG files as corvane writes them, a portal frame,
// a real XML parser's verdict on a document, and the paths a picture draws.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/record.h"
#include "plot/cg_file.h"
#include "test_support.h"

namespace corvane::testing {

using plot::Face;
using plot::parse_cg;
using plot::PlotError;
using plot::Wireframe;

/// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Point {
  double x, y;
};

/// `before`, the number and `after` as one text (built by appending, which keeps g++ 12's
/// optimiser from a false -Wrestrict warning on "literal" + std::to_string(…)).
inline std::string with_number(std::string_view before, long long n, std::string_view after) {
  std::string s(before);
  s += std::to_string(n);
  s += after;
  return s;
}

/// A CG file as corvane writes it: vertex records I7,3(1X,E15.5), "Faces:", face records
/// 2I7,A with ".", every record ending with CR LF.
inline std::string cg_text(const std::vector<Point>& vertices,
                           const std::vector<Face>& faces) {
  static const Layout vertex{"I7,3(1X,E15.5)"};
  static const Layout face{"2I7,A"};
  std::string out;
  int n = 0;
  for (const Point& p : vertices) format_records(out, vertex, {++n, p.x, p.y, 0.0});
  out += "Faces:\r\n";
  for (const Face& f : faces) format_records(out, face, {f.a, f.b, "."});
  return out;
}

/// The deformed file of a beam model as corvane numbers it: the node vertices, then for each
/// member its `segments` − 1 curve points, and each member drawn as a chain from node A
/// through its curve points to node B. The curve points lie on the chord, lifted by `lift`.
inline std::string beam_def(const std::vector<Point>& nodes,
                            const std::vector<Face>& members, int segments, double lift = 0.0) {
  std::vector<Point> v = nodes;
  std::vector<Face> f;
  const int n = static_cast<int>(nodes.size());
  for (const Face& m : members) {
    const Point a = nodes[m.a - 1], b = nodes[m.b - 1];
    for (int i = 1; i < segments; ++i) {
      const double t = static_cast<double>(i) / segments;
      v.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + lift});
    }
  }
  if (segments == 1) return cg_text(v, members);
  int c = n;
  for (const Face& m : members) {
    f.push_back({m.a, ++c});
    for (int i = 0; i < segments - 2; ++i, ++c) f.push_back({c, c + 1});
    f.push_back({c, m.b});
  }
  return cg_text(v, f);
}

/// A portal frame: two columns and a beam.
inline const std::vector<Point> kPortalNodes = {{0, 0}, {0, 3}, {4, 3}, {4, 0}};
inline const std::vector<Face> kPortalMembers = {{1, 2}, {2, 3}, {3, 4}};

/// Checks a document with a real XML parser; returns the parser's complaint, "" when it is
/// well-formed.
inline std::string xml_complaint(const std::string& doc) {
  TempDir d;
  d.write("doc.svg", doc);
  const std::string file = d.file("doc.svg"), log = d.file("log");
  std::string cmd;
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    cmd = "xmllint --noout '" + file + "' >'" + log + "' 2>&1";
  } else if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
    cmd = "python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' '" +
          file + "' >'" + log + "' 2>&1";
  } else {
    return "no XML parser on this machine (install libxml2-utils)";
  }
  if (std::system(cmd.c_str()) == 0) return "";
  return "not well-formed: " + d.read("log");
}

/// The points of the paths in the group with the given id, and the number of line segments.
struct Drawn {
  std::vector<Point> points;
  int segments = 0;
  std::string group;  // the group's start tag
};

inline Drawn drawn(const std::string& doc, const std::string& id) {
  Drawn d;
  const std::size_t start = doc.find("<g id=\"" + id + "\"");
  if (start == std::string::npos) return d;
  const std::size_t end = doc.find("</g>", start);
  d.group = doc.substr(start, doc.find('>', start) - start + 1);
  const std::string body = doc.substr(start, end - start);
  static const std::regex cmd("([ML])(-?[0-9.]+) (-?[0-9.]+)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), cmd); it != std::sregex_iterator();
       ++it) {
    d.points.push_back({std::stod((*it)[2]), std::stod((*it)[3])});
    if ((*it)[1] == "L") ++d.segments;
  }
  return d;
}

/// The number of vertex and face records of a CG file.
inline std::pair<int, int> cg_counts(const std::string& text) {
  int vertices = 0, faces = 0;
  bool in_faces = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (line.rfind("Faces:", 0) == 0) {
      in_faces = true;
    } else {
      ++(in_faces ? faces : vertices);
    }
  }
  return {vertices, faces};
}

}  // namespace corvane::testing
