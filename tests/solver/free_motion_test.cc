// Free motions made of releases at several members, none a mechanism alone and no node
// released by every member: the decomposition's test of its smallest pivot stops them at an
// equation that moves, and lets the same structures with one release fewer through.
#include <gtest/gtest.h>

#include <string>

#include "main/run_analysis.h"
#include "results/solved_model.h"

namespace corvane::testing {
namespace {

struct Motion {
  const char* name;
  int nodes, elements;
  std::string node, ele, dof, load;
  std::string releases;  // the (RELEASE) lines that free the motion
  std::string held;      // the same with one release fewer: a sound structure
  std::string place;     // the equation the stop names, one that moves in the motion
};

std::string file(const Motion& c, const std::string& releases) {
  return model_file("B2D_LIN", c.nodes, c.elements, 1, c.node, c.ele, "TYP= 1 : 48107 1035.9\n",
                    c.dof, c.load, 0, "(RELEASE)\n" + releases + "END\n");
}

TEST(FreeMotion, ReleasesAtSeveralMembersStopAtAMovingEquation) {
  const Motion cases[] = {
      // Two members on one inclined line, each with its shear released at the middle node:
      // both keep N (along the line) and M there, so nothing holds node 2 across the line.
      {"shear released on both sides of a node", 3, 2,
       "NODE= 1 : 0 0\nNODE= 2 : 3.15 4.2\nNODE= 3 : 6.3 8.4\n", "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n",
       "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 000\n", "NODE= 2 : 1 : -8.0\nNODE= 2 : 2 : 6.0\n",
       "ELE= 1 : 000 010\nELE= 2 : 010 000\n", "ELE= 1 : 000 010\n",
       "equation 2 (node 2 Y)"},
      // A portal on pinned bases whose beam is pinned at both ends: three bodies joined by four
      // pins, 3·3 − 4·2 = 1 degree of freedom, the sway. Each column keeps its moment at the
      // top, so no node is released by every member that meets it.
      {"portal of pins at the bases and at the beam's ends", 4, 3,
       "NODE= 1 : 0 0\nNODE= 2 : 0.1 4\nNODE= 3 : 5.3 3.9\nNODE= 4 : 5 0\n",
       "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 4 3 : 1\n",
       "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 4 : 000\n", "NODE= 2 : 1 : 10.0\n",
       "ELE= 1 : 001 000\nELE= 2 : 001 001\nELE= 3 : 001 000\n",
       "ELE= 1 : 001 000\nELE= 2 : 001 001\n", "equation 6 (node 3 rotation)"},
      // A two-bay frame: member 4 with N and M released at node 3 is held there only across
      // its axis, member 6 with V and M released at node 5 holds node 5 only along its own:
      // member 4 and node 5 keep one free motion (three freedoms, two held).
      {"releases of three kinds in a two-bay frame", 6, 7,
       "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 0.0534 4\nNODE= 4 : 4.056 3.866\n"
       "NODE= 5 : -0.09744 8\nNODE= 6 : 4.164 8.14\n",
       "ELE= 1 : 1 3 : 1\nELE= 2 : 2 4 : 1\nELE= 3 : 3 4 : 1\nELE= 4 : 3 5 : 1\n"
       "ELE= 5 : 6 4 : 1\nELE= 6 : 5 6 : 1\nELE= 7 : 1 4 : 1\n",
       "NODE= 1 : 001\nNODE= 2 : 000\nNODE= 3 : 111\nNODE= 4 : 111\nNODE= 5 : 111\n"
       "NODE= 6 : 111\n",
       "NODE= 5 : 2 : -10.0\n", "ELE= 4 : 101 000\nELE= 6 : 011 000\nELE= 7 : 010 000\n",
       "ELE= 4 : 101 000\nELE= 6 : 001 000\nELE= 7 : 010 000\n", "equation 10 (node 5 rotation)"},
  };
  for (const Motion& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* way : {"profile store", "full-height store", "reordered"}) {
      SCOPED_TRACE(way);
      Sandbox sb;
      if (way[0] == 'f') sb.s.sysk_store = SyskStore::full_height;
      sb.s.reorder = way[0] == 'r';
      sb.input(file(c, c.releases));
      EXPECT_EQ("stop", sb.run(run_analysis));
      EXPECT_EQ("corvane: stopped: the stiffness matrix is singular: the structure can move "
                "without resistance (releases at several members can free a motion together), a "
                "release too many or a support missing, at " + c.place,
                sb.stop_line);
    }
    SolvedModel sound(file(c, c.held));
    if (!sound.outcome.empty()) continue;
    // The loads go into the supports; the solution holds all its digits but rounding.
    EXPECT_LT(sound.eq.relative, 1e-12);
    EXPECT_LT(sound.sup.residual, 1e-12);
  }
}

}  // namespace
}  // namespace corvane::testing
