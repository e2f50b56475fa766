// The results files as a run writes them: what a complete, a stopped and a failed run leave,
// the residual check that exposes a nearly singular model, files in the way, and the stations
// asked for on the command line.
#include "results/results_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/run_analysis.h"
#include "run_executable.h"
#include "solved_model.h"

namespace corvane::testing {
namespace {

const char* const kResultFiles[] = {kResultsJson, kResultsNodes, kResultsMembers,
                                    kResultsStations};

// A run of `input` with --results (and `stations`) in a fresh folder.
struct ResultsRun {
  explicit ResultsRun(const std::string& input, int stations = 11) : io(dir.path()) {
    if (!input.empty()) dir.write("corvane_inp.txt", input);
    io.batch = true;
    Options o;
    o.results = true;
    o.stations = stations;
    status = run_program(io, o);
  }
  std::string json() const { return dir.read(kResultsJson); }
  // The number after the first `key` that follows `after` in the JSON text.
  double number(const std::string& key, const std::string& after = "") const {
    const std::string t = json();
    const std::size_t from = after.empty() ? 0 : t.find(after);
    const std::size_t p = t.find(key, from);
    if (from == std::string::npos || p == std::string::npos) {
      ADD_FAILURE() << key << " not in " << kResultsJson;
      return std::nan("");
    }
    return std::strtod(t.c_str() + p + key.size(), nullptr);
  }
  // The names of the folder's files.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  MemoryPlatform io;
  int status = -1;
};

// A cantilever of eight members on a 3-4-5 slope under a tip load; `ei` its bending stiffness
// against an axial stiffness of 1e12.
std::string slender_cantilever(const std::string& ei) {
  std::string node, ele, dof;
  for (int i = 0; i < 9; ++i) {
    node += "NODE= " + std::to_string(i + 1) + " : " + std::to_string(0.8 * i) + " " +
            std::to_string(0.6 * i) + "\n";
    dof += "NODE= " + std::to_string(i + 1) + (i == 0 ? " : 000\n" : " : 111\n");
    if (i > 0) {
      ele += "ELE= " + std::to_string(i) + " : " + std::to_string(i) + " " +
             std::to_string(i + 1) + " : 1\n";
    }
  }
  return model_file("B2D_LIN", 9, 8, 1, node, ele, "TYP= 1 : 1.0E12 " + ei + "\n", dof,
                    "NODE= 9 : 2 : -1.0\n");
}

TEST(ResultsFile, ResidualExposesANearlySingularModel) {
  // EA/EI = 1e9: the decomposition meets no pivot it would warn of, but the solution does not
  // satisfy its own equations: K·u − P reaches 1e-5 of the load.
  ResultsRun bad(slender_cantilever("1.0E3"));
  EXPECT_EQ(0, bad.status);
  EXPECT_GT(bad.number("\"relative\":", "\"residual\""), 1e-6);
  EXPECT_NE(std::string::npos, bad.json().find("\"within_tolerance\":false"));
  EXPECT_EQ(0u, bad.io.errors.rfind("corvane: warning: the results miss their checks (", 0))
      << bad.io.errors;
  EXPECT_EQ(1, std::count(bad.io.errors.begin(), bad.io.errors.end(), '\n'));

  // The same cantilever with a sound stiffness passes every check and says nothing.
  ResultsRun good(slender_cantilever("1.0E9"));
  EXPECT_EQ(0, good.status);
  EXPECT_LT(good.number("\"relative\":", "\"residual\""), 1e-9);
  EXPECT_NE(std::string::npos, good.json().find("\"within_tolerance\":true"));
  EXPECT_EQ("", good.io.errors);
}

TEST(ResultsFile, StoppedRunSaysSoAndKeepsWhatWasComputed) {
  // A truss node whose rotation is left free: no element stiffens it, the decomposition meets
  // a zero pivot. The input was read, nothing was solved.
  ResultsRun r(model_file("T2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 3 4\n",
                          "ELE= 1 : 1 2 : 1\n", "TYP= 1 : 100 0\n",
                          "NODE= 1 : 000\nNODE= 2 : 111\n", "NODE= 2 : 1 : 5\n"));
  EXPECT_EQ(1, r.status);
  const std::string j = r.json();
  EXPECT_NE(std::string::npos, j.find("\"status\":\"stopped\""));
  EXPECT_NE(std::string::npos, j.find("\"stop_message\":\"           3error! zero pivot in LDLT\""));
  EXPECT_NE(std::string::npos, j.find("\"equations\":3,"));
  EXPECT_NE(std::string::npos, j.find("{\"node\":2,\"x\":3,\"y\":4,\"equations\":[1,2],"
                                      "\"displacement\":null,\"reaction\":null}"));
  EXPECT_NE(std::string::npos, j.find("\"end_forces_global\":null"));
  EXPECT_NE(std::string::npos, j.find("\"checks\":null"));
  EXPECT_EQ("element,x,N,V,M,deflection\n", r.dir.read(kResultsStations));

  // A stop at the first section: no model yet.
  ResultsRun early("(MEMO)\nEND\n(SYSTEM)\nMENTS = x\nEND\n");
  EXPECT_EQ(1, early.status);
  EXPECT_NE(std::string::npos, early.json().find("\"model\":null,\n  \"nodes\":[],"));
}

TEST(ResultsFile, FatalErrorLeavesNoResultsFile) {
  // The input ends inside (NODE): a fatal error, no results file and no temporary one.
  ResultsRun r(
      "(MEMO)\nEND\n(SYSTEM)\nMENTS = 1\nNODES = 2\nNSECTS = 1\nEND\n(NODE)\nNODE= 1 : 0 0\n");
  EXPECT_EQ(2, r.status);
  EXPECT_EQ((std::vector<std::string>{"corvane_inp.txt", "corvane_out.txt"}), r.files());
}

TEST(ResultsFile, AResultsFileInTheWayRefusesTheRun) {
  for (const char* name : kResultFiles) {
    for (const bool link : {false, true}) {
      TempDir dir;
      dir.write("corvane_inp.txt", slender_cantilever("1.0E9"));
      if (link) ASSERT_EQ(0, ::symlink("nowhere", dir.file(name).c_str()));
      else dir.write(name, "earlier results");
      MemoryPlatform io(dir.path());
      io.batch = true;
      Options o;
      o.results = true;
      EXPECT_EQ(2, run_program(io, o)) << name;
      EXPECT_EQ("corvane: " + dir.file(name) +
                    " exists already: remove it or run in an empty folder\n",
                io.errors);
      EXPECT_EQ("", io.console);  // refused before the run starts
      EXPECT_FALSE(dir.exists("corvane_out.txt"));
      if (!link) {
        EXPECT_EQ("earlier results", dir.read(name));
      }
    }
  }
}

// An operator who, at the first pause after the (LOAD) section was read, does `edit` to the
// run's folder.
class EditingPlatform : public MemoryPlatform {
 public:
  EditingPlatform(const TempDir& dir, std::function<void(const TempDir&)> edit)
      : MemoryPlatform(dir.path()), dir_(dir), edit_(std::move(edit)) {
    endless_keyboard = true;
  }
  bool keyboard_discard_line() override {
    if (edit_ && console.find("(LOAD) being processed") != std::string::npos) {
      edit_(dir_);
      edit_ = nullptr;
    }
    return MemoryPlatform::keyboard_discard_line();
  }

