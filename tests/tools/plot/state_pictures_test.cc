// The diagrams of another load state than case 1 (corvane-plot --case, --combination), drawn
// from the tables of a real run with further cases and combinations: their values are the
// state's own, checked by hand, and every way of asking for one that cannot be drawn is
// refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture_reading.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// The example floor beam: dead load (case 1), live load on span 1 (case 2) and on span 2
// (case 3), combinations at 1.35 G + 1.5 Q and their envelope (combination 4).
std::string pattern_loads() {
  return read_file(std::string(CORVANE_EXAMPLES) + "/pattern-loads/corvane_inp.txt");
}

TEST(PlotStates, ACaseAndACombinationAreDrawnWithTheirOwnValues) {
  TempDir dir;
  dir.write("corvane_inp.txt", pattern_loads());
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--all-states"}, dir.path()).status);
  struct Drawn {
    std::vector<std::string> args;
    std::string file;
    std::vector<std::string> labels;  // values the picture writes, by hand
  };
  // Case 2, 9 kN/m on span 1 alone: support moment −9·64/16 = −36, end reaction
  // 7·9·8/16 = 31.5, the other end's −9·8/16 = −4.5. Combination 2, 16.2 kN/m on both spans
  // and 13.5 on span 1: support moment −183.6, reactions 95.85, 229.5 and 41.85, span moment
  // 95.85²/(2·29.7) = 154.67.
  const std::vector<Drawn> drawn = {
      {{"--case", "2"}, "corvane_plot_M_case_2.svg", {">-36.00<", ">31.50<", ">4.500<"}},
      {{"--combination=2"}, "corvane_plot_M_combination_2.svg",
       {">-183.6<", ">95.85<", ">229.5<", ">41.85<", ">154.7<"}},
  };
  for (const Drawn& d : drawn) {
    std::vector<std::string> args = {"--diagram", "M"};
    args.insert(args.end(), d.args.begin(), d.args.end());
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, args, dir.path());
    ASSERT_EQ(0, plot.status) << plot.err;
    const std::string svg = dir.read(d.file);
    EXPECT_NE(std::string::npos, svg.find("<title>corvane: M diagram of ")) << d.file;
    for (const std::string& l : d.labels) EXPECT_NE(std::string::npos, svg.find(l)) << d.file << " " << l;
    // Case 1's loads are not drawn on another state, and its values are not written.
    EXPECT_EQ(std::string::npos, svg.find(">-96.00<")) << d.file;
    EXPECT_EQ(std::string::npos, svg.find(">12.00<")) << d.file;
  }
  EXPECT_FALSE(dir.exists("corvane_plot_M.svg"));
}

// The envelope of the three patterns: its largest and smallest M as two outlines, each
// extreme with its governing combination. By hand: −29.7·64/8 = −237.6 over the middle support
// with the live load on both spans (1), −183.6 with it on either span alone (2 and 3, mirror
// images of each other); at the grid station x = 3.2 m of span 1, nearest the peak at 3.227 m,
// 95.85·3.2 − 29.7·3.2²/2 = 154.656 with the live load on span 1 (2), in span 2 mirrored (3).
// V at the left end: 95.85 (2) the largest, 41.85 (3) the smallest.
TEST(PlotStates, AnEnvelopeIsItsTwoOutlinesWithTheGoverningCombinations) {
  TempDir dir;
  dir.write("corvane_inp.txt", pattern_loads());
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path()).status);
  const ExeResult plot = run_executable(
      CORVANE_PLOT_EXE, {"--diagram", "M", "--diagram", "V", "--combination", "4"}, dir.path());
  ASSERT_EQ(0, plot.status) << plot.err;
  const std::string m = dir.read("corvane_plot_M_combination_4.svg");
  EXPECT_NE(std::string::npos, m.find("<title>corvane: M diagram of envelope 4</title>"));
  EXPECT_NE(std::string::npos, m.find("id=\"diagram-M\""));
  EXPECT_NE(std::string::npos, m.find("id=\"diagram-M-min\""));
  for (const char* l : {">-237.6 (1)<", ">-183.6 (2, 3)<", ">154.7 (2)<", ">154.7 (3)<"}) {
    EXPECT_NE(std::string::npos, m.find(l)) << l;
  }
  const std::string v = dir.read("corvane_plot_V_combination_4.svg");
  for (const char* l : {">95.85 (2)<", ">41.85 (3)<"}) EXPECT_NE(std::string::npos, v.find(l)) << l;
}

