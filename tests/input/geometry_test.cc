// (NODE), (ELE) and (SECTYP): the echoes, polar nodes, the element line forms, the range and
// completeness checks and the pauses of the echoes.
#include "input/geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "model_text.h"

namespace corvane::testing {
namespace {

// Feeds small model texts through the whole input reader and compares the console echoes, the
// stored model values and the record on which a bad text stops. A test fills a ModelText, whose
// default sections form a valid model, replaces the sections it is about and hands text() to
// read_model with a fresh Sandbox; an empty result means the input was read, "stop" that it was
// refused. The echo is then cut out of sb.io.console and the numbers are looked up in sb.s.m.
// Sections are checked against the counts in (SYSTEM), so MENTS, NODES and NSECTS have to match
// the lines of the later sections.
const std::string kPrompt = "   corvane is waiting for your enter key strike....\r\n";

// n node lines on the X axis, and the sections that go with n-1 elements between them.
ModelText chain(int nodes, int sectyps = 1, bool inwait = false) {
  // The memo and the closing line stay at their defaults. chain(45, 2, true) gives MENTS=44,
  // NODES=45, NSECTS=2 and INWAIT=1, and the loops below write just as many lines, which the
  // completeness checks need.
  ModelText t;
  t.system = "(SYSTEM)\nMENTS=" + std::to_string(nodes - 1) + "\nNODES=" + std::to_string(nodes) +
             "\nNSECTS=" + std::to_string(sectyps) + (inwait ? "\nINWAIT=1" : "") + "\nEND\n";
  t.node = "(NODE)\n";
  t.ele = "(ELE)\n";
  t.dof = "(DOF)\n";
  for (int n = 1; n <= nodes; ++n) {
    // Node n lies at X = n, so neighbours are 1.0 apart and no element has zero length.
    t.node += "NODE= " + std::to_string(n) + " : " + std::to_string(n) + ".0 0.0\n";
    t.dof += "NODE= " + std::to_string(n) + (n == 1 ? " : 000\n" : " : 111\n");
    if (n < nodes) {
      // The elements use type 1 even when sectyps is larger; further types serve only the (SECTYP)
      // echo.
      t.ele += "ELE= " + std::to_string(n) + " : " + std::to_string(n) + " " +
               std::to_string(n + 1) + " : 1\n";
    }
  }
  t.node += "END\n";
  t.ele += "END\n";
  t.dof += "END\n";
  t.sectyp = "(SECTYP)\n";
  for (int k = 1; k <= sectyps; ++k) t.sectyp += "TYP= " + std::to_string(k) + " : 1.0 1.0\n";
  t.sectyp += "END\n";
  t.load = "(LOAD)\nEND\n";
  return t;
}

TEST(ReadNode, PolarNodesAreStoredAndEchoedCartesian) {
  // The bit pattern pins the constant exactly. Its low 29 bits are zero because pi/180 is rounded
  // to single precision and then widened, as the next check spells out.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kDegree), 0x3F91DF46A0000000ULL);
  EXPECT_EQ(kDegree, static_cast<double>(static_cast<float>(3.14159265358979323846 / 180.0)));
  ModelText t;
  // CODE=PL turns the two values of a node line into an angle in degrees and a radius, so "90.0
  // 5.0" is a point 5 up the Y axis.
  t.system = "(SYSTEM)\nCODE=PL\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  t.node = "(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 90.0 5.0\nNODE= 3 : 180 1\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  // The single-precision factor leaves 90 degrees a little short of the Y axis.
  EXPECT_EQ(m.XYNODE(2, 1), 6.083982237533141e-08);
  // The comparison is exact on purpose of the rounding: a double-precision degree factor would
  // bring the small coordinates down to about 1E-16 and fail here and in the echo.
  EXPECT_EQ(m.XYNODE(2, 2), 4.999999999999999);
  EXPECT_EQ(m.XYNODE(3, 1), -0.9999999999999997);
  EXPECT_EQ(m.XYNODE(3, 2), 2.4335928950132564e-08);
  EXPECT_EQ(between(sb.io.console, "  (NODE) being processed\r\n", "  reading.....(ELE)"),
            crlf("   node#:    1 (X,Y) :  0.00000E+00  0.00000E+00\n"
                 "   node#:    2 (X,Y) :  0.60840E-07  0.50000E+01\n"
                 "   node#:    3 (X,Y) : -0.10000E+01  0.24336E-07\n"));
}

TEST(ReadEle, LineFormsOrderAndEcho) {
  ModelText t;
  t.system = "(SYSTEM)\nMENTS=3\nNODES=3\nNSECTS=2\nEND\n";
  // The lines come as 2, 1, 3, yet the echo runs in element order. The separators vary too: the
  // second colon may be missing, blanks are free, and words before the first colon or after the
  // type number do not disturb the values.
  t.ele = "(ELE)\nELE= 2 : 2 3 2\nELE=1 :1   2   :  2\nELE= 3 GBL : 3 1 : 1 ignored\nEND\n";
  t.sectyp = "(SECTYP)\nTYP= 2 : 30000.0  2500.0\n1 TYP : -1.5E3 2.5D-2\nEND\n";
  t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(between(sb.io.console, "  (ELE) being processed\r\n", "  reading...(SECTYP)"),
            crlf(" element <    1>       node A & B:    1    2       sectyp:  2\n"
                 " element <    2>       node A & B:    2    3       sectyp:  2\n"
                 " element <    3>       node A & B:    3    1       sectyp:  1\n"));
  // Without "=" the type number is the first word of the line.
  EXPECT_EQ(between(sb.io.console, "  (SECTYP) being processed \r\n", "  reading......(DOF)"),
            crlf(" sectyp #:  1    EA=-0.15000E+04     EI=: 0.25000E-01\n"
                 " sectyp #:  2    EA= 0.30000E+05     EI=: 0.25000E+04\n"));
  // Column 2 is EI. The expected value is written as mantissa times power of ten and compared
  // exactly, so the way 2.5D-2 is evaluated counts to the last bit.
  EXPECT_EQ(sb.s.m.EAEI(1, 2), 2.5 * 0.01);
}

TEST(GeometrySections, Failures) {
  // The member pointer names the one section that text replaces; last is the complete final
  // console record, line end included.
  struct Row {
    std::string ModelText::*section;
    const char* text;
    std::string last;
  };
  using T = ModelText;
  // The default model has 3 nodes, 2 elements and 1 section type, which sets the ranges. Nodes
  // must come in sequence, so node 3 right after node 1 is refused although it exists, while a
  // repeated element is noticed only at END. An "x" behind a bad number shows the order of the
  // checks: "ELE= 0 : x 2 : 1" reports the range, so x was not read yet.
  const Row rows[] = {
      {&T::node, "(NODES\n", " error: (NODE) missed!\r\n"},
      {&T::node, "(NODE)\nNODE 1 : 0 0\n", " error:\"NODE=\" missed/(NODE)\r\n"},
      {&T::node, "(NODE)\n\n", " error:\"NODE=\" missed/(NODE)\r\n"},
      {&T::node, "(NODE)\nNODE= 1 : 0 0\nNODE= 3 : 1 1\n", " error: \"NODE=\" node# ?/(NODE)\r\n"},
      {&T::node, "(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 1 1\nEND\n",
       " error: \"NODE=\" not for all nodes/(NODE)\r\n"},
      // A line past the last node stops at once, before its values are read.
      {&T::node, "(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 4 3\nNODE= 4 : x y\n",
       " error: \"NODE=\" not for all nodes/(NODE)\r\n"},
      {&T::node, "(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 4 : 4 3\n",
       " error: \"NODE=\" node# ?/(NODE)\r\n"},
      {&T::node, "(NODE)\nNODE= 1 : 0:0\n", " : error: not integer/NUMB\r\n"},
      {&T::node, "(NODE)\nNODE= 1 : 0\n", " error:STRING not detected /GET_EQ_VAL\r\n"},
      {&T::ele, "(ele)\n", " error: (ELE) missed\t!\r\n"},
      {&T::ele, "(ELE)\nEL= 1 : 1 2 : 1\n", "  error: \"ELE=\" missed /(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE 1 : 1 2 : 1\n", "  error: \"ELE=\" missed /(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 3 : 1 2 : 1\n", " error: element# out of range/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 0 : x 2 : 1\n", " error: element# out of range/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 1 : 4 x : 1\n", " error: node# out of range/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 1 : 1 0 : x\n", " error: node# out of range/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 1 : 1 2 : 2\n", " error: sectyp# out of range/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 1 : 1 2 : 1\nEND\n", " error:\"ELE=\" not for all elements/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 1 : 1 2 : 1\nELE= 1 : 2 3 : 1\nEND\n",
       " error:\"ELE=\" not for all elements/(ELE)\r\n"},
      {&T::ele, "(ELE)\nELE= 1 : 1 2\n", " error:STRING not detected /GET_EQ_VAL\r\n"},
      {&T::sectyp, "(SECTYPE\n", " error:(SECTYP) missed !\r\n"},
      {&T::sectyp, "(SECTYP)\nTP= 1 : 1 1\n", " error:\"TYP=\" missed/(SECTYP) !\r\n"},
      {&T::sectyp, "(SECTYP)\nTYP= 2 : x 1\n", " error: sectyp# out of range/(SECTYP)\r\n"},
      {&T::sectyp, "(SECTYP)\nTYP= 1 : 1 1\nTYP= 1 : 2 2\nEND\n",
       " error: more \"TYP=\" needed/(SECTYP)\r\n"},
      {&T::sectyp, "(SECTYP)\nEND\n", " error: more \"TYP=\" needed/(SECTYP)\r\n"},
      {&T::sectyp, "(SECTYP)\nTYP= 1 : 1.0 1,5\n", " , error: not integer/NUMB\r\n"},
  };
  for (const Row& r : rows) {
    ModelText t;
    // Sections ahead of the replaced one are the valid defaults, so the stop comes from the row's
    // own text.
    t.*r.section = r.text;
    Sandbox sb;
    EXPECT_EQ(read_model(sb, t.text()), "stop") << r.text;
    EXPECT_EQ(last_record(sb.io.console), r.last) << r.text;
  }
  // A repeated type number stops at the closing line with the count message, both when the
  // line is one too many (NSECTS = 1) and when the count matches but type 2 never comes
  // (NSECTS = 2), rather than going on with an all-zero type 2.
  for (const char* nsects : {"1", "2"}) {
    ModelText more;
    more.sectyp = "(SECTYP)\nTYP= 1 : 1 1\nTYP= 1 : 2 2\nEND\n";
    more.system = std::string("(SYSTEM)\nMENTS=2\nNODES=3\nNSECTS=") + nsects + "\nEND\n";
    Sandbox sb;
    EXPECT_EQ(read_model(sb, more.text()), "stop") << nsects;
    EXPECT_EQ(last_record(sb.io.console), " error: more \"TYP=\" needed/(SECTYP)\r\n") << nsects;
    EXPECT_EQ(sb.s.m.EAEI(1, 1), 2.0) << nsects;  // the repeated line was stored before the check
  }
}

TEST(GeometrySections, EchoPausesEvery20NodesAnd5ElementsAndEverySectionType) {
  Sandbox sb;
  // With INWAIT=1 a pause takes one line from the keyboard; the sandbox supplies them without end
  // and counts them in lines_read.
  sb.io.endless_keyboard = true;
  // 45 nodes leave five after the pause at 40, and 44 elements leave four after the pause at 40,
  // so an incomplete last group is covered as well.
  EXPECT_EQ(read_model(sb, chain(45, 2, true).text()), "");
  const std::string& c = sb.io.console;
  // The record is given without its line end and must match the echo letter for letter, with the
  // prompt directly behind it.
  auto paused_after = [&](const std::string& record) {
    return c.find(record + "\r\n" + kPrompt) != std::string::npos;
  };
  EXPECT_TRUE(paused_after("   node#:   20 (X,Y) :  0.20000E+02  0.00000E+00"));
  EXPECT_TRUE(paused_after("   node#:   40 (X,Y) :  0.40000E+02  0.00000E+00"));
  EXPECT_FALSE(paused_after("   node#:   21 (X,Y) :  0.21000E+02  0.00000E+00"));
  EXPECT_TRUE(paused_after(" element <    5>       node A & B:    5    6       sectyp:  1"));
  EXPECT_TRUE(paused_after(" element <   40>       node A & B:   40   41       sectyp:  1"));
  EXPECT_FALSE(paused_after(" element <   41>       node A & B:   41   42       sectyp:  1"));
  EXPECT_TRUE(paused_after(" sectyp #:  1    EA= 0.10000E+01     EI=: 0.10000E+01"));
  EXPECT_TRUE(paused_after(" sectyp #:  2    EA= 0.10000E+01     EI=: 0.10000E+01"));
  // Echo pauses: nodes 2, elements 8 (44 elements), section types 2; DOF echo: nodes 2,
  // elements 11; one after each of the six sections.
  EXPECT_EQ(sb.io.lines_read, 2u + 8u + 2u + 2u + 11u + 6u);
}

}  // namespace
}  // namespace corvane::testing