 private:
  const TempDir& dir_;
  std::function<void(const TempDir&)> edit_;
};

// The input file replaced as an editor saves it (a new file under the old name) by `changed`,
// or removed when `changed` is empty.
std::function<void(const TempDir&)> replace_input(const std::string& changed) {
  return [changed](const TempDir& dir) {
    if (changed.empty()) {
      EXPECT_EQ(0, std::remove(dir.file("corvane_inp.txt").c_str()));
      return;
    }
    dir.write("corvane_inp.new", changed);
    EXPECT_EQ(0, std::rename(dir.file("corvane_inp.new").c_str(),
                             dir.file("corvane_inp.txt").c_str()));
  };
}

// A simply supported beam, read with pauses, with `load` besides its uniform load.
std::string paused_beam(const std::string& node_1, const std::string& load) {
  std::string t = model_file("B2D_LIN", 2, 1, 1, node_1 + "NODE= 2 : 6 0\n", "ELE= 1 : 1 2 : 1\n",
                             "TYP= 1 : 1.0E8 2.0E4\n", "NODE= 1 : 001\nNODE= 2 : 101\n",
                             load + "ELE= 1 GBL : 0 -10 0 -10\n");
  return t.insert(t.find("INPNEQ"), "INWAIT = 1\n");
}

// The corvane_res* files of a folder, sorted.
std::vector<std::string> results_files(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("corvane_res", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ResultsFile, InputChangedDuringTheRunLeavesItsWarningsAsTheRunReadThem) {
  // A load on a restrained slot (line 27) is a finding. The results are written after the
  // pauses; their input warnings must be those of the bytes the run read, and the run must end
  // as it would have, whatever became of the file meanwhile.
  const std::string original = paused_beam("NODE= 1 : 0 0\n", "NODE= 1 : 2 : 7.0\n");
  struct Outcome {
    int status;
    std::string console, errors, warnings;
    std::vector<std::string> results;
  };
  auto run = [&](std::function<void(const TempDir&)> edit) {
    TempDir dir;
    dir.write("corvane_inp.txt", original);
    EditingPlatform io(dir, std::move(edit));
    Options o;
    o.results = true;
    Outcome r{run_program(io, o), io.console, io.errors, "", results_files(dir)};
    if (dir.exists(kResultsJson)) {
      const std::string j = dir.read(kResultsJson);
      const std::size_t from = j.find("\"input_warnings\":"), to = j.find("\"checks\":");
      if (from != std::string::npos && to != std::string::npos) r.warnings = j.substr(from, to - from);
    }
    return r;
  };

  const Outcome untouched = run(nullptr);
  ASSERT_EQ(0, untouched.status) << untouched.errors;
  EXPECT_EQ("corvane: note: the input has 1 finding (line 27: the load is dropped: slot Y of node "
            "1 is restrained (it has no equation)); run corvane --check\n",
            untouched.errors);
  EXPECT_NE(std::string::npos, untouched.warnings.find(
                                   "{\"line\":27,\"text\":\"NODE= 1 : 2 : 7.0\",\"message\":"
                                   "\"the load is dropped: slot Y of node 1 is restrained"));
  const std::string changes[] = {
      paused_beam("NODE= 1. : 0 0\n", "NODE= 1 : 2 : 7.0\n"),  // a number a reader stops at
      paused_beam("NODE= 1 : 0 0\n", "NODE= 7 : 3 : 7.0\n"),   // a node the model lacks
      paused_beam("NODE= 1 : 0 0\n", ""),                      // the finding gone
      "",                                                      // the file removed
  };
  for (const std::string& changed : changes) {
    const Outcome r = run(replace_input(changed));
    EXPECT_EQ(0, r.status) << changed;
    // The note of the input's findings is the one of the bytes the run read.
    EXPECT_EQ(untouched.errors, r.errors) << changed;
    EXPECT_EQ(untouched.console, r.console) << changed;
    EXPECT_EQ(untouched.warnings, r.warnings) << changed;
    EXPECT_EQ((std::vector<std::string>{kResultsJson, kResultsMembers, kResultsNodes,
                                        kResultsStations}),
              r.results)
        << changed;
  }
}

TEST(ResultsFile, ATableThatCannotTakeItsNameLeavesNoJsonFile) {
  // A stations table that appears in the folder during the run keeps its name: the run ends
  // with a fatal error, and no corvane_res.json says that the results are complete.
  TempDir dir;
  dir.write("corvane_inp.txt", paused_beam("NODE= 1 : 0 0\n", ""));
  EditingPlatform io(dir, [](const TempDir& d) { d.write(kResultsStations, "someone's"); });
  Options o;
  o.results = true;
  EXPECT_EQ(2, run_program(io, o));
  EXPECT_EQ(0u, io.errors.rfind("corvane: fatal: cannot give its name to the results file ", 0))
      << io.errors;
  EXPECT_EQ("someone's", dir.read(kResultsStations));
  EXPECT_EQ(std::vector<std::string>{kResultsStations}, results_files(dir));
}

TEST(ResultsFile, TheJsonFileIsUtf8WhateverBytesTheInputHolds) {
  // Words after a line's values in every code page an input may hold, and a number that
  // stops the run: a strict reader (Python's json) takes the whole file, and the words the
  // messages quote are decoded from Shift-JIS where they are that, else named byte by byte.
  struct Row {
    const char* code_page;
    std::string node_line;  // the line of node 2
    std::string in_json;    // what the file says of it
    int status;
  };
  const Row rows[] = {
      {"Shift-JIS", "NODE= 2 : 4 0 \x90\xdf\x93\x5f", "read: \\\"\xe7\xaf\x80\xe7\x82\xb9\\\"", 0},
      {"Latin-1", "NODE= 2 : 4 0 Kn\xfcpfel \xe9t\xe9", "\\\\x", 0},
      {"UTF-8", "NODE= 2 : 4 0 \xe2\x88\x92 \xc3\xa9", "\xe2\x88\x92 \xc3\xa9", 0},
      {"broken UTF-8", "NODE= 2 : 4 0 \xe2\x88 \xc0\xaf \xed\xa0\x80 \xf8\x88\x80\x80\x80 \xff",
       "\\\\xFF", 0},
      {"a stop at the bytes", "NODE= 2 : 4 \x90\xdf", "\"status\":\"stopped\"", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code_page);
    ResultsRun r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\n" + row.node_line + "\n",
                            "ELE= 1 : 1 2 : 1\n", "TYP= 1 : 1.0E8 2.0E4\n",
                            "NODE= 1 : 000\nNODE= 2 : 111\n", "NODE= 2 : 2 : -1.0\n"));
    EXPECT_EQ(row.status, r.status) << r.io.errors;
    const std::string j = r.json();
    EXPECT_NE(std::string::npos, j.find(row.in_json)) << j.substr(0, 1200);
    const ExeResult py = run_executable(
        "/usr/bin/python3",
        {"-c", "import json, sys; json.load(open(sys.argv[1], encoding='utf-8'))",
         r.dir.file(kResultsJson)},
        r.dir.path());
    EXPECT_EQ(0, py.status) << py.err;
  }
}

TEST(ResultsFile, StationsAskedForAndTheFourFilesTogether) {
  // A simply supported beam with a triangular load: 21 equally spaced stations and the point
  // where V changes sign, in the JSON file and in the stations table alike.
  ResultsRun r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 6 0\n",
                          "ELE= 1 : 1 2 : 1\n", "TYP= 1 : 1.0E8 2.0E4\n",
                          "NODE= 1 : 001\nNODE= 2 : 101\n", "ELE= 1 LCL : 0 0 0 -12\n"),
               21);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ((std::vector<std::string>{"corvane_inp.txt", "corvane_out.txt", kResultsJson,
                                      kResultsMembers, kResultsNodes, kResultsStations}),
            r.files());
  const std::string j = r.json();
  std::size_t stations = 0;
  for (std::size_t p = j.find("{\"x\":"); p != std::string::npos; p = j.find("{\"x\":", p + 1)) {
    ++stations;
  }
  EXPECT_EQ(22u, stations);
  const std::string table = r.dir.read(kResultsStations);
  EXPECT_EQ(23, std::count(table.begin(), table.end(), '\n'));
  EXPECT_NE(std::string::npos, table.find("\n1,3.4641016151377"));  // L/√3
  // Node 1 (pinned) takes 12 up and has no moment reaction; node 2 (roller) only 24 up.
  const std::string nodes = r.dir.read(kResultsNodes);
  EXPECT_EQ(0u, nodes.find("node,x,y,eq_x,eq_y,eq_rz,ux,uy,rz,reaction_fx,reaction_fy,reaction_mz\n"));
  std::vector<std::vector<std::string>> rows;
  std::size_t at = nodes.find('\n') + 1;
  while (at < nodes.size()) {
    const std::size_t end = nodes.find('\n', at);
    std::vector<std::string> fields(1);
    for (std::size_t i = at; i < end; ++i) {
      if (nodes[i] == ',') fields.emplace_back();
      else fields.back() += nodes[i];
    }
    rows.push_back(fields);
    at = end + 1;
  }
  ASSERT_EQ(2u, rows.size());
  for (const auto& row : rows) ASSERT_EQ(12u, row.size());
  EXPECT_EQ((std::vector<std::string>{"1", "0", "0", "0", "0", "1", "0", "0"}),
            std::vector<std::string>(rows[0].begin(), rows[0].begin() + 8));
  EXPECT_NEAR(0.0, std::stod(rows[0][9]), 1e-12);
  EXPECT_NEAR(12.0, std::stod(rows[0][10]), 1e-12);
  EXPECT_EQ("", rows[0][11]);
  EXPECT_EQ("", rows[1][9]);
  EXPECT_NEAR(24.0, std::stod(rows[1][10]), 1e-12);
  EXPECT_EQ("", rows[1][11]);
}

