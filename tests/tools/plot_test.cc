// corvane-plot: reading CG files, finding the nodes, the deformation scale, the SVG picture
// (checked by a real XML parser), the program in a folder, and the executable itself.
#include "plot/plot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "io/record.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

using plot::Face;
using plot::parse_cg;
using plot::PlotError;
using plot::Wireframe;

struct Point {
  double x, y;
};

/// `before`, the number and `after` as one text (built by appending, which keeps g++ 12's
/// optimiser from a false -Wrestrict warning on "literal" + std::to_string(…)).
std::string with_number(std::string_view before, long long n, std::string_view after) {
  std::string s(before);
  s += std::to_string(n);
  s += after;
  return s;
}

/// A CG file as corvane writes it: vertex records I7,3(1X,E15.5), "Faces:", face records
/// 2I7,A with ".", every record ending with CR LF.
std::string cg_text(const std::vector<Point>& vertices, const std::vector<Face>& faces) {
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
std::string beam_def(const std::vector<Point>& nodes, const std::vector<Face>& members,
                     int segments, double lift = 0.0) {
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
const std::vector<Point> kPortalNodes = {{0, 0}, {0, 3}, {4, 3}, {4, 0}};
const std::vector<Face> kPortalMembers = {{1, 2}, {2, 3}, {3, 4}};

TEST(PlotParse, ReadsCorvanesLayoutWithEitherLineEnd) {
  const std::string crlf_text = cg_text({{0, 0}, {100, 0}, {-0.25, 3.5}}, {{1, 2}, {2, 3}});
  std::string lf_text = crlf_text;
  lf_text.erase(std::remove(lf_text.begin(), lf_text.end(), '\r'), lf_text.end());
  std::string no_last_end = lf_text.substr(0, lf_text.size() - 1);
  for (const std::string& text : {crlf_text, lf_text, no_last_end}) {
    const Wireframe w = parse_cg(text, "corvane_ini.dat");
    ASSERT_EQ(3u, w.vertices.size());
    ASSERT_EQ(2u, w.faces.size());
    EXPECT_EQ(3, w.vertices[2].number);
    EXPECT_DOUBLE_EQ(100.0, w.vertices[1].x);
    EXPECT_DOUBLE_EQ(-0.25, w.vertices[2].x);
    EXPECT_DOUBLE_EQ(3.5, w.vertices[2].y);
    EXPECT_EQ(2, w.faces[1].a);
    EXPECT_EQ(3, w.faces[1].b);
  }
  // A model without members, and one without anything.
  EXPECT_EQ(0u, parse_cg(cg_text({{1, 1}}, {}), "x").faces.size());
  EXPECT_EQ(0u, parse_cg("Faces:\r\n", "x").vertices.size());
}

TEST(PlotParse, MalformedRecordsNameFileAndLine) {
  const std::string v1 = "      1     0.00000E+00     0.00000E+00     0.00000E+00\r\n";
  const std::string v2 = "      2     0.10000E+03     0.00000E+00     0.00000E+00\r\n";
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {v1 + "      2     0.10000E+03     0.00000E+00\r\nFaces:\r\n", 2,
       "corvane_def.dat, line 2: a vertex record (number, X, Y, Z) or \"Faces:\" expected"},
      {v1 + "      3     0.10000E+03     0.00000E+00     0.00000E+00\r\n", 2,
       "corvane_def.dat, line 2: vertex number 2 expected, found \"3\""},
      {"*******     0.10000E+03     0.00000E+00     0.00000E+00\r\n", 1,
       "corvane_def.dat, line 1: vertex number 1 expected, found \"*******\""},
      {v1 + "      2             NaN     0.00000E+00     0.00000E+00\r\n", 2,
       "corvane_def.dat, line 2: a coordinate is not a finite number"},
      {v1 + "      2     0.1000XE+03     0.00000E+00     0.00000E+00\r\n", 2,
       "corvane_def.dat, line 2: a coordinate is not a finite number"},
      {v1 + v2, 3, "corvane_def.dat, line 3: end of file before the record \"Faces:\""},
      {"", 1, "corvane_def.dat, line 1: end of file before the record \"Faces:\""},
      {v1 + v2 + "Faces:\r\n      1      2.\r\n      1      2\r\n", 5,
       "corvane_def.dat, line 5: a face record (two vertex numbers and \".\") expected"},
      {v1 + v2 + "Faces:\r\n      1      2      2.\r\n", 4,
       "corvane_def.dat, line 4: a face record (two vertex numbers and \".\") expected"},
      {v1 + v2 + "Faces:\r\n\r\n", 4,
       "corvane_def.dat, line 4: a face record (two vertex numbers and \".\") expected"},
      {v1 + v2 + "Faces:\r\n      1      3.\r\n", 4,
       "corvane_def.dat, line 4: the face names vertex 3, the file has 2"},
      {v1 + v2 + "Faces:\r\n      0      1.\r\n", 4,
       "corvane_def.dat, line 4: the face names vertex 0, the file has 2"},
      {v1 + v2 + "Faces:\r\n      1    2.5.\r\n", 4,
       "corvane_def.dat, line 4: a vertex number of the face is not an integer"},
  };
  for (const Case& c : cases) {
    try {
      parse_cg(c.text, "corvane_def.dat");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const PlotError& e) {
      EXPECT_EQ(c.message, e.message);
      EXPECT_EQ(c.line, e.line) << c.message;
    }
  }
}

TEST(PlotNodes, FoundFromTheCurvePointNumbering) {
  // Beam models with curve points: the nodes are the vertices before the first curve point.
  for (int segments : {2, 3, 10}) {
    EXPECT_EQ(4, plot::count_nodes(
                     parse_cg(beam_def(kPortalNodes, kPortalMembers, segments), "d")))
        << segments;
  }
  // Members given in any order of their nodes, and a node that no member touches.
  const std::vector<Point> nodes = {{0, 0}, {5, 0}, {10, 0}, {20, 20}};
  EXPECT_EQ(4, plot::count_nodes(parse_cg(beam_def(nodes, {{3, 2}, {1, 2}}, 4), "d")));
  // Trusses and beam models drawn with one segment a member: every vertex is a node.
  EXPECT_EQ(4, plot::count_nodes(parse_cg(beam_def(kPortalNodes, kPortalMembers, 1), "d")));
  EXPECT_EQ(2, plot::count_nodes(parse_cg(cg_text({{0, 0}, {1, 0}}, {}), "d")));
  // Faces that break the chain pattern: every vertex is labelled rather than a wrong few.
  EXPECT_EQ(6, plot::count_nodes(parse_cg(
                   cg_text({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
                           {{1, 3}, {3, 4}, {5, 2}}),
                   "d")));
}

TEST(PlotScale, FromTheReportOrTheInput) {
  EXPECT_EQ(25.0, plot::scale_from_report(
                      "    Numb. of CG Segments    NCGDEF  =     10\r\n"
                      "    Scale for Deformation   SCGDEF  =   0.25000D+02\r\n"));
  EXPECT_FALSE(plot::scale_from_report("    Numb. of Nodes          NODES   =      3\r\n"));

  const std::string head = "(MEMO)\r\nSCGDEF = 99 in the memo\r\nEND\r\n(SYSTEM)\r\n";
  struct Case {
    std::string system_lines;
    std::optional<double> scale;
  };
  const std::vector<Case> cases = {
      {"MENTS = 2\r\nEND\r\n", 10.0},                       // the default
      {"SCGDEF = 50.0\r\nEND\r\n", 50.0},
      {"SCGDEF=2.5D+01 ! twenty-five\r\nEND\r\n", 25.0},  // D exponent, comment cut
      {"SCGDEF = 5\r\nSCGDEF = 7\r\nEND\r\n", 7.0},        // the last one wins
      {"!SCGDEF = 5\r\nEND\r\n", 10.0},                     // a comment line
      {"SCGDEFX = 3\r\nEND\r\n", 3.0},                      // six characters of the name count
      {"SCGDEF = 1,5\r\nEND\r\n", std::nullopt},            // not a plain number
      {"SCGDEF = 5\r\n", std::nullopt},                     // the section never ends
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.scale, plot::scale_from_input(head + c.system_lines)) << c.system_lines;
  }
  EXPECT_FALSE(plot::scale_from_input("(SYSTEM)\r\nSCGDEF = 5\r\nEND\r\n"));
}

/// Checks a document with a real XML parser; returns the parser's complaint, "" when it is
/// well-formed.
std::string xml_complaint(const std::string& doc) {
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

Drawn drawn(const std::string& doc, const std::string& id) {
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

TEST(PlotSvg, WellFormedWithTheFilesCountsAndYUp) {
  const Wireframe ini = parse_cg(cg_text(kPortalNodes, kPortalMembers), "i");
  const Wireframe def = parse_cg(beam_def(kPortalNodes, kPortalMembers, 10, 0.5), "d");
  plot::Picture pic;
  pic.initial = &ini;
  pic.deformed = &def;
  pic.nodes = 4;
  pic.scale = {25.0, "corvane_out.txt"};
  const std::string doc = plot::svg_document(pic);
  EXPECT_EQ("", xml_complaint(doc));

  const Drawn i = drawn(doc, "initial"), d = drawn(doc, "deformed");
  EXPECT_EQ(3, i.segments);
  EXPECT_EQ(30, d.segments);
  EXPECT_NE(std::string::npos, i.group.find("data-vertices=\"4\" data-faces=\"3\""));
  EXPECT_NE(std::string::npos, d.group.find("data-vertices=\"31\" data-faces=\"30\""));
  // The chains of the portal are drawn as one line each: 1-2-3-4 moves once.
  ASSERT_EQ(4u, i.points.size());

  // Y points up and the two axes have one scale: node 1 (0,0), node 2 (0,3), node 3 (4,3).
  const Point p1 = i.points[0], p2 = i.points[1], p3 = i.points[2], p4 = i.points[3];
  EXPECT_LT(p2.y, p1.y);                      // higher in the model, higher on the page
  EXPECT_DOUBLE_EQ(p1.x, p2.x);
  EXPECT_DOUBLE_EQ(p2.y, p3.y);
  EXPECT_DOUBLE_EQ(p1.y, p4.y);
  EXPECT_NEAR((p3.x - p2.x) / 4.0, (p1.y - p2.y) / 3.0, 0.01);
  // The drawing keeps its margins inside the page: the model with the lifted curve points
  // (Y up to 3.5) fills the height of 720 units.
  double top = 1e300, bottom = -1e300;
  for (const Point& p : d.points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  EXPECT_NEAR(plot::kMargin, top, 0.01);
  EXPECT_NEAR(plot::kMargin + plot::kMaxHeight, bottom, 0.01);

  // Node numbers at the undeformed nodes, the scale, the box.
  for (int n = 1; n <= 4; ++n) {
    EXPECT_NE(std::string::npos, doc.find(with_number(">", n, "</text>"))) << n;
  }
  EXPECT_EQ(std::string::npos, doc.find(">5</text>"));
  EXPECT_NE(std::string::npos, doc.find("displacements drawn 25 times their size "
                                        "(SCGDEF, from corvane_out.txt)"));
  EXPECT_NE(std::string::npos, doc.find("model box: X 0 to 4, Y 0 to 3 (dashed)"));
  EXPECT_NE(std::string::npos, doc.find("<rect id=\"box\""));
}

TEST(PlotSvg, OneFileAloneAndDegenerateModels) {
  const Wireframe def = parse_cg(beam_def(kPortalNodes, kPortalMembers, 2), "d");
  plot::Picture only_def;
  only_def.deformed = &def;
  only_def.nodes = plot::count_nodes(def);
  const std::string d = plot::svg_document(only_def);
  EXPECT_EQ("", xml_complaint(d));
  EXPECT_EQ(6, drawn(d, "deformed").segments);
  EXPECT_EQ(0u, drawn(d, "initial").points.size());
  EXPECT_NE(std::string::npos, d.find(">4</text>"));
  EXPECT_EQ(std::string::npos, d.find(">5</text>"));  // a curve point
  EXPECT_NE(std::string::npos, d.find("deformation scale not known"));

  // A single node, a vertical line, a horizontal line: finite coordinates, well-formed.
  for (const std::vector<Point>& pts : std::vector<std::vector<Point>>{
           {{2, 2}}, {{1, 0}, {1, 5}}, {{0, 7}, {3, 7}}}) {
    std::vector<Face> faces;
    if (pts.size() == 2) faces.push_back({1, 2});
    const Wireframe ini = parse_cg(cg_text(pts, faces), "i");
    plot::Picture pic;
    pic.initial = &ini;
    pic.nodes = static_cast<int>(pts.size());
    const std::string doc = plot::svg_document(pic);
    EXPECT_EQ("", xml_complaint(doc));
    EXPECT_EQ(std::string::npos, doc.find("nan"));
    EXPECT_EQ(std::string::npos, doc.find("inf"));
    EXPECT_NE(std::string::npos, doc.find("no deformed shape"));
  }
}

TEST(PlotSvg, TenThousandMembersWellUnderASecond) {
  // A grid of 10,000 beam members with the default ten segments each.
  std::vector<Point> nodes;
  std::vector<Face> members;
  for (int i = 0; i <= 10000; ++i) nodes.push_back({i * 0.5, (i % 2) * 0.5});
  for (int i = 1; i <= 10000; ++i) members.push_back({i, i + 1});
  const std::string ini_text = cg_text(nodes, members);
  const std::string def_text = beam_def(nodes, members, 10, 0.01);
  const auto t0 = std::chrono::steady_clock::now();
  const Wireframe ini = parse_cg(ini_text, "i");
  const Wireframe def = parse_cg(def_text, "d");
  plot::Picture pic;
  pic.initial = &ini;
  pic.deformed = &def;
  pic.nodes = static_cast<int>(ini.vertices.size());
  const std::string doc = plot::svg_document(pic);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(100000, drawn(doc, "deformed").segments);
  // An optimised build takes well under a second (about 0.1 s); unoptimised and sanitizer
  // builds are given more, which still fails on anything slower than linear.
#ifdef __OPTIMIZE__
  EXPECT_LT(seconds, 1.0);
#else
  EXPECT_LT(seconds, 5.0);
#endif
}

TEST(PlotRun, WritesANewFileAndNeverOverwrites) {
  TempDir dir;
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  dir.write("corvane_def.dat", beam_def(kPortalNodes, kPortalMembers, 10));
  dir.write("corvane_inp.txt", "(MEMO)\r\nportal\r\nEND\r\n(SYSTEM)\r\nSCGDEF = 40\r\nEND\r\n");
  MemoryPlatform io(dir.path());
  ASSERT_EQ(0, plot::run_plot(io));
  EXPECT_EQ("", io.errors);
  EXPECT_EQ("corvane-plot: " + dir.file("corvane_plot.svg") +
                " (3 members undeformed, 30 segments deformed)\n",
            std::regex_replace(io.console, std::regex("wrote "), ""));
  const std::string svg = dir.read("corvane_plot.svg");
  EXPECT_EQ("", xml_complaint(svg));
  EXPECT_NE(std::string::npos, svg.find("</svg>\r\n"));  // records end with CR LF
  EXPECT_NE(std::string::npos, svg.find("40 times their size (SCGDEF, from corvane_inp.txt)"));

  MemoryPlatform again(dir.path());
  EXPECT_EQ(1, plot::run_plot(again));
  EXPECT_EQ("corvane-plot: " + dir.file("corvane_plot.svg") +
                " exists already; corvane-plot never overwrites a file: remove it first\n",
            again.errors);
  EXPECT_EQ(svg, dir.read("corvane_plot.svg"));

  // A symbolic link of that name is an existing file; its target is never touched.
  TempDir other;
  other.write("target", "keep");
  std::filesystem::remove(dir.file("corvane_plot.svg"));
  std::filesystem::create_symlink(other.file("target"), dir.file("corvane_plot.svg"));
  MemoryPlatform linked(dir.path());
  EXPECT_EQ(1, plot::run_plot(linked));
  EXPECT_EQ("keep", other.read("target"));
}

TEST(PlotRun, MissingAndMalformedFiles) {
  TempDir dir;
  MemoryPlatform none(dir.path());
  EXPECT_EQ(1, plot::run_plot(none));
  EXPECT_EQ("corvane-plot: neither corvane_ini.dat nor corvane_def.dat is in " + dir.path() +
                ": run corvane with ICGINI = 1 or ICGDEF = 1 in (SYSTEM) first\n",
            none.errors);

  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  dir.write("corvane_def.dat", cg_text(kPortalNodes, kPortalMembers) + "      1      9.\r\n");
  MemoryPlatform bad(dir.path());
  EXPECT_EQ(1, plot::run_plot(bad));
  EXPECT_EQ("corvane-plot: corvane_def.dat, line 9: the face names vertex 9, the file has 4\n",
            bad.errors);
  EXPECT_FALSE(dir.exists("corvane_plot.svg"));

  dir.write("corvane_def.dat", cg_text({{0, 0}}, {}));
  MemoryPlatform mixed(dir.path());
  EXPECT_EQ(1, plot::run_plot(mixed));
  EXPECT_EQ("corvane-plot: corvane_def.dat has fewer vertices than corvane_ini.dat has nodes: "
            "the two files are not of one run\n",
            mixed.errors);

  // The initial file alone is enough; the scale line then says there is no deformed shape.
  std::filesystem::remove(dir.file("corvane_def.dat"));
  MemoryPlatform ini_only(dir.path());
  EXPECT_EQ(0, plot::run_plot(ini_only));
  EXPECT_NE(std::string::npos, dir.read("corvane_plot.svg").find("no deformed shape"));

  // A CG name that is a folder cannot be read.
  std::filesystem::remove(dir.file("corvane_plot.svg"));
  std::filesystem::create_directory(dir.file("corvane_def.dat"));
  MemoryPlatform folder(dir.path());
  EXPECT_EQ(1, plot::run_plot(folder));
  EXPECT_EQ("corvane-plot: cannot read " + dir.file("corvane_def.dat") + ": Is a directory\n",
            folder.errors);
}

TEST(PlotExe, CommandLineAndFolder) {
  TempDir dir;
  ExeResult help = run_executable(CORVANE_PLOT_EXE, {"--help"}, dir.path());
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.rfind("usage: corvane-plot\n", 0));
  ExeResult version = run_executable(CORVANE_PLOT_EXE, {"--version"}, dir.path());
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(0u, version.out.rfind("corvane-plot ", 0));
  ExeResult bad = run_executable(CORVANE_PLOT_EXE, {"--scale", "10"}, dir.path());
  EXPECT_EQ(2, bad.status);
  EXPECT_EQ("usage: corvane-plot [--help | --version]\n", bad.err);
  EXPECT_EQ("", bad.out);

  // In the current folder, and in $CORVANE_DIR when that is set.
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  ExeResult here = run_executable(CORVANE_PLOT_EXE, {}, dir.path());
  EXPECT_EQ(0, here.status) << here.err;
  EXPECT_EQ("corvane-plot: wrote corvane_plot.svg (3 members undeformed)\n", here.out);
  EXPECT_TRUE(dir.exists("corvane_plot.svg"));
  TempDir elsewhere;
  ExeResult there = run_executable(CORVANE_PLOT_EXE, {}, elsewhere.path(), dir.path());
  EXPECT_EQ(1, there.status);
  EXPECT_NE(std::string::npos, there.err.find("exists already"));
}

/// The number of vertex and face records of a CG file.
std::pair<int, int> cg_counts(const std::string& text) {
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

TEST(PlotExamples, EachExampleRunsDrawsAndGivesItsKeyResult) {
  // The shipped examples, run by the real programs; the key results are the ones their
  // READMEs compare with the hand calculation.
  struct Example {
    std::string folder;
    std::vector<std::string> console;  // lines that the console must hold
    std::vector<std::string> report;   // lines that the report must hold
  };
  const std::vector<Example> examples = {
      {"portal-frame",
       {"      dof#      1 =  0.49218E-02", "      dof#      4 =  0.48242E-02",
        "    row#    2 dof#    0: 0.0000E+00  nodal force: 0.2467E+02",
        "    row#    3 dof#    0: 0.0000E+00  nodal force: 0.3507E+02"},
       {}},
      {"warren-truss",
       {"      dof#      6 = -0.28152E-01", "      dof#     11 =  0.75000E-02"},
       {"    Axial Force in Truss Element: (+) for Tension : 0.6375E+03",
        "    Axial Force in Truss Element: (+) for Tension :-0.6750E+03"}},
      {"continuous-beam",
       {"      dof#      1 = -0.20496E-02", "      dof#      5 =  0.67344E-02",
        "    row#    6 dof#    3:-0.2050E-02  nodal force:-0.1600E+03"},
       {"          5    0.12000E+02    0.00000E+00    0.12000E+02   -0.14274E+01"}},
      {"building-frame",
       {"      dof#    109 =  0.23018E-01", "      dof#    110 = -0.35792E-02"},
       {}},
  };
  for (const Example& ex : examples) {
    SCOPED_TRACE(ex.folder);
    TempDir dir;
    dir.write("corvane_inp.txt",
              read_file(std::string(CORVANE_EXAMPLES) + "/" + ex.folder + "/corvane_inp.txt"));
    const ExeResult run =
        run_executable(CORVANE_EXE, {}, dir.path(), dir.path(), std::string(200, '\n'));
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("quit: <corvane> Ver 18August2008 executed"));
    for (const std::string& l : ex.console) {
      EXPECT_NE(std::string::npos, run.out.find(l + "\r\n")) << l;
    }
    const std::string report = dir.read("corvane_out.txt");
    const std::string table = dir.read("corvane_xls.xls");
    for (const std::string& l : ex.report) {
      EXPECT_NE(std::string::npos, (report + table).find(l + "\r\n")) << l;
    }

    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, {}, dir.path(), dir.path());
    ASSERT_EQ(0, plot.status) << plot.err;
    const std::string svg = dir.read("corvane_plot.svg");
    EXPECT_EQ("", xml_complaint(svg));
    const auto [iv, ifc] = cg_counts(dir.read("corvane_ini.dat"));
    const auto [dv, dfc] = cg_counts(dir.read("corvane_def.dat"));
    const Drawn i = drawn(svg, "initial"), d = drawn(svg, "deformed");
    EXPECT_EQ(ifc, i.segments);
    EXPECT_EQ(dfc, d.segments);
    EXPECT_NE(std::string::npos, i.group.find(with_number("data-vertices=\"", iv, "\"")));
    EXPECT_NE(std::string::npos, d.group.find(with_number("data-vertices=\"", dv, "\"")));
    EXPECT_NE(std::string::npos, svg.find(with_number(">", iv, "</text>")));
    EXPECT_EQ(std::string::npos, svg.find(with_number(">", iv + 1, "</text>")));
    EXPECT_NE(std::string::npos, svg.find("times their size (SCGDEF, from corvane_out.txt)"));
  }
}

}  // namespace
}  // namespace corvane::testing
