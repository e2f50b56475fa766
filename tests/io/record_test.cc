// Tests of the record layer: the Iw, Ew.d/Dw.d and list-directed real editors, list-directed
// records, and formatted records with repeat counts, groups, moves, running out of items and
// reversion.
#include "io/record.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using corvane::edit_e;
using corvane::edit_i;
using corvane::edit_list_real;
using corvane::format_records;
using corvane::Item;
using corvane::Layout;
using corvane::list_directed;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double min_denormal = std::numeric_limits<double>::denorm_min();

struct ECase {
  double x;
  int w;
  int d;
  char letter;
  const char* expected;
};

TEST(RecordEditE, Fields) {
  const ECase cases[] = {
      {1234.5, 12, 5, 'E', " 0.12345E+04"},
      {-1234.5, 12, 5, 'E', "-0.12345E+04"},
      {0.0, 12, 5, 'E', " 0.00000E+00"},
      {-0.0, 12, 5, 'E', " 0.00000E+00"},
      {1.0E100, 12, 5, 'E', " 0.10000+101"},
      {10.0, 13, 5, 'D', "  0.10000D+02"},
      {-0.25, 15, 5, 'E', "   -0.25000E+00"},
      {1.0, 15, 5, 'E', "    0.10000E+01"},
      {-3.5e-7, 11, 4, 'E', "-0.3500E-06"},
      // A rounding carry moves the exponent, also into three digits.
      {0.999999, 12, 5, 'E', " 0.10000E+01"},
      {-0.999999, 12, 5, 'E', "-0.10000E+01"},
      {9.999996e99, 12, 5, 'E', " 0.10000+101"},
      {0.999994, 12, 5, 'E', " 0.99999E+00"},
      // Two exponent digits up to 99, three from 100 on, both signs; denormals.
      {1.0E98, 12, 5, 'E', " 0.10000E+99"},
      {1.0E99, 12, 5, 'E', " 0.10000+100"},
      {-1.0E100, 12, 5, 'E', "-0.10000+101"},
      {1.0E-100, 12, 5, 'E', " 0.10000E-99"},
      {1.0E-101, 12, 5, 'E', " 0.10000-100"},
      {-2.5E-300, 12, 5, 'E', "-0.25000-299"},
      {min_denormal, 12, 5, 'E', " 0.49407-323"},
      {1.7976931348623157e308, 12, 5, 'D', " 0.17977+309"},
      // Ties to even on the exact binary value; a decimal that only looks like a tie.
      {1234.25, 12, 5, 'E', " 0.12342E+04"},
      {1234.75, 12, 5, 'E', " 0.12348E+04"},
      {0.125, 9, 2, 'E', " 0.12E+00"},
      {0.375, 9, 2, 'E', " 0.38E+00"},
      {2.5, 8, 1, 'E', " 0.2E+01"},
      {2.675, 10, 3, 'E', " 0.267E+01"},
      {0.15, 8, 1, 'E', " 0.1E+00"},
      // The "0" is dropped when the field has no room for it; asterisks when even that fails.
      {1234.5, 11, 5, 'E', "0.12345E+04"},
      {-1234.5, 11, 5, 'E', "-.12345E+04"},
      {1234.5, 10, 5, 'E', ".12345E+04"},
      {-1234.5, 10, 5, 'E', "**********"},
      {1.0E100, 10, 5, 'E', ".10000+101"},
      {1234.5, 9, 5, 'E', "*********"},
      // Infinity and NaN, shortened or starred in narrow fields.
      {inf, 12, 5, 'E', "    Infinity"},
      {-inf, 12, 5, 'E', "   -Infinity"},
      {nan, 12, 5, 'E', "         NaN"},
      {-nan, 12, 5, 'E', "         NaN"},
      {inf, 8, 1, 'E', "Infinity"},
      {-inf, 8, 1, 'E', "    -Inf"},
      {inf, 7, 1, 'E', "    Inf"},
      {inf, 3, 1, 'E', "Inf"},
      {-inf, 3, 1, 'E', "***"},
      {nan, 2, 1, 'E', "**"},
  };
  for (const ECase& c : cases) {
    std::string out = "#";
    edit_e(out, c.x, c.w, c.d, c.letter);
    EXPECT_EQ(std::string("#").append(c.expected), out)
        << "x=" << c.x << " " << c.letter << c.w << "." << c.d;
  }
}

