// The results file as corvane-plot reads it: the JSON reader's grammar, escapes and exact
// numbers, its messages with the line, and the tables filled from a hand-made results file.
#include "plot/results_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plot/json_reader.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

using plot::JsonReader;
using plot::PlotError;

// One document holds each kind of value once, including an escape for a surrogate pair and a
// nested value under a key that the callback only skips. The raw literal hands the backslashes to
// the reader untouched, so the reader and not the C++ compiler decodes them.
TEST(PlotJson, ValuesEscapesAndExactNumbers) {
  JsonReader r(R"( {"a": [1, -0.5, 2.5e-3, 1E+2], "s": "x\"\\\/\n\u00e9\ud83d\ude00",
                    "t": true, "f": false, "n": null, "o": {"deep": [[]]}} )",
               "t.json");
  std::vector<double> nums;
  std::string s;
  // Each flag starts at the opposite of what is expected below, so a key that the callback never
  // receives fails the test instead of passing by chance.
  bool t = false, f = true, n = false;
  // The reader calls back with a key, and the callback has to consume the value that follows it.
  // That is why the last branch calls skip(): without it the reader would still stand before the
  // value when it looks for the next ',' or '}'.
  r.object([&](std::string_view key) {
    if (key == "a") {
      r.array([&] { nums.push_back(r.number()); });
    } else if (key == "s") {
      s = r.string();
    } else if (key == "t") {
      t = r.boolean();
    } else if (key == "f") {
      f = r.boolean();
    } else if (key == "n") {
      n = r.null();
    } else {
      r.skip();
    }
  });
  // Reading the outer object does not show that the text ends there; finish() does, and it accepts
  // the blank after the closing brace. The "[1] x" case below shows what it refuses.
  r.finish();
  EXPECT_EQ((std::vector<double>{1.0, -0.5, 2.5e-3, 100.0}), nums);
  // The two halves of the pair join into one code point: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
  // which takes four bytes in UTF-8. Two separately encoded halves would give six bytes and fail
  // here.
  EXPECT_EQ("x\"\\/\n\xc3\xa9\xf0\x9f\x98\x80", s);  // é and an emoji as UTF-8
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_TRUE(n);

  // Doubles printed in shortest round-trip form read back to the same bits.
  std::mt19937_64 gen(7);
  std::uniform_int_distribution<std::uint64_t> bits;
  // Random bit patterns spread over the whole exponent range, so very large, very small and
  // negative values all occur, which a uniform draw of real numbers would hardly give. The fixed
  // seed makes a failure repeatable.
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t u = bits(gen);
    double v;
    std::memcpy(&v, &u, sizeof v);
    // Infinities and NaNs have no JSON number form; to_chars would write them as words such as
    // "inf".
    if (!std::isfinite(v)) continue;
    char buf[64];
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer cannot overflow. to_chars writes no terminating zero, hence the length taken
    // from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const std::string text(buf, res.ptr);
    JsonReader one(text, "n");
    const double back = one.number();
    // The bytes are compared because == would take -0.0 and 0.0 for equal and so miss a lost sign.
    EXPECT_EQ(0, std::memcmp(&v, &back, sizeof v)) << text;
  }
}

