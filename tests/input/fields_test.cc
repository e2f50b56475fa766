// The field parsers: the integer and real tables, the order in which malformed characters are
// found, the 32-bit limits, words and names.
#include "input/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "test_support.h"

namespace corvane {
namespace {

using testing::crlf;
using testing::Sandbox;

std::string word80(std::string text) {
  text.resize(80, ' ');
  return text;
}

// What a parser left: its value, or the console and "stop".
struct Parsed {
  std::string outcome;  // "" or "stop"
  std::string console;
  double value = 0.0;
};

Parsed parse_int(const std::string& text) {
  Sandbox sb;
  int v = 0;
  Parsed p;
  p.outcome = sb.run([&](Session& s) { v = get_int(s, word80(text)); });
  p.console = sb.io.console;
  p.value = v;
  return p;
}

Parsed parse_real(const std::string& text) {
  Sandbox sb;
  double v = 0.0;
  Parsed p;
  p.outcome = sb.run([&](Session& s) { v = get_real(s, word80(text)); });
  p.console = sb.io.console;
  p.value = v;
  return p;
}

const std::string kDecimalPoint = crlf("  error:\t\".\"\tunacceptable/GET_INT\n");
const std::string kNegativeExponent = crlf("  error:(E-03) unacceptable/GET_INT \n");
const std::string kIntRange = crlf(" error: out of 32-bit range/GET_INT\n");
const std::string kRealRange = crlf(" error: out of 32-bit range/GET_REAL\n");
std::string numb_message(char c) {
  return crlf(std::string(" ") + c + " error: not integer/NUMB\n");
}

TEST(GetInt, TableOfWords) {
  struct Row {
    const char* word;
    int value;          // when the word is accepted
    std::string stops;  // the console when it is not
  };
  const Row rows[] = {
      {"12", 12, ""},
      {"+12", 12, ""},
      {"-12", -12, ""},
      {"007", 7, ""},
      {"1E3", 1000, ""},
      {"12e+2", 1200, ""},
      {"5D1", 50, ""},
      {"1E", 1, ""},  // an exponent letter without digits is exponent 0
      {"E5", 0, ""},  // empty mantissa
      {"3E-1", 0, kNegativeExponent},
      {"1.0", 0, kDecimalPoint},
      {"12A", 0, numb_message('A')},
      // The limits of the signed 32-bit range, judged exactly.
      {"2147483647", 2147483647, ""},
      {"-2147483648", std::numeric_limits<int>::min(), ""},
      {"2147483648", 0, kIntRange},
      {"-2147483649", 0, kIntRange},
      {"2E9", 2000000000, ""},
      {"3E9", 0, kIntRange},
      {"1E10", 0, kIntRange},
      {"0000000000000000000000000000000000000042", 42, ""},  // leading zeros do not count
      {"0E999999999999", 0, ""},  // a zero mantissa gives 0 whatever the exponent
      {"99999999999999999999", 0, kIntRange},
      {"1E00000000000000000009", 1000000000, ""},
  };
  for (const Row& r : rows) {
    const Parsed p = parse_int(r.word);
    if (r.stops.empty()) {
      EXPECT_EQ(p.outcome, "") << r.word << ": " << p.console;
      EXPECT_EQ(p.value, r.value) << r.word;
    } else {
      EXPECT_EQ(p.outcome, "stop") << r.word;
      EXPECT_EQ(p.console, r.stops) << r.word;
    }
  }
}

TEST(GetInt, OrderOfChecking) {
  struct Row {
    const char* word;
    std::string console;
  };
  const Row rows[] = {
      {"A.1", kDecimalPoint},             // the point before any digit check
      {"A1E-1", kNegativeExponent},       // the negative exponent before the mantissa
      {"A1E2B", numb_message('B')},       // exponent digits first, from the right
      {"A2BE1", numb_message('B')},       // then the mantissa, from the right
      {"1-2", ""},                        // a sign inside the mantissa is skipped
      {"99999999999X", numb_message('X')},  // a bad character before the range
      {"1X2E99", numb_message('X')},
      // Several exponent letters: the position is their sum and points past the word.
      {"1E2D3", numb_message('D')},
      {"1eE", numb_message(' ')},
  };
  for (const Row& r : rows) {
    const Parsed p = parse_int(r.word);
    EXPECT_EQ(p.console, r.console) << r.word;
    EXPECT_EQ(p.outcome, r.console.empty() ? "" : "stop") << r.word;
  }
  EXPECT_EQ(parse_int("1-2").value, -102);  // the sign still occupies its column
}

TEST(GetInt, ExponentLettersSummedPastColumn80ReadAsBlanks) {
  // E in column 79 and e in column 80 give P = 159: the mantissa is read from column 158
  // leftwards, and the first of those columns are past the word.
  std::string w(78, '1');
  w += "Ee";
  Parsed p = parse_int(w);
  EXPECT_EQ(p.outcome, "stop");
  EXPECT_EQ(p.console, numb_message(' '));
  p = parse_real(w);
  EXPECT_EQ(p.outcome, "stop");
  EXPECT_EQ(p.console, numb_message(' '));
  // All four letters in a short word.
  p = parse_real("9EeDd");
  EXPECT_EQ(p.console, numb_message(' '));
}

TEST(GetReal, TableOfWords) {
  struct Row {
    const char* word;
    double value;
    std::string stops;
  };
  const Row rows[] = {
      {"10", 10.0, ""},
      {"-2.5", -2.5, ""},
      {".5", 0.5, ""},
      {"-.5", -0.5, ""},
      {"5.", 5.0, ""},
      {"1.5E-3", 0.0015, ""},
      {"2.5D+02", 250.0, ""},
      {"1E3", 1000.0, ""},
      {"1.2.3", 0.0, numb_message('.')},
      {"1,5", 0.0, numb_message(',')},
      {"20", 20.0, ""},
      {"+3.25e1", 32.5, ""},
      {"2147483647.5", 2147483647.5, ""},
      {"2147483648.0", 0.0, kRealRange},
      {"-2147483648", 0.0, kRealRange},  // the digits, not the signed value, are judged
      {"0000000000000000000000000000001.5", 1.5, ""},
      {"1E2147483648", 0.0, kRealRange},
      {"1E-2147483648", 0.0, kRealRange},
      {"0.0E2147483648", 0.0, kRealRange},
      {"1E-400", 0.0, ""},
  };
  for (const Row& r : rows) {
    const Parsed p = parse_real(r.word);
    if (r.stops.empty()) {
      EXPECT_EQ(p.outcome, "") << r.word << ": " << p.console;
      EXPECT_EQ(p.value, r.value) << r.word;
    } else {
      EXPECT_EQ(p.outcome, "stop") << r.word;
      EXPECT_EQ(p.console, r.stops) << r.word;
    }
  }
  EXPECT_EQ(parse_real("1E2147483647").value, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::signbit(parse_real("-0.0").value));
}

TEST(GetReal, OrderOfChecking) {
  struct Row {
    const char* word;
    char reported;
  };
  const Row rows[] = {
      {"x1.5yE3z", 'z'},  // exponent digits first, from the right
      {"x1.5yE3", 'y'},   // then the fraction, from the left
      {"x1.y5", 'y'},
      {"x1.5", 'x'},      // then the integer part, from the right
      {"1.-5", '-'},      // a sign inside the fraction is not allowed
      {"1E2.5", '.'},     // a point after the exponent letter is an exponent character
      {"12345678901X.5", 'X'},  // a bad character before the range
  };
  for (const Row& r : rows) {
    const Parsed p = parse_real(r.word);
    EXPECT_EQ(p.outcome, "stop") << r.word;
    EXPECT_EQ(p.console, numb_message(r.reported)) << r.word;
  }
  // The exponent scan ends at its sign, so what stands before the sign is not read as one.
  EXPECT_EQ(parse_real("1E-+5").value, 1.0E5);
  EXPECT_EQ(parse_real("1E5-5").value, 1.0E-5);
}

TEST(GetReal, DigitsAreSummedFractionFirstThenIntegerFromTheRight) {
  // Digit by digit, not the nearest double to the decimal text: 0.3 is 3·0.1, and 1.7 is
  // 7·0.1 + 1.
  EXPECT_EQ(parse_real("0.3").value, 0.30000000000000004);
  EXPECT_EQ(parse_real("1.7").value, 1.7000000000000002);
  EXPECT_EQ(parse_real("2.675").value, 2.6750000000000003);
  EXPECT_EQ(parse_real("123.45").value, 123.45);
  EXPECT_EQ(parse_real("-3.0E-2").value, -0.03);
}

TEST(GetEqVal, WordsOneAfterTheOther) {
  Sandbox sb;
  const std::string line = word80("X=  25  30");
  int iend = 0;
  std::string first, second;
  EXPECT_EQ(sb.run([&](Session& s) {
    first = get_eq_val(s, line, 3, iend);
    EXPECT_EQ(iend, 6);
    second = get_eq_val(s, line, iend + 1, iend);
    EXPECT_EQ(iend, 10);
  }), "");
  EXPECT_EQ(first, word80("25"));
  EXPECT_EQ(second, word80("30"));
}

TEST(GetEqVal, Failures) {
  struct Row {
    std::string line;
    int istart;
    const char* console;
  };
  const Row rows[] = {
      {word80(std::string(79, ' ') + "="), 81, " error:STRING not detected /GET_EQ_VAL\r\n"},
      {word80("A=   "), 3, " error:STRING not detected /GET_EQ_VAL\r\n"},
      {std::string(80, '7'), 1, " error: NWRD incorrect /GET_EQ_VAL\r\n"},
  };
  for (const Row& r : rows) {
    Sandbox sb;
    int iend = 0;
    EXPECT_EQ(sb.run([&](Session& s) { get_eq_val(s, r.line, r.istart, iend); }), "stop");
    EXPECT_EQ(sb.io.console, r.console);
  }
}

TEST(GetNameEq, LeadingBlanksGoInnerBlanksStay) {
  Sandbox sb;
  std::string name;
  EXPECT_EQ(sb.run([&](Session& s) { name = get_name_eq(s, word80("   NODES 2 = 25"), 12); }), "");
  EXPECT_EQ(name, word80("NODES 2 "));
  EXPECT_EQ(sb.run([&](Session& s) { get_name_eq(s, word80("=5"), 1); }), "stop");
  EXPECT_EQ(sb.io.console, " error: no string detected/GET_NAME_EQ\r\n");
  Sandbox blanks;
  EXPECT_EQ(blanks.run([&](Session& s) { get_name_eq(s, word80("    =5"), 5); }), "stop");
  EXPECT_EQ(blanks.io.console, " error: no string detected/GET_NAME_EQ\r\n");
}

TEST(GetIntrel, FirstLetterIToN) {
  for (const char* n : {"IPSYSK", "MENTS", "NODES", "NCGDEF", "INPNEQ", "J", "K", "L"}) {
    EXPECT_EQ(get_intrel(n), 1) << n;
  }
  for (const char* n : {"SCGDEF", "ments", "inwait", "HX", "OX", "1", "-", " MENTS"}) {
    EXPECT_EQ(get_intrel(n), 0) << n;
  }
}

TEST(Numb, DigitsAndTheReportedCharacter) {
  Sandbox sb;
  EXPECT_EQ(sb.run([](Session& s) {
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(numb(s, c), c - '0');
  }), "");
  EXPECT_EQ(sb.run([](Session& s) { numb(s, '\t'); }), "stop");
  EXPECT_EQ(sb.io.console, " \t error: not integer/NUMB\r\n");
}

TEST(LineGrammar, SearchStaysInTheEightyColumns) {
  const std::string line = word80("NODE= 1") + "END";
  EXPECT_EQ(index_of(line, "NODE"), 1);
  EXPECT_EQ(index_of(line, "="), 5);
  EXPECT_EQ(index_of(line, "END"), 0);
  EXPECT_FALSE(contains(line, "END"));
}

}  // namespace
}  // namespace corvane