// What a state's picture writes: a legend line for each layer it draws and none for one it
// does not (a state has no loads of its own drawn, an envelope no displacements or reactions
// either); labels whose boxes do not overlap; and a value that two members share at their node
// once. By hand: the support moment of case 2 is −36 at the middle node in both members; of
// combination 2 −183.6; in envelope 4 −237.6 (1) and −183.6, which combinations 2 and 3 give
// alike, the mirror images of each other.
TEST(PlotStates, AStatePictureLegendsItsLayersAndWritesEachValueOnceClearOfTheOthers) {
  TempDir dir;
  dir.write("corvane_inp.txt", pattern_loads());
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--all-states"}, dir.path()).status);
  struct Picture {
    std::vector<std::string> args;
    std::string file;
    std::vector<std::string> once;  // labels written exactly once
  };
  const std::vector<Picture> pictures = {
      {{"--diagram", "M", "--case", "2"}, "corvane_plot_M_case_2.svg", {">-36.00<"}},
      {{"--diagram", "M", "--combination", "2"}, "corvane_plot_M_combination_2.svg", {">-183.6<"}},
      {{"--diagram", "M", "--combination", "4"}, "corvane_plot_M_combination_4.svg",
       {">-237.6 (1)<", ">-183.6 (2, 3)<", ">154.7 (2)<", ">154.7 (3)<"}},
      {{"--diagram", "V", "--combination", "4"}, "corvane_plot_V_combination_4.svg",
       {">95.85 (2)<", ">41.85 (3)<"}},
  };
  struct Layer {
    std::string legend;              // the coloured words of its legend line
    std::vector<std::string> marks;  // what the picture draws of it
  };
  const std::vector<Layer> layers = {
      {">deformed shape</tspan>", {"id=\"deformed\""}},
      {">loads</tspan>", {"class=\"nodal-load\"", "class=\"distributed\""}},
      {">reactions</tspan>", {"class=\"reaction\""}},
  };
  for (const Picture& p : pictures) {
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, p.args, dir.path());
    ASSERT_EQ(0, plot.status) << plot.err;
    const std::string svg = dir.read(p.file);
    const std::size_t at = svg.find("<g id=\"legend\"");
    ASSERT_NE(std::string::npos, at) << p.file;
    const std::string picture = svg.substr(0, at), legend = svg.substr(at);
    EXPECT_NE(std::string::npos, legend.find(" font-weight=\"bold\">" + p.args[1] + "</tspan>"))
        << p.file;
    for (const Layer& l : layers) {
      bool drawn = false;
      for (const std::string& m : l.marks) drawn = drawn || picture.find(m) != std::string::npos;
      EXPECT_EQ(drawn, legend.find(l.legend) != std::string::npos) << p.file << " " << l.legend;
    }
    for (const std::string& o : p.once) {
      std::size_t n = 0;
      for (std::size_t k = picture.find(o); k != std::string::npos; k = picture.find(o, k + 1)) ++n;
      EXPECT_EQ(1u, n) << p.file << " " << o;
    }
    const auto boxes = label_boxes(picture);
    EXPECT_GE(boxes.size(), p.once.size()) << p.file;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& a = boxes[i].first;
        const Box& b = boxes[j].first;
        EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
            << p.file << ": " << boxes[i].second << " over " << boxes[j].second;
      }
    }
  }
  // Case 2's deformed shape is that of its loads drawn as case 1 of a run of their own.
  TempDir single;
  std::string input = pattern_loads();
  const std::size_t load = input.find("\n(LOAD)\n") + 1, quit = input.find("\n(QUIT)") + 1;
  input = input.substr(0, load) + "(LOAD)\nELE= 1 GBL : 0.0 -9.0 0.0 -9.0\nEND\n" + input.substr(quit);
  single.write("corvane_inp.txt", input);
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--results"}, single.path()).status);
  ASSERT_EQ(0, run_executable(CORVANE_PLOT_EXE, {"--diagram", "M"}, single.path()).status);
  auto group = [](const std::string& svg, const std::string& id) {
    const std::size_t at = svg.find("<g id=\"" + id + "\"");
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find("</g>", at) - at);
  };
  const std::string alone = single.read("corvane_plot_M.svg");
  const std::string state = dir.read("corvane_plot_M_case_2.svg");
  EXPECT_NE(std::string::npos, group(alone, "deformed").find("<path d=\"M"));
  EXPECT_EQ(group(alone, "deformed"), group(state, "deformed"));
}