TEST(PlotJson, MalformedTextNamesTheLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"{\"a\": 1,\n \"b\": }", "r.json, line 2: unexpected character '}'"},
      {"{\"a\" 1}", "r.json, line 1: ':' expected"},
      {"[1, 2", "r.json, line 1: ',' or ']' expected"},
      {"[1 2]", "r.json, line 1: ',' or ']' expected"},
      {"[01]", "r.json, line 1: ',' or ']' expected"},
      {"[1.]", "r.json, line 1: digits expected after the decimal point"},
      {"[1e]", "r.json, line 1: digits expected in the exponent"},
      {"[-]", "r.json, line 1: a number expected"},
      {"[1e999]", "r.json, line 1: a number out of the range of a double"},
      {"[nul]", "r.json, line 1: \"null\" expected"},
      {"[\"a\nb\"]", "r.json, line 1: a control character inside a string"},
      {"[\"\\q\"]", "r.json, line 1: unknown escape \\q"},
      {"[\"\\ud800x\"]", "r.json, line 1: a lone surrogate in a \\u escape"},
      {"[\"\\u12g4\"]", "r.json, line 1: four hexadecimal digits expected after \\u"},
      {"[\"abc", "r.json, line 1: end of file inside a string"},
      {"[1] x", "r.json, line 1: more text after the end of the value"},
      {std::string("[1,\n\0]", 5), "r.json, line 2: unexpected byte 0x00"},
      {"[1,\n\xef\xbb\xbf]", "r.json, line 2: unexpected byte 0xef"},
      {"\n\n", "r.json, line 3: end of file where a value was expected"},
      {std::string(100, '[') + std::string(100, ']'), "r.json, line 1: values nested too deeply"},
  };
  for (const Case& c : cases) {
    try {
      JsonReader r(c.text, "r.json");
      // skip() stores nothing but still has to check the grammar, because damage under a key that
      // nobody reads must be refused too. Both calls are needed: skip() ends with the first value,
      // and only finish() sees what comes after it.
      r.skip();
      r.finish();
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const PlotError& e) {
      EXPECT_EQ(c.message, e.message) << c.text;
    }
  }
}

std::string fixture(const char* name) {
  return read_file(std::string(CORVANE_PLOT_FIXTURES) + "/" + name);
}

// The expected numbers fit a simply supported beam of span 6 under a uniform load of 10: the end
// reaction is 10 · 6 / 2 = 30 and the largest moment 10 · 6² / 8 = 45 at midspan, x = 3, which is
// the sixth of the eleven stations.
TEST(PlotResults, TheTablesOfAHandMadeFile) {
  const plot::Results res = plot::parse_results(fixture("simple_beam_res.json"), "b.json");
  EXPECT_FALSE(res.stopped);
  EXPECT_EQ("B2D_LIN", res.family);
  EXPECT_EQ(2, res.nodes);
  EXPECT_EQ(3, res.equations);
  ASSERT_EQ(1u, res.memo.size());
  // The size checks are ASSERTs because the lines after them index the lists; an EXPECT would
  // carry on and read past the end of a list that is too short.
  ASSERT_EQ(2u, res.node_list.size());
  const plot::NodeResult& n2 = res.node_list[1];
  EXPECT_EQ(6.0, n2.x);
  ASSERT_TRUE(n2.equations.has_value());
  // A 0 marks a restrained slot, which has no equation. Node 2 is held in its second slot only,
  // and so that slot has a reaction while the first has none.
  EXPECT_EQ((std::array<int, 3>{2, 0, 3}), *n2.equations);
  EXPECT_FALSE(n2.reaction[0].has_value());  // free in X
  EXPECT_EQ(30.0, n2.reaction[1].value());
  EXPECT_EQ(0.009, n2.displacement[2].value());
  ASSERT_EQ(1u, res.element_list.size());
  const plot::ElementResult& e = res.element_list[0];
  EXPECT_EQ(1, e.a);
  EXPECT_EQ(2, e.b);
  ASSERT_EQ(11u, e.stations.size());
  EXPECT_EQ(45.0, e.stations[5].M);
  EXPECT_EQ(45.0, e.M.max);
  EXPECT_EQ(3.0, e.M.at_max);
  EXPECT_EQ(-10.0, e.load.local[1]);
  EXPECT_TRUE(res.checks.within_tolerance);
  // node() takes the file's node number, which counts from 1, and returns a pointer into
  // node_list, or null for a number that is not there. The pointer is good only as long as the
  // results object lives.
  EXPECT_EQ(&res.node_list[1], res.node(2));
  EXPECT_EQ(nullptr, res.node(3));
}

