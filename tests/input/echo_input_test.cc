// The input echo: the report block of the model read, with and without the control
// parameters, for beam and truss models.
#include "input/echo_input.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace corvane {
namespace {

using testing::crlf;
using testing::Sandbox;

// A small beam model filled by hand, as the input sections would leave it.
void fill_beam_model(Model& m) {
  // Both tests start from this model. The second test then overrides IPHIDN and SCGDEF on top of
  // it.
  m.ELE_LIB = "B2D_LIN"; m.CODE = "XY";
  m.MENTS = 2; m.NODES = 3; m.NSECTS = 1; m.NNODEL = 2; m.NDOFEL = 6;
  // IPHIDN is not set here, and the first test relies on that: its expected report has no control
  // parameter block. INWAIT, IPSYSK and NCGDEF show up only in the second test's list.
  m.NCGDEF = 10; m.SCGDEF = 10.0; m.INWAIT = 0; m.IPSYSK = 1;
  // The counts have to be in place before this call, and the tables below are filled only after
  // it.
  m.size_after_system();
  // Model tables count from 1 and these C arrays from 0, hence n - 1: node 3 takes xy[2], which is
  // (4, -3).
  const double xy[3][2] = {{0.0, 0.0}, {4.0, 0.0}, {4.0, -3.0}};
  for (int n = 1; n <= 3; ++n) { m.XYNODE(n, 1) = xy[n - 1][0]; m.XYNODE(n, 2) = xy[n - 1][1]; }
  m.IENODE(1, 1) = 1; m.IENODE(1, 2) = 2; m.IESECT(1) = 1;
  // Section 100 does not exist either, since NSECTS is 1. The echo prints the reference as it
  // stands, without looking the section up.
  m.IENODE(2, 1) = 2; m.IENODE(2, 2) = 3; m.IESECT(2) = 100;  // too wide for its I2 column
  m.EAEI(1, 1) = 20000.0; m.EAEI(1, 2) = 1500.0;
  // Zeros mark the restrained DOFs of node 1. Both elements carry equations 1 to 3 because they
  // meet at node 2: the last three numbers of element 1 are the first three of element 2.
  const int eq[2][6] = {{0, 0, 0, 1, 2, 3}, {1, 2, 3, 4, 5, 6}};
  for (int e = 1; e <= 2; ++e)
    for (int j = 1; j <= 6; ++j) m.NEQELE(e, j) = eq[e - 1][j - 1];
}

// The expected report is cut in two here because the control parameter block, when printed, falls
// between the section count and the (NODE) heading.
const char* const kEchoHead =
    " +---(SYSTEM)  -------------------------------------------------------------+\n"
    "     Finite Element used     ELE_LIB = B2D_LIN\n"
    "     Nodal Coordinate        CODE    = XY\n"
    "     Numb. of Elements       MENTS   =      2\n"
    "     Numb. of Nodes          NODES   =      3\n"
    "     Numb. of Cross-Sections NSECTS  =      1\n";
// Reals appear with a mantissa below one, so 4.0 reads 0.40000E+01 and EA = 20000 reads
// 0.20000E+05.
const char* const kEchoTail =
    " +---(NODE)-----------------------------------------------------------------+\n"
    "    node#:     1 (X,Y):  0.00000E+00  0.00000E+00\n"
    "    node#:     2 (X,Y):  0.40000E+01  0.00000E+00\n"
    "    node#:     3 (X,Y):  0.40000E+01 -0.30000E+01\n"
    " +---(ELE)------------------------------------------------------------------+\n"
    "    element <     1>       node A & B:     1     2       sectyp: 1\n"
    "    element <     2>       node A & B:     2     3       sectyp:**\n"
    " +---(SECTYP)---------------------------------------------------------------+\n"
    "    sectyp #:     1  EA= 0.20000E+05   EI=: 0.15000E+04\n"
    " +---(DOF)------------------------------------------------------------------+\n"
    "    element <     1>   node A & B dof#:     0     0     0     1     2     3\n"
    "    element <     2>   node A & B dof#:     1     2     3     4     5     6\n";

TEST(InputEcho, WithoutControlParameters) {
  Sandbox sb;
  fill_beam_model(sb.s.m);
  // An empty outcome means the run was not stopped: a number too wide for its column gives
  // asterisks and a warning, and the records after it are still written.
  EXPECT_EQ(sb.run(echo_input), "");
  EXPECT_EQ(sb.report(), crlf(std::string(kEchoHead) + kEchoTail));
  // The sectyp column of element 2 overflowed: one warning for that record.
  EXPECT_EQ(sb.io.errors,
            "corvane: warning: output conversion error, unit 11, file "
            "C:\\corvane\\corvane_out.txt\n");
}

TEST(InputEcho, WithControlParametersAndTrussDofs) {
  Sandbox sb;
  Model& m = sb.s.m;
  fill_beam_model(m);
  // IPHIDN = 1 switches the parameter list on. SCGDEF = -2.5 covers a negative value, printed with
  // a D exponent as -0.25000D+01, unlike the E of the coordinates.
  m.IPHIDN = 1; m.SCGDEF = -2.5;
  EXPECT_EQ(sb.run(echo_input), "");
  const std::string params =
      "     ** Classified Control Parameters **\n"
      "     Print this List         IPHIDN  =      1\n"
      "     Wait Reading Input      INWAIT  =      0\n"
      "     Print SYSK              IPSYSK  =      1\n"
      "     Print ELEK              IPELEK  =      0\n"
      "     Print PVEC              IPPVEC  =      0\n"
      "     Print TTLDOF            IPSOLV  =      0\n"
      "     Make Initial  W3D File  ICGINI  =      0\n"
      "     Make Deformed W3D File  ICGDEF  =      0\n"
      "     Make Ini/Def  XLS File  ICGXLS  =      0\n"
      "     Numb. of CG Segments    NCGDEF  =     10\n"
      "     Scale for Deformation   SCGDEF  =  -0.25000D+01\n";
  // Head and tail must come out the same as without the list.
  EXPECT_EQ(sb.report(), crlf(std::string(kEchoHead) + params + kEchoTail));

  // A truss model's DOF records end after the fourth number.
  Sandbox tb;
  Model& t = tb.s.m;
  // With no nodes and no sections, the (NODE) and (SECTYP) headings are still expected, with no
  // records under them.
  t.ELE_LIB = "T2D_LIN"; t.CODE = "PL"; t.MENTS = 1; t.NODES = 0; t.NSECTS = 0;
  t.NNODEL = 2; t.NDOFEL = 4;
  t.size_after_system();
  // Element 1 names nodes and a section beyond the zero counts, and the echo still prints those
  // numbers.
  t.IENODE(1, 1) = 1; t.IENODE(1, 2) = 2; t.IESECT(1) = 1;
  for (int j = 1; j <= 4; ++j) t.NEQELE(1, j) = j;
  EXPECT_EQ(tb.run(echo_input), "");
  EXPECT_EQ(tb.report(),
            crlf(" +---(SYSTEM)  -------------------------------------------------------------+\n"
                 "     Finite Element used     ELE_LIB = T2D_LIN\n"
                 "     Nodal Coordinate        CODE    = PL\n"
                 "     Numb. of Elements       MENTS   =      1\n"
                 "     Numb. of Nodes          NODES   =      0\n"
                 "     Numb. of Cross-Sections NSECTS  =      0\n"
                 " +---(NODE)-----------------------------------------------------------------+\n"
                 " +---(ELE)------------------------------------------------------------------+\n"
                 "    element <     1>       node A & B:     1     2       sectyp: 1\n"
                 " +---(SECTYP)---------------------------------------------------------------+\n"
                 " +---(DOF)------------------------------------------------------------------+\n"
                 "    element <     1>   node A & B dof#:     1     2     3     4\n"));
}

}  // namespace
}  // namespace corvane