TEST(PlotStates, WhatCannotBeDrawnIsRefused) {
  TempDir dir;
  dir.write("corvane_inp.txt", pattern_loads());
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path()).status);
  struct Refused {
    std::vector<std::string> args;
    int status;
    std::string first_line;  // of the error stream
  };
  const std::vector<Refused> refused = {
      {{"--diagram", "M", "--case", "2"}, 1,
       "corvane-plot: corvane_res_state_stations.csv is not in the folder: run corvane "
       "--all-states there to write the stations of every load state"},
      {{"--case", "2"}, 2,
       "corvane-plot: --case and --combination choose the state of the --diagram pictures "
       "(the page shows case 1)"},
      {{"--diagram", "M", "--html", "--combination", "1"}, 2,
       "corvane-plot: --case and --combination choose the state of the --diagram pictures "
       "(the page shows case 1)"},
      {{"--diagram", "M", "--case", "2", "--combination", "1"}, 2,
       "corvane-plot: --case and --combination choose one load state: give one of them, once"},
      {{"--diagram", "M", "--case", "0"}, 2,
       "corvane-plot: --case '0' is no load state number (1, 2, ...)"},
      {{"--diagram", "M", "--case"}, 2, "corvane-plot: option '--case' needs a value (a number)"},
  };
  for (const Refused& r : refused) {
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, r.args, dir.path());
    EXPECT_EQ(r.status, plot.status) << r.first_line;
    EXPECT_EQ(r.first_line, plot.err.substr(0, plot.err.find('\n'))) << r.first_line;
  }
  // With the stations of every state: a state the run does not have.
  TempDir all;
  all.write("corvane_inp.txt", pattern_loads());
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--all-states"}, all.path()).status);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--combination", "5"}, std::vector<std::string>{"--case", "4"}}) {
    std::vector<std::string> a = {"--diagram", "M"};
    a.insert(a.end(), args.begin(), args.end());
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, a, all.path());
    EXPECT_EQ(1, plot.status);
    EXPECT_EQ("corvane-plot: " + args[0].substr(2) + " " + args[1] +
                  " is not in the results of this run (corvane_res_state_stations.csv holds its "
                  "cases and linear combinations, corvane_res_envelope_stations.csv its "
                  "envelopes)\n",
              plot.err);
  }

  // A station table that was changed by hand is refused at its line, and nothing is drawn.
  const std::string table = all.read("corvane_res_state_stations.csv");
  const std::size_t row = table.find("\ncase,2,1,0,") + 1;  // the first station of case 2
  const std::size_t end = table.find('\n', row);
  const std::string line = table.substr(row, end - row);
  const int at = static_cast<int>(std::count(table.begin(), table.begin() + static_cast<long>(row), '\n')) + 1;
  struct Broken {
    std::string line;
    std::string why;
  };
  const std::vector<Broken> broken = {
      {"case,2,3," + line.substr(9), "element is not one of the run's (1 ... 2)"},
      {"case,2,1,x" + line.substr(9), "x is not a number"},
      {"case,2,1,0", "4 fields where the heading has 8"},
      {"case,2,1,0,,1,2,3", "a station without one of its values"},
      {"case,2,1,inf,1,2,3,4", "x is not a number"},
      {"case,2,1,-1" + line.substr(10), "x = -1 is no place along element 1 (0 to its length)"},
      {"case,2,1,1e300" + line.substr(10),
       "x = 1e+300 is no place along element 1 (0 to its length)"},
  };
  for (const Broken& b : broken) {
    all.write("corvane_res_state_stations.csv", table.substr(0, row) + b.line + table.substr(end));
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, {"--diagram", "M", "--case", "2"}, all.path());
    EXPECT_EQ(1, plot.status) << b.line;
    EXPECT_EQ("corvane-plot: corvane_res_state_stations.csv, line " + std::to_string(at) + ": " +
                  b.why + "\n",
              plot.err);
    EXPECT_FALSE(all.exists("corvane_plot_M_case_2.svg"));
  }
}