TEST(PlotResults, RefusesOtherFilesAndReadsAStoppedRun) {
  struct Case {
    std::string text;
    std::string message;
  };
  // These texts lack most of a results file, so each also shows that its fault is reported while
  // reading, before anything is said about the missing parts. The one with "nodes" has no "model"
  // either, yet the complaint is about 1.5.
  const std::vector<Case> cases = {
      {R"({"format": "other", "version": 1})",
       "r.json, line 1: not a corvane results file (\"format\")"},
      {R"({"version": 1})", "r.json, line 1: not a corvane results file (no \"format\")"},
      {R"({"format": "corvane-results", "version": 2})",
       "r.json, line 1: results file version 2; this corvane-plot reads version 1"},
      {R"({"format": "corvane-results", "status": "running"})",
       "r.json, line 1: \"status\" is neither complete nor stopped"},
      {"{\"format\": \"corvane-results\",\n\"nodes\": [{\"node\": 1.5}]}",
       "r.json, line 2: a whole number expected"},
      {R"({"format": "corvane-results", "elements": [{"nodes": [1]}]})",
       "r.json, line 1: \"nodes\" of an element has fewer than 2 numbers"},
  };
  for (const Case& c : cases) {
    try {
      plot::parse_results(c.text, "r.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const PlotError& e) {
      EXPECT_EQ(c.message, e.message) << c.text;
    }
  }
  // A stopped run: the status, the message, and no more than there is; unknown keys skipped.
  const plot::Results res = plot::parse_results(
      R"({"format": "corvane-results", "version": 1, "status": "stopped",
          "stop_message": " error: ESPAN=0.0 /B2D_LIN", "later": {"x": [1, {}]},
          "model": {"family": "B2D_LIN", "nodes": 1, "memo": []},
          "nodes": [{"node": 1, "x": 0, "y": 0, "equations": null,
                     "displacement": null, "reaction": null}],
          "elements": [], "checks": null,
          "loads_on_restrained_slots": [{"node": null, "slot": null, "equation": 0,
                                         "value": 2.5}]})",
      "r.json");
  EXPECT_TRUE(res.stopped);
  EXPECT_EQ(" error: ESPAN=0.0 /B2D_LIN", res.stop_message);
  ASSERT_EQ(1u, res.node_list.size());
  EXPECT_FALSE(res.node_list[0].equations.has_value());
  // One null for the whole displacement leaves each slot empty rather than zero, so a caller can
  // tell "not computed" from "did not move".
  EXPECT_FALSE(res.node_list[0].displacement[0].has_value());
  EXPECT_FALSE(res.checks.present);
  ASSERT_EQ(1u, res.loads_on_restrained_slots.size());
  // A null node reads as 0, which cannot be mistaken for a real one because node numbers start at
  // 1.
  EXPECT_EQ(0, res.loads_on_restrained_slots[0].node);
  EXPECT_EQ(2.5, res.loads_on_restrained_slots[0].value);
}

