// Times corvane-plot's reading and drawing of a large model: 10,000 beam members with ten
// segments each (100,000 faces in the deformed file), read from CG text and drawn as SVG.
// Prints the time; exits with status 1 when it takes a second or more, which anything but a
// linear reader and writer would (an optimised build takes about 0.1 s).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "io/record.h"
#include "plot/cg_file.h"
#include "plot/svg.h"

namespace {

using corvane::Layout;
using corvane::format_records;

// A vertex record and the faces of a chain of `segments` from node a to node b, as corvane
// writes them.
struct CgText {
  std::string vertices, faces;
  long long count = 0;
  void vertex(double x, double y) {
    static const Layout layout{"I7,3(1X,E15.5)"};
    format_records(vertices, layout, {++count, x, y, 0.0});
  }
  void face(long long a, long long b) {
    static const Layout layout{"2I7,A"};
    format_records(faces, layout, {a, b, "."});
  }
  std::string text() const { return vertices + "Faces:\r\n" + faces; }
};

}  // namespace

int main() {
  const int members = 10000, segments = 10;
  CgText ini, def;
  for (int i = 0; i <= members; ++i) {
    ini.vertex(i * 0.5, (i % 2) * 0.5);
    def.vertex(i * 0.5, (i % 2) * 0.5);
  }
  for (int m = 1; m <= members; ++m) {
    ini.face(m, m + 1);
    long long c = def.count + 1;
    for (int k = 1; k < segments; ++k) {
      const double t = static_cast<double>(k) / segments;
      def.vertex((m - 1 + t) * 0.5, ((m - 1) % 2 + t * (m % 2 - (m - 1) % 2)) * 0.5 + 0.01);
    }
    def.face(m, c);
    for (int k = 1; k < segments - 1; ++k, ++c) def.face(c, c + 1);
    def.face(c, m + 1);
  }
  const std::string ini_text = ini.text(), def_text = def.text();

  const auto t0 = std::chrono::steady_clock::now();
  const corvane::plot::Wireframe wi = corvane::plot::parse_cg(ini_text, "corvane_ini.dat");
  const corvane::plot::Wireframe wd = corvane::plot::parse_cg(def_text, "corvane_def.dat");
  corvane::plot::Picture pic;
  pic.initial = &wi;
  pic.deformed = &wd;
  pic.nodes = static_cast<int>(wi.vertices.size());
  const std::string doc = corvane::plot::svg_document(pic);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  std::printf("%d members, %zu faces drawn: %.3f s to read and draw (%zu bytes of SVG)\n",
              members, wd.faces.size() + wi.faces.size(), seconds, doc.size());
  if (seconds >= 1.0) {
    std::printf("slower than a second: the reader or the writer is no longer linear\n");
    return 1;
  }
  return 0;
}