// The Ew.d field of x built from std::to_chars's rounding to d digits (the exact binary value
// rounded to nearest, ties to even): "d.ddde+XX" becomes "0.dddd" and the exponent plus one.
std::string e_field_by_to_chars(double x, int d) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, d - 1);
  const std::string text(buf, r.ptr);
  const std::size_t e_at = text.find('e');
  std::string digits = text.substr(0, 1) + (d > 1 ? text.substr(2, e_at - 2) : "");
  int e = std::stoi(text.substr(e_at + 1)) + (x == 0.0 ? 0 : 1);
  char exp[24];
  if (e >= -99 && e <= 99) std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
  else std::snprintf(exp, sizeof exp, "%c%03d", e < 0 ? '-' : '+', std::abs(e));
  const std::string field = std::string(x < 0 ? "-" : "") + "0." + digits + exp;
  return std::string(static_cast<std::size_t>(d + 10) - field.size(), ' ') + field;
}

// The field editor rounds most values without std::to_chars; every value, of every size,
// and those next to a rounding half above all, must come out as std::to_chars rounds it.
TEST(RecordEditE, RoundsAsToCharsOnMillionsOfDoubles) {
  std::mt19937_64 random(20261224);
  const int digit_counts[] = {1, 2, 4, 5, 8, 11, 14, 15, 16, 17};
  std::vector<double> values;
  // Random bit patterns (every magnitude, denormals, both signs) ...
  for (int k = 0; k < 400000; ++k) {
    const double x = std::bit_cast<double>(random());
    if (std::isfinite(x)) values.push_back(x);
  }
  // ... values of the sizes a report shows ...
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> power(-25, 25);
  for (int k = 0; k < 800000; ++k) values.push_back(mantissa(random) * std::pow(10.0, power(random)));
  // ... and the neighbours of decimal halves at d digits (n + 1/2) * 10^p, exact ties included.
  std::uniform_int_distribution<std::int64_t> whole(1, 99999999999999);
  for (int k = 0; k < 200000; ++k) {
    const int d = 1 + k % 15;
    std::int64_t n = whole(random);
    while (n >= static_cast<std::int64_t>(std::pow(10.0, d))) n /= 10;
    const double half = (static_cast<double>(n) + 0.5) * std::pow(10.0, power(random) - d);
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(std::nextafter(half, inf));
    const double exact_tie = static_cast<double>(n) + 0.5;  // n.5 itself, a tie at its digits
    values.push_back(exact_tie);
  }
  // ... and the ends of the ranges: powers of ten and their neighbours, 9.99..95 carries.
  for (int p = -30; p <= 30; ++p) {
    const double t = std::pow(10.0, p);
    for (const double x : {t, std::nextafter(t, 0.0), std::nextafter(t, inf), 9.9999999999999995 * t,
                           0.99995 * t, 0.999995 * t}) {
      values.push_back(x);
      values.push_back(-x);
    }
  }
  long mismatches = 0;
  std::size_t k = 0;
  for (const double x : values) {
    const int d = digit_counts[k++ % std::size(digit_counts)];
    std::string out;
    edit_e(out, x, d + 10, d);
    const std::string expected = e_field_by_to_chars(x, d);
    if (out != expected && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " E" << d + 10 << "." << d
                    << ": " << out << " against " << expected;
    }
  }
  EXPECT_EQ(0, mismatches) << "of " << values.size();
}