TEST(PlotResults, NumbersAreCheckedAgainstTheCountsAndTheirExtents) {
  // A cantilever of one member as corvane writes it, one item a line; each case changes some
  // of its words. A number that indexes a table lies within the file's own counts, and every
  // kind of quantity drawn to one scale has a finite extent.
  const std::string good =
      "{\"format\":\"corvane-results\",\"version\":1,\"status\":\"complete\",\n"
      "\"model\":{\"family\":\"B2D_LIN\",\"nodes\":2,\"elements\":1,\"section_types\":1,"
      "\"equations\":3,\"memo\":[]},\n"
      "\"nodes\":[\n"
      "{\"node\":1,\"x\":0,\"y\":0,\"equations\":[0,0,0],"
      "\"displacement\":{\"ux\":0,\"uy\":0,\"rz\":0}},\n"
      "{\"node\":2,\"x\":6,\"y\":0,\"equations\":[1,2,3],"
      "\"displacement\":{\"ux\":0,\"uy\":-0.01,\"rz\":0.002}}],\n"
      "\"elements\":[\n"
      "{\"element\":1,\"nodes\":[1,2],\"section_type\":1,\"equations\":[0,0,0,1,2,3],"
      "\"length\":6,\"cos\":1,\"sin\":0,\"EA\":1,\"EI\":1,\"stations\":[\n"
      "{\"x\":0,\"N\":0,\"V\":5,\"M\":-30,\"deflection\":0},\n"
      "{\"x\":6,\"N\":0,\"V\":5,\"M\":0,\"deflection\":-0.01}]}],\n"
      "\"nodal_loads\":[{\"node\":2,\"slot\":2,\"equation\":2,\"value\":-5}],\n"
      "\"loads_on_restrained_slots\":[]}\n";
  // The unedited text has to be accepted first; otherwise the cases below could be refused for a
  // reason other than their edit. A not_finite_line of 0 means that no null stood in place of a
  // number.
  const plot::Results read = plot::parse_results(good, "r.json");
  EXPECT_EQ(2u, read.node_list.size());
  EXPECT_EQ(0, read.not_finite_line);
  struct Case {
    std::vector<std::pair<std::string, std::string>> edits;  // each word and its replacement
    std::string message;
  };
  const std::vector<Case> cases = {
      {{{"\"node\":2,", "\"node\":2000000000,"}},
       "r.json, line 5: node 2000000000 is beyond the model's 2 nodes"},
      {{{"\"node\":2,", "\"node\":1,"}}, "r.json, line 5: node 1 is listed twice"},
      {{{"\"node\":2,", "\"node\":0,"}}, "r.json, line 5: node 0 is below 1"},
      {{{"\"nodes\":2,", "\"nodes\":3,"}},
       "r.json, line 3: the file lists 2 nodes, the model has 3"},
      {{{"\"nodes\":2,", "\"nodes\":-2,"}}, "r.json, line 2: the model's \"nodes\" is negative"},
      {{{"\"model\":{", "\"model\":null,\"m\":{"}},
       "r.json, line 2: the file has nodes but no \"model\""},
      {{{"[1,2]", "[1,200000000]"}},
       "r.json, line 7: node 200000000 is beyond the model's 2 nodes"},
      {{{"[1,2]", "[1,1e300]"}}, "r.json, line 7: a whole number expected"},
      {{{"\"element\":1", "\"element\":2"}},
       "r.json, line 7: element 2 is beyond the model's 1 element"},
      {{{"[0,0,0,1,2,3]", "[0,0,0,1,2,4]"}},
       "r.json, line 7: equation 4 is beyond the model's 3 equations"},
      {{{"[1,2,3]", "[1,2,-1]"}}, "r.json, line 5: equation -1 is below 0"},
      {{{"\"slot\":2", "\"slot\":4"}}, "r.json, line 10: slot 4 is beyond a node's 3 slots"},
      {{{"\"node\":2,\"slot\"", "\"node\":3,\"slot\""}},
       "r.json, line 10: node 3 is beyond the model's 2 nodes"},
      {{{"\"x\":0,\"y\"", "\"x\":-1.7e308,\"y\""}, {"\"x\":6,\"y\"", "\"x\":1.7e308,\"y\""}},
       "r.json, line 5: the X coordinates range from -1.7e+308 to 1.7e+308: their extent is not "
       "finite"},
      {{{"\"M\":-30", "\"M\":-1e308"}, {"\"M\":0", "\"M\":1e308"}},
       "r.json, line 7: the moments range from -1e+308 to 1e+308: their extent is not finite"},
      {{{"\"value\":-5}]",
         "\"value\":-1.5e308},{\"node\":1,\"slot\":1,\"equation\":0,\"value\":1e308}]"}},
       "r.json, line 10: the nodal loads range from -1.5e+308 to 1e+308: their extent is not "
       "finite"},
      {{{"\"cos\":1", "\"cos\":1e308"}}, "r.json, line 7: a direction cosine 1e+308 beyond 1"},
      {{{"\"length\":6", "\"length\":-6"}}, "r.json, line 7: a negative length"},
      {{{"\"x\":6,\"N\"", "\"x\":6.5,\"N\""}},
       "r.json, line 7: a station at x = 6.5, beyond 6, the member's length"},
      {{{"\"x\":6,\"N\"", "\"x\":-1,\"N\""}},
       "r.json, line 7: a station at x = -1, before 0, the station before it"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    for (const auto& [from, to] : c.edits) {
      // Only the first match is replaced, so a word must be long enough to hit the right place:
      // "x":6,"N" is the station, while "x":6,"y" is node 2. Edits of one case apply in turn to
      // the text already changed.
      const std::size_t at = text.find(from);
      // If the sample text is reworded and an edit no longer matches, the test stops here with the
      // word it missed; replace() would throw at npos.
      ASSERT_NE(std::string::npos, at) << from;
      text.replace(at, from.size(), to);
    }
    try {
      plot::parse_results(text, "r.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const PlotError& e) {
      EXPECT_EQ(c.message, e.message);
    }
  }
  // The last station a round-off beyond the length is the member's end.
  std::string rounded = good;
  const std::string end = "\"x\":6,\"N\"";
  // The value is one step of a double above 6, about 9e-16, whereas the 6.5 among the cases is
  // refused. The length check therefore needs a tolerance, and must keep it.
  rounded.replace(rounded.find(end), end.size(), "\"x\":6.000000000000001,\"N\"");
  EXPECT_EQ(2u, plot::parse_results(rounded, "r.json").element_list[0].stations.size());
  // A number that was not finite is null: read, and its line kept for the caller.
  std::string nulls = good;
  // The first "M":0 belongs to the second station, as the first one has -30; its line is 9, the
  // number expected below. Unlike the extent faults, this one is recorded and not thrown.
  nulls.replace(nulls.find("\"M\":0"), 5, "\"M\":null");
  const plot::Results not_finite = plot::parse_results(nulls, "r.json");
  EXPECT_EQ(9, not_finite.not_finite_line);
  EXPECT_TRUE(std::isnan(not_finite.element_list[0].stations[1].M));
}

TEST(PlotResults, ARunStoppedBeforeItsEquationsWereNumberedIsRead) {
  // The (NODE) section stops the run: the file has no equation count yet (null).
  TempDir dir;
  // The system section declares one node and the node section lists two, which stops the run. The
  // results file is written all the same, and the exit status is 1.
  dir.write("corvane_inp.txt",
            "(MEMO)\nstopped early\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = 1\nNODES = 1\n"
            "NSECTS = 1\nEND\n(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 4 0\nEND\n(QUIT)\n");
  const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
  ASSERT_EQ(1, run.status) << run.err;
  const plot::Results res = plot::parse_results(dir.read("corvane_res.json"), "r.json");
  EXPECT_TRUE(res.stopped);
  EXPECT_EQ(0, res.equations);
  EXPECT_EQ(std::vector<std::string>{"stopped early"}, res.memo);
}

TEST(PlotResults, TheLoadsOfARealRunAsTheInputGivesThem) {
  // A beam of two members on three nodes: a pin, a roller and a free end. Load lines on one
  // slot add up in the analysis but are listed one by one; one stands on a restrained slot;
  // distributed loads of one element add up, GBL and LCL apart.
  const std::string input =
      "(MEMO)\nloads\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = 2\nNODES = 3\nNSECTS = 1\n"
      "END\n(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 6 0\nEND\n(ELE)\n"
      "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nEND\n(SECTYP)\nTYP= 1 : 1.0E6 1.0E4\nEND\n(DOF)\n"
      "NODE= 1 : 001\nNODE= 2 : 101\nNODE= 3 : 111\nEND\n(LOAD)\nNODE= 3 : 2 : -5.0\n"
      "NODE= 3 : 2 : -1.5\nNODE= 1 : 2 : -7.0\nNODE= 3 : 3 : 2.0\n"
      "ELE= 1 GBL : 0.0 -2.0 0.0 -4.0\nELE= 1 GBL : 0.0 -1.0 0.0 -1.0\n"
      "ELE= 2 LCL : 0.5 -3.0 0.25 -1.0\nEND\n(QUIT)\n";
  TempDir dir;
  dir.write("corvane_inp.txt", input);
  const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
  ASSERT_EQ(0, run.status) << run.err;
  const plot::Results res = plot::parse_results(dir.read("corvane_res.json"), "r.json");
  struct Load {
    int node, slot;
    double value;
  };
  // The order is that of the input lines, and the two loads on node 3, slot 2 stay apart. Merging
  // them into -6.5 would lose what the user wrote.
  const std::vector<Load> expected = {{3, 2, -5.0}, {3, 2, -1.5}, {1, 2, -7.0}, {3, 3, 2.0}};
  ASSERT_EQ(expected.size(), res.nodal_loads.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].node, res.nodal_loads[i].node) << i;
    EXPECT_EQ(expected[i].slot, res.nodal_loads[i].slot) << i;
    EXPECT_EQ(expected[i].value, res.nodal_loads[i].value) << i;
  }
  ASSERT_EQ(1u, res.loads_on_restrained_slots.size());
  EXPECT_EQ(-7.0, res.loads_on_restrained_slots[0].value);
  ASSERT_EQ(2u, res.element_list.size());
  // The two GBL lines of element 1 add up entry by entry: -2 - 1 = -3 at the first end and -4 - 1
  // = -5 at the second. The LCL array stays zero, so the two kinds are not mixed.
  EXPECT_EQ((std::array<double, 4>{0.0, -3.0, 0.0, -5.0}), res.element_list[0].load.global);
  EXPECT_EQ((std::array<double, 4>{0.0, 0.0, 0.0, 0.0}), res.element_list[0].load.local);
  EXPECT_EQ((std::array<double, 4>{0.5, -3.0, 0.25, -1.0}), res.element_list[1].load.local);
  // The reaction of the pin holds the load on its restrained slot and the beam's share.
  const double w1 = 4.0 * (3.0 + 5.0) / 2.0;  // the GBL load on element 1
  EXPECT_GT(res.node(1)->reaction[1].value(), 7.0);
  // Vertical balance of the whole beam: 7 on the restrained slot, 5 + 1.5 = 6.5 at the free end, 4
  // · (3 + 5) / 2 = 16 on element 1 and 2 · (3 + 1) / 2 = 4 on element 2, together 33.5. The load
  // in slot 3 is a moment and adds nothing. The sum comes out of a solved system, hence the
  // tolerance.
  EXPECT_NEAR(7.0 + 6.5 + w1 + 2.0 * (3.0 + 1.0) / 2.0,
              res.node(1)->reaction[1].value() + res.node(2)->reaction[1].value(), 1e-9);
}

