// Reading CG files back: corvane's layout with either line end, malformed records named by
// file and line, and the nodes of a deformed file found from its curve-point numbering.
#include "plot/cg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot_fixture.h"

namespace corvane::testing {
namespace {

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
      {v1 + "      2     -.17000E+309     0.00000E+00     0.00000E+00\r\n"
            "      3      .17000E+309     0.00000E+00     0.00000E+00\r\n", 3,
       "corvane_def.dat, line 3: the X coordinates range from -1.7e+308 to 1.7e+308: their "
       "extent is not finite"},
      {v1 + "      2      0.00000E+00    -1.7E+308     0.00000E+00\r\n"
            "      3      0.00000E+00     1.0E+308     0.00000E+00\r\n", 3,
       "corvane_def.dat, line 3: the Y coordinates range from -1.7e+308 to 1e+308: their "
       "extent is not finite"},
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

}  // namespace
}  // namespace corvane::testing