// A braced grid of `bays` × `storeys`: a frame with loads along its beams, or a truss with
// nodal loads; numbered as a user writes it. The frame's last member lies between the first
// two base nodes and has next to no bending stiffness: its deflection under its load is not
// finite, while every displacement, end force and reaction is.
std::string braced_grid(bool beam, int bays, int storeys) {
  const int per_floor = bays + 1;
  std::string node, ele, dof, load;
  for (int n = 1; n <= per_floor * (storeys + 1); ++n) {
    node += "NODE= " + std::to_string(n) + " : " + std::to_string(5.0 * ((n - 1) % per_floor)) +
            " " + std::to_string(3.0 * ((n - 1) / per_floor)) + "\n";
    dof += "NODE= " + std::to_string(n) + (n <= per_floor ? " : 000\n" : beam ? " : 111\n" : " : 110\n");
    if (n > per_floor) load += "NODE= " + std::to_string(n) + " : 1 : 1.5\n";
  }
  int e = 0;
  auto member = [&](int a, int b, int type) {
    ele += "ELE= " + std::to_string(++e) + " : " + std::to_string(a) + " " + std::to_string(b) +
           " : " + std::to_string(type) + "\n";
  };
  for (int f = 1; f <= storeys; ++f) {
    for (int c = 1; c <= per_floor; ++c) member((f - 1) * per_floor + c, f * per_floor + c, 1);
    for (int c = 1; c < per_floor; ++c) {
      member(f * per_floor + c, f * per_floor + c + 1, 2);
      if (beam) load += "ELE= " + std::to_string(e) + " GBL : 0.0 -4.0 0.0 -7.0\n";
      member((f - 1) * per_floor + c, f * per_floor + c + 1, 1);
    }
  }
  if (beam) {
    member(1, 2, 3);
    load += "ELE= " + std::to_string(e) + " GBL : 0.0 -40.0 0.0 -40.0\n";
  }
  return model_file(beam ? "B2D_LIN" : "T2D_LIN", per_floor * (storeys + 1), e, 3, node, ele,
                    "TYP= 1 : 2.0E6 3.0E4\nTYP= 2 : 1.0E6 8.0E4\nTYP= 3 : 2.0E6 1.0E-307\n",
                    dof, load);
}

