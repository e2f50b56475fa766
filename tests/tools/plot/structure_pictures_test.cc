// The pictures of the supports, releases and loads beyond nodes and whole members, from a
// real run: loads along members at their point and over their length, springs as zigzags,
// a skewed roller across its track with its reaction normal to it, released ends as open
// circles inside the member, a settlement written beside its support, self-weight in the
// legend; and a file whose structure names what the model has not is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "plot/diagrams.h"
#include "plot/plot_error.h"
#include "plot/results_file.h"
#include "picture_reading.h"
#include "plot_fixture.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// A beam 1-2, a rafter 2-3 pinned at node 3, a beam 3-4: node 1 held in Y and against
// rotation with a spring in X, node 2 on a spring in Y, node 4 on a roller whose track rises
// at 30°. A partial load on 1-2 from 1 to 4, a moment at 2.5 along 2-3, a uniform load per
// unit of plan on 3-4, self-weight, and node 1 settling by 0.002.
const char* const kInput =
    "(MEMO)\nstructure pictures\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = 3\nNODES = 4\n"
    "NSECTS = 1\nEND\n(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 6 0\nNODE= 3 : 10 3\nNODE= 4 : 14 3\n"
    "END\n(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 3 4 : 1\nEND\n(SECTYP)\n"
    "TYP= 1 : 1.0E8 2.0E4\nEND\n(DOF)\nNODE= 1 : 100\nNODE= 2 : 111\nNODE= 3 : 111\n"
    "NODE= 4 : 101\nEND\n(LOAD)\nPAT= 1 : 1.0 4.0 : 0 -5 0 -2\nPNT= 2 : 2.5 : 0 0 8.0\n"
    "PATG= 3 : 0 4 : 0 -3 0 -3\nGRAV= 0 -1\nDSP= 1 : 2 : -0.002\nEND\n(RELEASE)\n"
    "ELE= 2 : 000 001\nEND\n(SUPPORT)\nSPR= 1 : 1 : 800.0\nSKEW= 4 : 30.0\n"
    "SPR= 2 : 2 : 3000.0\nEND\n(WEIGHT)\nTYP= 1 : 0.5\nEND\n(QUIT)\n";