// Sets column `column` of the first two rows of `table` that begin with `prefix` to `first`
// and `second` (the second row's value is "" to leave it); returns the line of the last row
// changed.
int set_rows(std::string& table, const std::string& prefix, const std::string& column,
             const std::string& first, const std::string& second) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t end = table.find('\n', at);
    lines.push_back(table.substr(at, end - at));
    at = end + 1;
  }
  std::size_t col = 0;
  for (std::size_t at = 0, k = 0; at <= lines[0].size(); ++k) {
    const std::size_t end = std::min(lines[0].find(',', at), lines[0].size());
    if (lines[0].substr(at, end - at) == column) col = k;
    at = end + 1;
  }
  int changed = 0, last = 0;
  for (std::size_t i = 1; i < lines.size() && changed < (second.empty() ? 1 : 2); ++i) {
    if (lines[i].rfind(prefix, 0) != 0) continue;
    std::vector<std::string> f(1);
    for (char c : lines[i]) {
      if (c == ',') f.emplace_back();
      else f.back().push_back(c);
    }
    f.at(col) = changed++ == 0 ? first : second;
    lines[i].clear();
    for (std::size_t k = 0; k < f.size(); ++k) lines[i] += (k ? "," : "") + f[k];
    last = static_cast<int>(i) + 1;
  }
  table.clear();
  for (const std::string& l : lines) table += l + "\n";
  return last;
}

TEST(PlotStates, TablesWhoseNumbersNoScaleDrawsAreRefusedAtTheirLine) {
  // The tables are checked as the results file is: each kind of number of a state spans a
  // finite range (two ends at ±1.7e308 span more than a double holds), and every station
  // lies on its member.
  TempDir all;
  all.write("corvane_inp.txt", pattern_loads());
  ASSERT_EQ(0, run_executable(CORVANE_EXE, {"--batch", "--all-states"}, all.path()).status);
  const std::string wide = "range from -1.7e+308 to 1.7e+308: their extent is not finite";
  struct Broken {
    std::string file, prefix, column, first, second;
    std::vector<std::string> args;
    std::string why;
  };
  const std::vector<std::string> case2 = {"--diagram", "M", "--case", "2"};
  const std::vector<std::string> envelope = {"--diagram", "M", "--combination", "4"};
  const std::vector<std::string> page = {"--html"};
  const std::vector<Broken> broken = {
      {"corvane_res_state_stations.csv", "case,2,", "M", "1.7e308", "-1.7e308", case2,
       "the moments " + wide},
      {"corvane_res_state_stations.csv", "case,2,", "deflection", "-1.7e308", "1.7e308", case2,
       "the deflections " + wide},
      {"corvane_res_state_members.csv", "case,2,", "global_fy_a", "1.7e308", "-1.7e308", case2,
       "the end forces " + wide},
      {"corvane_res_state_nodes.csv", "case,2,", "uy", "1.7e308", "-1.7e308", case2,
       "the displacements " + wide},
      {"corvane_res_state_nodes.csv", "case,2,", "reaction_fy", "1.7e308", "-1.7e308", case2,
       "the reactions " + wide},
      {"corvane_res_envelope_stations.csv", "4,", "M_max", "1.7e308", "-1.7e308", envelope,
       "the moments " + wide},
      {"corvane_res_envelope_stations.csv", "4,", "x", "1e300", "", envelope,
       "x = 1e+300 is no place along element 1 (0 to its length)"},
      {"corvane_res_state_members.csv", "case,3,", "N_max", "1.7e308", "-1.7e308", page,
       "the axial forces " + wide},
      {"corvane_res_envelope_members.csv", "4,", "M_min", "1.7e308", "-1.7e308", page,
       "the moments " + wide},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.file + " " + b.column);
    const std::string kept = all.read(b.file);
    std::string table = kept;
    const int line = set_rows(table, b.prefix, b.column, b.first, b.second);
    all.write(b.file, table);
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, b.args, all.path());
    EXPECT_EQ(1, plot.status);
    EXPECT_EQ("corvane-plot: " + b.file + ", line " + std::to_string(line) + ": " + b.why + "\n",
              plot.err);
    all.write(b.file, kept);
    for (const char* n : {"corvane_plot_M_case_2.svg", "corvane_plot_M_combination_4.svg",
                          "corvane_res.html"}) {
      EXPECT_FALSE(all.exists(n)) << n;
    }
  }
  // The tables as corvane wrote them draw every one of those.
  for (const auto& args : {case2, envelope, page}) {
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, args, all.path());
    EXPECT_EQ(0, plot.status) << plot.err;
  }
}

}  // namespace
}  // namespace corvane::testing
