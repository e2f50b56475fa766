// Helpers shared by the in-process tests: a session on an in-memory console and keyboard
// with a fresh temporary folder, and small file utilities.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "io/platform.h"
#include "io/session.h"

namespace corvane::testing {

/// A fresh temporary folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::string path_;
};

/// Reads a whole file; fails the test when it cannot be read.
std::string read_file(const std::string& path);
/// Writes a whole file.
void write_file(const std::string& path, std::string_view bytes);

/// The columns of a results table (CSV) whose names start with one of `prefixes`, by name;
/// an empty field (no value) reads as NaN.
std::map<std::string, std::vector<double>> csv_columns(const std::string& csv,
                                                       const std::vector<std::string>& prefixes);
/// The largest difference of the columns of two tables, each relative to the largest
/// magnitude in the columns of its group (the translations, the rotations; the forces, the
/// moments): how far displacements or forces of one kind agree. Infinite when the tables do
/// not have the same rows or the same empty fields; `where` names the worst entry.
double worst_difference(const std::map<std::string, std::vector<double>>& a,
                        const std::map<std::string, std::vector<double>>& b,
                        const std::vector<std::vector<std::string>>& groups, std::string& where);
/// The groups of worst_difference for the results tables corvane_res_nodes.csv and
/// corvane_res_members.csv: displacements and end forces.
const std::vector<std::vector<std::string>>& displacement_groups();
const std::vector<std::vector<std::string>>& end_force_groups();

/// Turns every "\n" into CR LF, so that expected records can be written one a line.
std::string crlf(std::string_view text);

/// A session on a MemoryPlatform whose folder is a fresh temporary folder.
struct Sandbox {
  explicit Sandbox(std::deque<std::string> keyboard = {});
  TempDir dir;
  MemoryPlatform io;
  Session s;

  /// Writes the input file corvane_inp.txt (lines joined as given).
  void input(std::string_view text) { dir.write("corvane_inp.txt", text); }
  /// Runs `stage`; returns "stop" when it stopped the run, "fatal: <text>" after a fatal
  /// error (a refused table included), and "" when it returned normally.
  std::string run(const std::function<void(Session&)>& stage);
  /// The line on standard error of the last stop run() met ("corvane: stopped: ...").
  std::string stop_line;
  /// The report written so far, with the whole blocks it holds back written out first (as
  /// every line on the error stream, every pause and the end of the run write them out).
  std::string report() {
    s.out.write_out_held();
    return dir.read("corvane_out.txt");
  }
};

}  // namespace corvane::testing