// The element that checks.closure names, and the first element whose closure is the largest
// in the members table.
std::pair<long, long> closure_elements(const ResultsRun& run) {
  const std::string json = run.json();
  const std::string key = "\"closure\":{\"relative\":";
  const std::size_t at = json.find("\"element\":", json.find(key));
  const long named = std::strtol(json.c_str() + at + 10, nullptr, 10);
  const std::string csv = run.dir.read(kResultsMembers);
  long largest = 0;
  double most = 0.0;
  for (std::size_t line = csv.find('\n') + 1; line < csv.size(); line = csv.find('\n', line) + 1) {
    std::size_t field = line;
    for (int k = 0; k < 21; ++k) field = csv.find(',', field) + 1;  // column 22, closure
    const double c = std::strtod(csv.c_str() + field, nullptr);
    if (c > most) {
      most = c;
      largest = std::strtol(csv.c_str() + line, nullptr, 10);
    }
  }
  return {named, largest};
}

TEST(ResultsFile, ElementsFormedSideBySideGiveTheBytesOfOnePass) {
  // Models of a few hundred to several thousand elements, formed in pieces on 1, 2, 3, … and
  // all the processors the process may use: every byte of the four files is that of one
  // processor (so no piece is lost, doubled or left with another's text when its buffer is
  // used again), the largest closure is named by its element, and a number that is not
  // finite in the last piece only marks the file. With 101 stations a piece holds 37
  // elements, with 11 some 215, so every size passes through many pieces and a ring of
  // pieces smaller than their number.
  cpu_set_t all;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof all, &all));
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: the elements are formed in one pass";
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &all)) cpus.push_back(c);
  }
  struct Size {
    int bays, storeys, stations, elements;
  };
  for (const Size& size : {Size{8, 12, 101, 300}, Size{18, 20, 11, 1100}, Size{30, 40, 11, 3640}}) {
    for (bool beam : {true, false}) {
      SCOPED_TRACE(std::string(beam ? "frame" : "truss") + " of " +
                   std::to_string(size.elements) + " elements");
      const std::string input = braced_grid(beam, size.bays, size.storeys);
      std::vector<std::string> one;  // the files formed on one processor
      for (std::size_t k = 1; k <= cpus.size(); ++k) {
        SCOPED_TRACE(std::to_string(k) + " processors");
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < k; ++i) CPU_SET(cpus[i], &some);
        ASSERT_EQ(0, sched_setaffinity(0, sizeof some, &some));
        const ResultsRun run(input, size.stations);
        ASSERT_EQ(0, sched_setaffinity(0, sizeof all, &all));
        EXPECT_EQ(0, run.status);
        if (k == 1) {
          EXPECT_NE(std::string::npos,
                    run.json().find("\"element\":" + std::to_string(size.elements + beam) + ","));
          for (const char* f : kResultFiles) one.push_back(run.dir.read(f));
          continue;
        }
        for (std::size_t f = 0; f < one.size(); ++f) {
          EXPECT_TRUE(one[f] == run.dir.read(kResultFiles[f])) << kResultFiles[f];
        }
        if (k < cpus.size()) continue;
        const auto [named, largest] = closure_elements(run);
        EXPECT_EQ(largest, named);
        if (beam) {
          EXPECT_GT(largest, 0);  // a truss's closures are exact zeros
        }
        EXPECT_EQ(beam, run.json().find("\"finite\":false") != std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace corvane::testing