TEST(PlotResults, DamagedFilesAreRefusedNeverMisread) {
  // Bytes changed, cut or doubled anywhere: the reader either reads the file or refuses it
  // with a message naming a line of it; it never reads past the text (the sanitizer builds
  // watch that).
  const std::string good = fixture("simple_beam_res.json");
  const int lines = 1 + static_cast<int>(std::count(good.begin(), good.end(), '\n'));
  std::mt19937 gen(11);
  // The junk is made of characters that JSON itself uses, so a changed byte often gets past the
  // first check and reaches the deeper ones.
  const std::string junk = "{}[]\",:0123456789-+.eEtrufalsn \\u\n";
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = good;
    // The raw generator with % gives the same damage with every standard library, which the
    // standard distributions do not promise. The text must not be empty here, or the remainder
    // would be by zero.
    const std::size_t at = gen() % text.size();
    switch (i % 3) {
      case 0: text[at] = junk[gen() % junk.size()]; break;
      case 1: text.resize(at); break;
      // substr() makes a copy first, so inserting into the same string is well defined. Between 0
      // and 39 characters are doubled; with 0 the text stays good and is accepted.
      case 2: text.insert(at, text.substr(at, gen() % 40)); break;
    }
    try {
      // Acceptance is no failure, since a changed digit may still give a valid file. An exception
      // of another type is not caught below and fails the test.
      plot::parse_results(text, "r.json");
    } catch (const PlotError& e) {
      ++refused;
      EXPECT_GE(e.line, 1);
      // Damage can add lines: a doubled piece has at most 39 characters, so at most 39 line feeds,
      // and a changed byte adds at most one.
      EXPECT_LE(e.line, lines + 40);
      EXPECT_EQ(0u, e.message.rfind("r.json, line ", 0)) << e.message;
    }
  }
  // A third of the 3000 texts are cut short, and nearly all of those must be refused. Passing 1000
  // therefore needs changed or doubled bytes to be noticed as well.
  EXPECT_GT(refused, 1000);  // most damage is seen
}

}  // namespace
}  // namespace corvane::testing
