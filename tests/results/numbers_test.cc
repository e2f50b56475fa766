// The numbers and texts of the results files: every double reads back to its own bits, what
// JSON cannot hold becomes null, strings are escaped, and the memo's Shift-JIS becomes UTF-8.
#include "results/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace corvane {
namespace {

double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

TEST(ResultNumbers, EveryFiniteDoubleReadsBackToItsBits) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1,
                                1.0 / 3.0,
                                -2.5e-300,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                9007199254740993.0,
                                123456789012345678.0};
  std::mt19937_64 gen(15);
  while (values.size() < 100000) {
    const double v = from_bits(gen());
    if (std::isfinite(v)) values.push_back(v);
  }
  std::string s;
  for (const double v : values) {
    s.clear();
    ASSERT_TRUE(append_double(s, v));
    // What strtod reads back (in the C locale the tests run in) is the very same double.
    char* end = nullptr;
    const double back = std::strtod(s.c_str(), &end);
    ASSERT_EQ(end, s.c_str() + s.size()) << s;
    ASSERT_EQ(bits(v), bits(back)) << s;
    // JSON's number grammar: no leading '+', no bare '.', no "inf".
    ASSERT_NE(s[0], '+');
    ASSERT_EQ(s.find_first_not_of("-0123456789.e+"), std::string::npos) << s;
  }
}

// The shortest form is mostly worked out without std::to_chars; it must be std::to_chars's
// text for every double: random bit patterns, every size across the range worked out in
// integers, the short decimals a model's lengths and stations are, whole numbers up to and
// past 2^53, powers of two (a rounding interval narrower below than above) and neighbours.
TEST(ResultNumbers, TheSameTextAsToChars) {
  std::mt19937_64 gen(18);
  std::vector<double> values;
  for (int k = 0; k < 300000; ++k) {
    const double v = from_bits(gen());
    if (std::isfinite(v)) values.push_back(v);
  }
  std::uniform_real_distribution<double> log_size(std::log(1e-7), std::log(1e18));
  for (int k = 0; k < 1500000; ++k) values.push_back(std::exp(log_size(gen)));
  std::uniform_int_distribution<std::int64_t> whole(1, 99999999);
  std::uniform_int_distribution<int> places(0, 12);
  for (int k = 0; k < 500000; ++k) {
    const double v = static_cast<double>(whole(gen)) / std::pow(10.0, places(gen));
    values.push_back(v);
    values.push_back(std::nextafter(v, 0.0));
    values.push_back(std::nextafter(v, 1e300));
    values.push_back(k * 6.0 / 10.0);  // stations i·L/(N−1)
    values.push_back(k * 3.5 / 100.0);
  }
  for (int e = -80; e <= 80; ++e) {
    const double t = std::ldexp(1.0, e);
    for (const double v : {t, std::nextafter(t, 0.0), std::nextafter(t, 1e300), 3 * t, 5 * t}) values.push_back(v);
  }
  for (std::int64_t w = (std::int64_t{1} << 53) - 3000; w < (std::int64_t{1} << 53) + 3000; ++w) {
    values.push_back(static_cast<double>(w));
    values.push_back(static_cast<double>(w) * 2.0);
  }
  for (int p = -25; p <= 25; ++p) values.push_back(std::pow(10.0, p));
  // Twice over: the second time most texts come from what the first left remembered, and
  // the rest from entries that other numbers have taken over since.
  long mismatches = 0;
  std::string s;
  for (int pass = 0; pass < 2; ++pass) {
    for (const double x : values) {
      for (const double v : {x, -x}) {
        s.clear();
        ASSERT_TRUE(append_double(s, v));
        char buf[32];
        const std::string expected(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        if (s != expected && ++mismatches <= 10) {
          ADD_FAILURE() << std::hexfloat << v << ": " << s << " against " << expected;
        }
      }
    }
  }
  EXPECT_EQ(0, mismatches) << "of " << 4 * values.size();
}

TEST(ResultNumbers, ShortestFormsAndWhatJsonCannotHold) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"}, {-0.0, "-0"}, {1.5, "1.5"}, {0.1, "0.1"}, {1e-6, "1e-06"},
      {100.0, "100"}, {1e21, "1e+21"}, {-2.25, "-2.25"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& [v, want] : cases) {
    std::string s;
    append_json_number(s, v);
    EXPECT_EQ(want, s);
  }
  std::string s = "x";
  EXPECT_FALSE(append_double(s, std::nan("")));
  EXPECT_EQ("x", s);
}

TEST(ResultTexts, JsonStringsAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "\"plain text\""},
      {"a \"quoted\" C:\\corvane", "\"a \\\"quoted\\\" C:\\\\corvane\""},
      {"tab\there", "\"tab\\there\""},
      {std::string("nul\0and\x1f\x7f", 9), "\"nul\\u0000and\\u001f\\u007f\""},
      {"\xce\xa6 UTF-8 kept", "\"\xce\xa6 UTF-8 kept\""},
      {"\xe2\x88\x92 \xf0\x9f\x98\x80", "\"\xe2\x88\x92 \xf0\x9f\x98\x80\""},  // − and an emoji
      // Bytes that are no UTF-8: Shift-JIS characters are decoded, any other byte is named.
      {"\x90\xdf\x93\x5f", "\"\xe7\xaf\x80\xe7\x82\xb9\""},                   // 節点
      {"\xba\xb0\xc4\xde", "\"\xef\xbd\xba\xef\xbd\xb0\xef\xbe\x84\xef\xbe\x9e\""},  // ｺｰﾄﾞ
      {"Kn\xfc", "\"Kn\\\\xFC\""},          // Latin-1 ü at the end: a lead byte cut off
      {"\xa0\xff\x80", "\"\\\\xA0\\\\xFF\\\\x80\""},  // bytes that begin no character
      {"\xc0\xaf", "\"\xef\xbe\x80\xef\xbd\xaf\""},  // an overlong '/': two kana ﾀｯ
      {"\xed\xa0\x80", "\"\xe6\x81\x9d\\\\x80\""},  // a surrogate: ED A0 a kanji, 80 named
      {"cut \xe2\x88", "\"cut \xe7\xab\x8f\""},  // UTF-8 cut short: a Shift-JIS pair
  };
  for (const auto& [text, want] : cases) {
    std::string s;
    append_json_string(s, text);
    EXPECT_EQ(want, s);
  }
}

TEST(ResultTexts, MemoBytesFromShiftJisToUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"ASCII and C:\\corvane", "ASCII and C:\\corvane"},
      {"\x83\xb3", "\xce\xa6"},                             // Φ
      {"\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac"},     // 日本
      {"\xba\xb0\xc4\xde", "\xef\xbd\xba\xef\xbd\xb0\xef\xbe\x84\xef\xbe\x9e"},  // ｺｰﾄﾞ
      {"x\xa0y", "x\xef\xbf\xbdy"},                         // a byte that begins nothing
      {"cut \x83", "cut \xef\xbf\xbd"},                     // a lead byte at the end
  };
  for (const auto& [sjis, utf8] : cases) EXPECT_EQ(utf8, shift_jis_to_utf8(sjis)) << sjis;
}

}  // namespace
}  // namespace corvane