TEST(RecordEditI, Fields) {
  struct {
    std::int64_t v;
    int w;
    const char* expected;
    bool fits;
  } const cases[] = {
      {0, 6, "     0", true},
      {123, 6, "   123", true},
      {-123, 6, "  -123", true},
      {123456, 6, "123456", true},
      {-12345, 6, "-12345", true},
      {1234567, 6, "******", false},
      {-123456, 6, "******", false},
      {10, 1, "*", false},
      {std::numeric_limits<std::int64_t>::min(), 20, "-9223372036854775808", true},
      {std::numeric_limits<std::int64_t>::min(), 19, "*******************", false},
  };
  for (const auto& c : cases) {
    std::string out = "#";
    EXPECT_EQ(c.fits, edit_i(out, c.v, c.w)) << c.v << " I" << c.w;
    EXPECT_EQ(std::string("#").append(c.expected), out) << c.v << " I" << c.w;
  }
}

TEST(RecordListReal, BothFormsAndBoundaries) {
  struct {
    double x;
    const char* expected;
  } const cases[] = {
      {10.0, "   10.0000000000000     "},
      {0.0, "  0.000000000000000E+000"},
      {-0.0, "  0.000000000000000E+000"},
      {-2.5, "  -2.50000000000000     "},
      {3.141592653589793, "   3.14159265358979     "},
      {1.0 / 3.0, "  0.333333333333333     "},
      {123456.789, "   123456.789000000     "},
      // Lower boundary: the form is chosen after rounding to 15 digits.
      {0.1, "  0.100000000000000     "},
      {-0.1, " -0.100000000000000     "},
      {0.09999999999999999, "  0.100000000000000     "},
      {0.0999999999999, "  9.999999999990000E-002"},
      {0.05, "  5.000000000000000E-002"},
      {-0.05, " -5.000000000000000E-002"},
      // Upper boundary.
      {1.0e14, "   100000000000000.     "},
      {999999999999999.4, "   999999999999999.     "},
      {-999999999999999.4, "  -999999999999999.     "},
      {999999999999999.6, "  9.999999999999996E+014"},
      {1.0e15, "  1.000000000000000E+015"},
      {-1.0e15, " -1.000000000000000E+015"},
      // Ties to even at 15 digits (fixed form) and at 16 digits (exponent form).
      {12345678901234.25, "   12345678901234.2     "},
      {12345678901234.75, "   12345678901234.8     "},
      {1000000000000002.5, "  1.000000000000002E+015"},
      {1000000000000003.5, "  1.000000000000004E+015"},
      // Three-digit exponents of both signs, denormals.
      {1.0e-100, "  1.000000000000000E-100"},
      {-1.5e300, " -1.500000000000000E+300"},
      {min_denormal, "  4.940656458412465E-324"},
      {inf, "                Infinity"},
      {-inf, "               -Infinity"},
      {nan, "                     NaN"},
  };
  for (const auto& c : cases) {
    std::string out = "#";
    edit_list_real(out, c.x);
    EXPECT_EQ(std::string("#").append(c.expected), out) << "x=" << c.x;
  }
}

