// Whole analyses of small structures, from the input file to the report, checked against the
// closed forms of structural mechanics to the digits the report prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "io/record.h"
#include "main/run_analysis.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// The report of a complete run of `input`; the run must come to its normal end.
std::string analyse(const std::string& input) {
  Sandbox sb;
  sb.input(input);
  EXPECT_EQ(sb.run(run_analysis), "");
  EXPECT_EQ(sb.io.errors, "");
  return sb.report();
}

std::string e_field(double v, int w, int d) {
  std::string s;
  edit_e(s, v, w, d);
  return s;
}

// The value the report lists for equation i (E12.5), or "" when it is not listed.
std::string listed_dof(const std::string& report, int i) {
  std::string key = "      dof #";
  edit_i(key, i, 6);
  key += ": ";
  const std::size_t p = report.find(key);
  return p == std::string::npos ? "" : report.substr(p + key.size(), 12);
}

// The end force of DOF i of element e in the report's member force block (E11.4).
std::string end_force(const std::string& report, int e, int i) {
  std::string head = " +---- Nodal Forces for <";
  edit_i(head, e, 6);
  std::string row = "     row#:";
  edit_i(row, i, 6);
  const std::size_t b = report.find(head);
  const std::size_t p = b == std::string::npos ? b : report.find(row, b);
  const std::size_t f = p == std::string::npos ? p : report.find("Nodal Force:", p);
  return f == std::string::npos ? "" : report.substr(f + 12, 11);
}

// The axial force of truss element e.
std::string axial_force(const std::string& report, int e) {
  std::string head = " +---- Nodal Forces for <";
  edit_i(head, e, 6);
  const std::string key = "(+) for Tension :";
  const std::size_t b = report.find(head);
  const std::size_t p = b == std::string::npos ? b : report.find(key, b);
  return p == std::string::npos ? "" : report.substr(p + key.size(), 11);
}