// The first "M x y L x y" of the text after `key`.
std::array<double, 4> first_segment(const std::string& doc, const std::string& key) {
  const std::size_t at = doc.find(key);
  EXPECT_NE(std::string::npos, at) << key;
  std::smatch m;
  const std::string rest = at == std::string::npos ? "" : doc.substr(at);
  static const std::regex seg("M(-?[0-9.]+) (-?[0-9.]+) L(-?[0-9.]+) (-?[0-9.]+)");
  if (!std::regex_search(rest, m, seg)) return {};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

TEST(PlotStructure, SupportsReleasesAndLoadsAlongMembersAreDrawnWhereTheyAct) {
  TempDir dir;
  dir.write("corvane_inp.txt", kInput);
  const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
  ASSERT_EQ(0, run.status) << run.err;
  const plot::Results res = plot::parse_results(dir.read("corvane_res.json"), "r.json");
  const plot::Structure& st = res.structure;
  ASSERT_EQ(1u, st.releases.size());
  EXPECT_TRUE(st.releases[0].released[5]);
  ASSERT_EQ(2u, st.springs.size());
  ASSERT_EQ(1u, st.skews.size());
  ASSERT_EQ(1u, st.prescribed.size());
  ASSERT_EQ(3u, st.member_loads.size());
  EXPECT_FALSE(st.member_loads[0].point);
  EXPECT_EQ(4.0, st.member_loads[0].b);
  EXPECT_EQ(8.0, st.member_loads[1].m);
  EXPECT_TRUE(st.self_weight);

  const std::string doc = plot::diagram_document(res, Diagram::M);
  EXPECT_EQ("", xml_complaint(doc));
  // The members' page ends: member 1 is the first segment of the members' path.
  const std::array<double, 4> m1 = first_segment(doc, "<g id=\"members\"");
  const double XA = m1[0], XB = m1[2], Y = m1[1];
  // The partial load on member 1 runs from 1/6 to 4/6 of it, starting and ending on it.
  const std::array<double, 4> pat = first_segment(doc, "class=\"distributed\" data-e=\"1\"");
  EXPECT_NEAR(XA + (XB - XA) / 6.0, pat[0], 0.02);
  EXPECT_NEAR(Y, pat[1], 0.02);
  // The point moment on member 2, a curved arrow round its point.
  EXPECT_NE(std::string::npos, doc.find("class=\"point-load\" data-e=\"2\" data-slot=\"3\""));
  // Two springs, and node 2 held by its spring alone.
  std::size_t springs = 0;
  for (std::size_t p = doc.find("class=\"spring\""); p != std::string::npos;
       p = doc.find("class=\"spring\"", p + 1)) {
    ++springs;
  }
  EXPECT_EQ(2u, springs);
  EXPECT_NE(std::string::npos, doc.find("data-node=\"2\" data-kind=\"spring\""));
  // The skewed roller: one reaction, normal to its track (up and to the left at 120°).
  EXPECT_NE(std::string::npos, doc.find("data-node=\"4\" data-kind=\"roller-x\""));
  EXPECT_EQ(std::string::npos, doc.find("class=\"reaction\" data-node=\"4\" data-slot=\"2\""));
  const std::array<double, 4> r4 = first_segment(doc, "class=\"reaction\" data-node=\"4\"");
  const double angle = std::atan2(-(r4[3] - r4[1]), r4[2] - r4[0]) * 180.0 / M_PI;
  EXPECT_NEAR(120.0, angle, 0.5);
  // Member 2's released end B: an open circle 8 px inside it from node 3.
  std::smatch c;
  ASSERT_TRUE(std::regex_search(doc, c, std::regex("data-e=\"2\" data-end=\"B\" cx=\"(-?[0-9.]+)\" cy=\"(-?[0-9.]+)\"")));
  const double cx = std::stod(c[1]), cy = std::stod(c[2]);
  const std::array<double, 4> top = first_segment(doc, "class=\"distributed\" data-e=\"3\"");
  EXPECT_NEAR(8.0, std::hypot(cx - top[0], cy - top[1]), 0.05);  // node 3 starts member 3
  // The settlement beside node 1, and the self-weight in the legend.
  EXPECT_NE(std::string::npos, doc.find("class=\"settlement\" data-node=\"1\" data-slot=\"2\""));
  EXPECT_NE(std::string::npos, doc.find("\u0394y = -0.002000"));
  EXPECT_NE(std::string::npos, doc.find("self-weight"));
}

TEST(PlotStructure, AStructureNamingWhatTheModelHasNotIsRefused) {
  TempDir dir;
  dir.write("corvane_inp.txt", kInput);
  const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
  ASSERT_EQ(0, run.status) << run.err;
  const std::string good = dir.read("corvane_res.json");
  struct Bad {
    std::string from, to, why;
  };
  for (const Bad& b : {Bad{"\"springs\":[{\"node\":1,", "\"springs\":[{\"node\":9,", "node 9"},
                       Bad{"\"slot\":1,\"stiffness\"", "\"slot\":4,\"stiffness\"", "slot 4"},
                       Bad{"{\"element\":2,\"end_a\"", "{\"element\":7,\"end_a\"", "element 7"},
                       Bad{"{\"element\":3,\"form\"", "{\"element\":0,\"form\"", "element 0"},
                       Bad{"\"skews\":[{\"node\":4,", "\"skews\":[{\"node\":5,", "node 5"}}) {
    std::string text = good;
    const std::size_t at = text.find(b.from);
    ASSERT_NE(std::string::npos, at) << b.from;
    text.replace(at, b.from.size(), b.to);
    try {
      plot::parse_results(text, "r.json");
      ADD_FAILURE() << "read: " << b.to;
    } catch (const plot::PlotError& e) {
      EXPECT_NE(std::string::npos, e.message.find(b.why)) << e.message;
    }
  }
}

}  // namespace
}  // namespace corvane::testing