TEST(RecordListDirected, Records) {
  struct {
    std::vector<Item> items;
    const char* expected;
  } const cases[] = {
      {{" opened: C:\\corvane\\corvane_ini.dat"}, "  opened: C:\\corvane\\corvane_ini.dat"},
      {{10, " error: cannot open C:\\corvane\\corvane_out.txt"},
       "          10 error: cannot open C:\\corvane\\corvane_out.txt"},
      {{"a", "b", "c"}, " abc"},
      {{"n=", -5, " !"}, " n=          -5 !"},
      {{1, 2}, "           1           2"},
      {{1234567890123LL}, "1234567890123"},
      {{"x=", 10.0}, " x=   10.0000000000000     "},
      {{10.0, " t"}, "   10.0000000000000      t"},
      {{0.0, 3}, "  0.000000000000000E+000           3"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::string out = "#";
    list_directed(out, c.items);
    EXPECT_EQ(std::string("#").append(c.expected), out);
  }
}

struct FCase {
  const char* layout;
  std::vector<Item> items;
  std::string expected;  // the records, each with its CR LF
  int overflows = 0;
};

/// Formats `items` with a layout parsed from `notation`, after a marker that must stay.
std::string run(const char* notation, const std::vector<Item>& items, int* overflows = nullptr,
                bool end_record = true) {
  const Layout layout(notation);
  std::string out = "#";
  const int n = format_records(out, layout, items, end_record);
  if (overflows) *overflows = n;
  EXPECT_EQ('#', out[0]);
  return out.substr(1);
}

TEST(RecordFormat, Layouts) {
  const std::string tr8(8, ' ');
  const std::string memo = "(MEMO) text line " + std::string(58, '.') + "XXXXX";  // 80 characters
  const FCase cases[] = {
      // Layouts the program writes.
      {"I7,3(1X,E15.5)",
       {3, 1.0, -2.5, 0.0},
       "      3     0.10000E+01    -0.25000E+01     0.00000E+00\r\n"},
      {"2I7, A", {12, 345, "."}, "     12    345.\r\n"},
      {"TR5,\"Scale for Deformation   SCGDEF  = \",D13.5",
       {10.0},
       "     Scale for Deformation   SCGDEF  =   0.10000D+02\r\n"},
      {"TR5, \" dof #\", I6, \": \", E12.5", {17, -0.5}, "      dof #    17: -0.50000E+00\r\n"},
      // Fewer items than the repeat count: the record ends after the fourth number.
      {"\"    element <\",I6,\">\",\"   node A & B dof#:\",6I6",
       {7, 1, 2, 3, 4},
       "    element <     7>   node A & B dof#:     1     2     3     4\r\n"},
      {"TR8,12E11.4",
       {1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
       tr8 + " 0.1000E+01 0.2000E+01 0.3000E+01 0.4000E+01 0.5000E+01 0.6000E+01\r\n"},
      {"TR2,A75", {memo}, "  " + memo.substr(0, 75) + "\r\n"},
      {"A", {"   corvane is waiting"}, "   corvane is waiting\r\n"},
      {"tr2, a3 , x,i2,d9.2", {"abc", 5, 1.0}, "  abc  5 0.10D+01\r\n"},
      // Literals, with a doubled quote; A in its own length; Aw cut and padded.
      {"\"say \"\"hi\"\"\",I1,\"\"\"\"", {5}, "say \"hi\"5\"\r\n"},
      {"A,\"|\",A", {"", "ab"}, "|ab\r\n"},
      {"A5,\"|\",A5,\"|\",A5", {"abcdefg", "ab", "abcde"}, "abcde|   ab|abcde\r\n"},
      // Moves: blanks only when something is written after them.
      {"I3,TR4,I2", {1, 2}, "  1     2\r\n"},
      {"I3,2X,\"|\"", {1}, "  1  |\r\n"},
      {"X,I1", {1}, " 1\r\n"},
      {"I3,5X", {1}, "  1\r\n"},
      {"I3,TR5,2X", {1}, "  1\r\n"},
      {"5X,TR3", {}, "\r\n"},
      {"\" \",3X", {}, " \r\n"},
      // Repeat counts and nested groups.
      {"3I2", {1, 2, 3}, " 1 2 3\r\n"},
      {"2(\"<\",2(I1),\">\")", {1, 2, 3, 4}, "<12><34>\r\n"},
      {"2(1X,2(I1,\":\"),I1)", {1, 2, 3, 4, 5, 6}, " 1:2:3 4:5:6\r\n"},
      // Running out of items: the literals up to the next data element are written.
      {"\"a=\",I3,\"b=\",I3,\"c\"", {}, "a=\r\n"},
      {"\"a=\",I3,\"b=\",I3,\"c\"", {1}, "a=  1b=\r\n"},
      {"\"a=\",I3,\"b=\",I3,\"c\"", {1, 2}, "a=  1b=  2c\r\n"},
      {"I2,3X,\"end\",2X", {1}, " 1   end\r\n"},
      // Reversion: from the last top-level group, or from the start when there is none.
      {"\"r\",I2", {1, 2, 3}, "r 1\r\nr 2\r\nr 3\r\n"},
      {"\"h\",I2,2(\" g\",I2)",
       {1, 2, 3, 4, 5, 6, 7},
       "h 1 g 2 g 3\r\n g 4 g 5\r\n g 6 g 7\r\n"},
      {"\"h\",I2,2(\" g\",I2)", {1, 2, 3, 4, 5, 6}, "h 1 g 2 g 3\r\n g 4 g 5\r\n g 6 g\r\n"},
      {"I1,2(I1),\"e\"", {1, 2, 3, 4, 5}, "123e\r\n45e\r\n"},
      {"I1,2(\"(\",2(I1),\")\"),\"e\",I1",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2},
       "1(23)(45)e6\r\n(78)(91)e2\r\n"},
      // A repeat count is no group: the record starts again with TR8.
      {"TR8,2E11.4", {1.0, 2.0, 3.0}, tr8 + " 0.1000E+01 0.2000E+01\r\n" + tr8 + " 0.3000E+01\r\n"},
      // I overflow: counted once per record.
      {"I2,I2", {100, 5, 7, 8}, "** 5\r\n 7 8\r\n", 1},
      {"I2,I2", {100, 100, 1, 2, 300}, "****\r\n 1 2\r\n**\r\n", 2},
      {"I2", {-10}, "**\r\n", 1},
  };
  for (const FCase& c : cases) {
    int overflows = -1;
    EXPECT_EQ(c.expected, run(c.layout, c.items, &overflows)) << "layout " << c.layout;
    EXPECT_EQ(c.overflows, overflows) << "layout " << c.layout;
  }
}

TEST(RecordFormat, WithoutEndingTheRecord) {
  const char prompt[] = "   corvane is waiting for your enter key strike....";
  EXPECT_EQ(prompt, run("A", {prompt}, nullptr, false));
  // Only the last record stays open.
  EXPECT_EQ("1\r\n2", run("I1", {1, 2}, nullptr, false));
  EXPECT_EQ("x=", run("\"x=\",I1", {}, nullptr, false));
}

TEST(RecordFormat, AppendsToTheCallersString) {
  static const Layout layout("I3");
  std::string out;
  for (int k = 1; k <= 3; ++k) format_records(out, layout, {k});
  EXPECT_EQ("  1\r\n  2\r\n  3\r\n", out);
}

// Programming errors: an item of the wrong kind, a layout that cannot use up its items,
// a malformed layout. A debug build stops on the assert; a release build writes something
// in the field's columns and goes on.
TEST(RecordFormatDeathTest, ProgrammingErrors) {
#ifdef NDEBUG
  EXPECT_EQ("***|\r\n", run("I3,\"|\"", {1.5}));
  EXPECT_EQ(" 0.20E+01|\r\n", run("E9.2,\"|\"", {2}));
  EXPECT_EQ("*****|\r\n", run("E5.2,\"|\"", {"t"}));
  EXPECT_EQ("**|\r\n", run("A2,\"|\"", {7}));
  EXPECT_EQ("x\r\n", run("\"x\"", {1, 2}));
  EXPECT_EQ("h 1 g g\r\n", run("\"h\",I2,2(\" g\")", {1, 2}));
  EXPECT_EQ(" 1\r\n", run("I2,(", {1}));
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(run("I3", {1.5}), "I field");
  EXPECT_DEATH(run("E9.2", {2}), "E or D field");
  EXPECT_DEATH(run("A2", {7}), "A field");
  EXPECT_DEATH(run("\"x\"", {1, 2}), "no data element");
  EXPECT_DEATH(run("\"h\",I2,2(\" g\")", {1, 2}), "no data element");
  for (const char* bad : {"I2,(", "I2)", "E12", "I", "\"x", "Q3", "I2 I3", "0I2", "2TR3", "A0"}) {
    EXPECT_DEATH(Layout{bad}, "malformed") << bad;
  }
#endif
}

}  // namespace