double number(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

TEST(Mechanics, CantileverUnderATipLoad) {
  // L = 3 in two members, EI = 5, P = 2 down at the tip: v = −PL³/3EI = −3.6,
  // θ = −PL²/2EI = −1.8; at the clamp the reaction P up and the moment PL counter-clockwise.
  const double P = 2, L = 3, EI = 5;
  const std::string r = analyse(
      "(MEMO)\ncantilever\nEND\n"
      "(SYSTEM)\nMENTS = 2\nNODES = 3\nNSECTS = 1\nIPSOLV = 1\nEND\n"
      "(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 1.5 0.0\nNODE= 3 : 3.0 0.0\nEND\n"
      "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nEND\n"
      "(SECTYP)\nTYP= 1 : 1.0E6 5.0\nEND\n"
      "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nEND\n"
      "(LOAD)\nNODE= 3 : 2 : -2.0\nEND\n(QUIT)\n");
  EXPECT_EQ(listed_dof(r, 5), e_field(-P * L * L * L / (3 * EI), 12, 5));
  EXPECT_EQ(listed_dof(r, 6), e_field(-P * L * L / (2 * EI), 12, 5));
  // Half way: v = −P·a²(3L − a)/6EI, θ = −P·a(2L − a)/2EI with a = L/2.
  const double a = L / 2;
  EXPECT_EQ(listed_dof(r, 2), e_field(-P * a * a * (3 * L - a) / (6 * EI), 12, 5));
  EXPECT_EQ(listed_dof(r, 3), e_field(-P * a * (2 * L - a) / (2 * EI), 12, 5));
  EXPECT_EQ(listed_dof(r, 1), "");  // no axial load: below the listing threshold
  EXPECT_EQ(end_force(r, 1, 2), e_field(P, 11, 4));
  EXPECT_EQ(end_force(r, 1, 3), e_field(P * L, 11, 4));
  EXPECT_EQ(end_force(r, 2, 5), e_field(-P, 11, 4));
  EXPECT_LT(std::fabs(number(end_force(r, 2, 6))), 1e-12);
}

// A beam clamped at both ends, in two members, under a uniform load of 3 per unit length
// across it, given by `loads`.
std::string clamped_beam(const std::string& nodes, const std::string& loads) {
  return analyse("(MEMO)\nclamped beam\nEND\n"
                 "(SYSTEM)\nMENTS = 2\nNODES = 3\nNSECTS = 1\nIPSOLV = 1\nEND\n"
                 "(NODE)\n" + nodes + "END\n"
                 "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nEND\n"
                 "(SECTYP)\nTYP= 1 : 1.0E6 40.0\nEND\n"
                 "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 000\nEND\n"
                 "(LOAD)\n" + loads + "END\n(QUIT)\n");
}

TEST(Mechanics, ClampedBeamUnderAUniformLoad) {
  // Span L = 10, q = 3, EI = 40: end forces qL/2 = 15 and qL²/12 = 25, midspan deflection
  // qL⁴/384EI.
  const double q = 3, L = 10, EI = 40;
  const double delta = q * L * L * L * L / (384 * EI);
  {  // Horizontal, the load given in global axes.
    const std::string r = clamped_beam(
        "NODE= 1 : 0.0 0.0\nNODE= 2 : 5.0 0.0\nNODE= 3 : 10.0 0.0\n",
        "ELE= 1 GBL : 0.0 -3.0 0.0 -3.0\nELE= 2 GBL : 0.0 -3.0 0.0 -3.0\n");
    EXPECT_EQ(listed_dof(r, 2), e_field(-delta, 12, 5));
    EXPECT_EQ(listed_dof(r, 1), "");
    EXPECT_EQ(listed_dof(r, 3), "");  // no rotation at midspan
    EXPECT_EQ(end_force(r, 1, 2), e_field(q * L / 2, 11, 4));
    EXPECT_EQ(end_force(r, 1, 3), e_field(q * L * L / 12, 11, 4));
    EXPECT_EQ(end_force(r, 2, 5), e_field(q * L / 2, 11, 4));
    EXPECT_EQ(end_force(r, 2, 6), e_field(-q * L * L / 12, 11, 4));
    // At midspan no shear is left, and the moment is qL²/24 sagging.
    EXPECT_LT(std::fabs(number(end_force(r, 1, 5))), 1e-12);
    EXPECT_EQ(end_force(r, 1, 6), e_field(q * L * L / 24, 11, 4));
  }
  {  // Along (0.6, 0.8), the load given in member axes towards −y: the same forces turned.
    const double c = 0.6, s = 0.8;
    const std::string r = clamped_beam(
        "NODE= 1 : 0.0 0.0\nNODE= 2 : 3.0 4.0\nNODE= 3 : 6.0 8.0\n",
        "ELE= 1 LCL : 0.0 -3.0 0.0 -3.0\nELE= 2 LCL : 0.0 -3.0 0.0 -3.0\n");
    EXPECT_EQ(listed_dof(r, 1), e_field(s * delta, 12, 5));
    EXPECT_EQ(listed_dof(r, 2), e_field(-c * delta, 12, 5));
    EXPECT_EQ(end_force(r, 1, 1), e_field(-s * q * L / 2, 11, 4));
    EXPECT_EQ(end_force(r, 1, 2), e_field(c * q * L / 2, 11, 4));
    EXPECT_EQ(end_force(r, 1, 3), e_field(q * L * L / 12, 11, 4));
    EXPECT_EQ(end_force(r, 2, 4), e_field(-s * q * L / 2, 11, 4));
    EXPECT_EQ(end_force(r, 2, 5), e_field(c * q * L / 2, 11, 4));
    EXPECT_EQ(end_force(r, 2, 6), e_field(-q * L * L / 12, 11, 4));
  }
}

TEST(Mechanics, PinnedRafterUnderALoadRisingAlongItsPlan) {
  // A 3-4-5 rafter from (0,0) to (4,3), pinned at both ends, under a vertical load rising
  // from 0 to w = 10 per unit of plan length (QA = 0, QB = −10). The member between two pins
  // takes the load as a simply supported span in bending and as a held bar along its axis;
  // both split a linear load 1:2, so each end reaction is parallel to the load: vertical,
  // w·a/6 = 20/3 at the low end and w·a/3 = 40/3 at the high end (plan a = 4), no thrust and
  // no end moment.
  const std::string r = analyse(
      "(MEMO)\npinned rafter\nEND\n"
      "(SYSTEM)\nMENTS = 1\nNODES = 2\nNSECTS = 1\nIPSOLV = 1\nEND\n"
      "(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 4.0 3.0\nEND\n"
      "(ELE)\nELE= 1 : 1 2 : 1\nEND\n"
      "(SECTYP)\nTYP= 1 : 2.0E5 3.0E3\nEND\n"
      "(DOF)\nNODE= 1 : 001\nNODE= 2 : 001\nEND\n"
      "(LOAD)\nELE= 1 GBL : 0.0 0.0 0.0 -10.0\nEND\n(QUIT)\n");
  EXPECT_EQ(end_force(r, 1, 2), e_field(20.0 / 3, 11, 4));
  EXPECT_EQ(end_force(r, 1, 5), e_field(40.0 / 3, 11, 4));
  for (int i : {1, 3, 4, 6}) EXPECT_LT(std::fabs(number(end_force(r, 1, i))), 1e-12) << i;
  // The end rotations of the simply supported span under its transverse load, rising from 0
  // to qB = w·cos²Φ per unit member length: θA = −7·qB·L³/360EI, θB = 8·qB·L³/360EI.
  const double qB = 10.0 * 0.8 * 0.8, L = 5.0, EI = 3.0E3;
  EXPECT_EQ(listed_dof(r, 1), e_field(-7 * qB * L * L * L / (360 * EI), 12, 5));
  EXPECT_EQ(listed_dof(r, 2), e_field(8 * qB * L * L * L / (360 * EI), 12, 5));
}

TEST(Mechanics, StaticallyDeterminateTruss) {
  // A triangle on a pin (node 1) and a roller (node 2), loaded at its apex (2, 1.5) with 8 in
  // X and 12 down. The joints give bar 1-2 +12, bar 2-3 −15 and bar 1-3 −5.
  const std::string r = analyse(
      "(MEMO)\ntriangle\nEND\n"
      "(SYSTEM)\nELE_LIB = T2D_LIN\nMENTS = 3\nNODES = 3\nNSECTS = 1\nEND\n"
      "(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 4.0 0.0\nNODE= 3 : 2.0 1.5\nEND\n"
      "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 1 3 : 1\nEND\n"
      "(SECTYP)\nTYP= 1 : 1000.0 0.0\nEND\n"
      "(DOF)\nNODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\nEND\n"
      "(LOAD)\nNODE= 3 : 1 : 8.0\nNODE= 3 : 2 : -12.0\nEND\n(QUIT)\n");
  EXPECT_EQ(axial_force(r, 1), e_field(12.0, 11, 4));
  EXPECT_EQ(axial_force(r, 2), e_field(-15.0, 11, 4));
  EXPECT_EQ(axial_force(r, 3), e_field(-5.0, 11, 4));
  // The roller moves by the stretch of bar 1-2: N·L/EA = 12·4/1000.
  std::string eq1 = "dof#:     1  dof:" + e_field(12.0 * 4 / 1000, 11, 4);
  EXPECT_NE(r.find(eq1), std::string::npos) << r;
}

TEST(Mechanics, PortalFrameUnderSway) {
  // Fixed bases, columns h = 4 with EI = 2, beam b = 6 with EI = 3 (the same stiffness EI/L),
  // members nearly inextensible (EA = 2E8), H = 10 at the top. Slope-deflection with
  // r = (EIb/b)/(EIc/h) = 1: sway Δ = H·h³·(2 + 3r)/(12·EIc·(1 + 6r)) = 400/21, joint
  // rotations 60/21 clockwise, column end moments 80/7 at the base and 60/7 at the top, shears
  // H/2.
  const std::string r = analyse(
      "(MEMO)\nportal\nEND\n"
      "(SYSTEM)\nMENTS = 3\nNODES = 4\nNSECTS = 2\nIPSOLV = 1\nEND\n"
      "(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 0.0 4.0\nNODE= 3 : 6.0 4.0\nNODE= 4 : 6.0 0.0\n"
      "END\n"
      "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 2\nELE= 3 : 4 3 : 1\nEND\n"
      "(SECTYP)\nTYP= 1 : 2.0E8 2.0\nTYP= 2 : 2.0E8 3.0\nEND\n"
      "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 4 : 000\nEND\n"
      "(LOAD)\nNODE= 2 : 1 : 10.0\nEND\n(QUIT)\n");
  EXPECT_EQ(listed_dof(r, 1), e_field(400.0 / 21, 12, 5));
  EXPECT_EQ(listed_dof(r, 4), e_field(400.0 / 21, 12, 5));
  EXPECT_EQ(listed_dof(r, 3), e_field(-60.0 / 21, 12, 5));
  EXPECT_EQ(listed_dof(r, 6), e_field(-60.0 / 21, 12, 5));
  for (int column : {1, 3}) {
    EXPECT_EQ(end_force(r, column, 1), e_field(-5.0, 11, 4)) << column;
    EXPECT_EQ(end_force(r, column, 3), e_field(80.0 / 7, 11, 4)) << column;
    EXPECT_EQ(end_force(r, column, 4), e_field(5.0, 11, 4)) << column;
    EXPECT_EQ(end_force(r, column, 6), e_field(60.0 / 7, 11, 4)) << column;
  }
  // The beam carries the top moments to the other joint: −60/7 at each end.
  EXPECT_EQ(end_force(r, 2, 3), e_field(-60.0 / 7, 11, 4));
  EXPECT_EQ(end_force(r, 2, 6), e_field(-60.0 / 7, 11, 4));
}

}  // namespace
}  // namespace corvane::testing
