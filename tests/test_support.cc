// Helpers shared by the in-process tests.
#include "test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvane::testing {

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so it needs this writable string; path_ then takes the
  // name it filled in.
  std::string tmpl = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
  char* p = mkdtemp(tmpl.data());
  // Throwing here means the destructor does not run, so it never sees a path_ that names no
  // folder.
  if (p == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give back write rights that a test may have taken away, so everything can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // The error_code overload reports through ec instead of throwing, which matters in a destructor;
  // a failed removal goes unnoticed.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  write_file(file(name), bytes);
}

std::string TempDir::read(std::string_view name) const { return read_file(file(name)); }

bool TempDir::exists(std::string_view name) const {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling symbolic link still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(file(name), ec));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // ADD_FAILURE marks the test as failed but does not leave it: the caller carries on with an
    // empty string.
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open ignores the write and stays failed, so this one check covers
  // opening as well.
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string crlf(std::string_view text) {
  std::string r;
  r.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Expects bare "\n" ends: "a\nb\n" grows from 4 to 6 characters, while an existing CR LF would
    // end up with two CRs.
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// Members are built in the order they are declared: the folder first, since io takes its path,
// then the session on io. Destruction runs backwards, so the folder goes last.
Sandbox::Sandbox(std::deque<std::string> keyboard)
    : io(dir.path(), std::move(keyboard)), s(io) {}

std::string Sandbox::run(const std::function<void(Session&)>& stage) {
  try {
    stage(s);
  } catch (const Stop& st) {
    // Written only on a stop; after any other outcome it still holds the line of an earlier one.
    stop_line = st.line();
    return "stop";
  } catch (const Fatal& f) {
    return "fatal: " + f.text;
  } catch (const std::bad_alloc&) {
    return "fatal: " + Fatal::memory().text;  // as run_program reports it
  }
  return "";
}

// Fields are matched to header names by position, and a column enters the map with its first
// value, so a table without data rows gives an empty map. Prefixes should not overlap: a column
// matching two gets each value twice.
std::map<std::string, std::vector<double>> csv_columns(const std::string& csv,
                                                       const std::vector<std::string>& prefixes) {
  std::map<std::string, std::vector<double>> out;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::stringstream head(line);
  for (std::string n; std::getline(head, n, ',');) names.push_back(n);
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string f;
    for (std::size_t c = 0; c < names.size() && std::getline(row, f, ','); ++c) {
      for (const std::string& p : prefixes) {
        if (names[c].rfind(p, 0) == 0) out[names[c]].push_back(f.empty() ? NAN : std::stod(f));
      }
    }
  }
  return out;
}

double worst_difference(const std::map<std::string, std::vector<double>>& a,
                        const std::map<std::string, std::vector<double>>& b,
                        const std::vector<std::vector<std::string>>& groups, std::string& where) {
  double worst = 0.0;
  for (const std::vector<std::string>& group : groups) {
    // The scale comes from table a alone. If the largest magnitude of a group there is 4, a
    // difference of 0.01 in one of its columns counts as 0.0025.
    double scale = 0.0;
    for (const std::string& name : group) {
      // A column missing from both tables is skipped; one present in a single table makes the
      // result infinite. This also ensures that b.at(name) below finds its column.
      if (a.count(name) != b.count(name)) return INFINITY;
      if (a.count(name) == 0) continue;
      for (double v : a.at(name)) {
        if (!std::isnan(v)) scale = std::max(scale, std::fabs(v));
      }
    }
    for (const std::string& name : group) {
      if (a.count(name) == 0) continue;
      const std::vector<double>& va = a.at(name);
      const std::vector<double>& vb = b.at(name);
      if (va.size() != vb.size()) return INFINITY;
      for (std::size_t i = 0; i < va.size(); ++i) {
        if (std::isnan(va[i]) != std::isnan(vb[i])) return INFINITY;
        if (std::isnan(va[i]) || scale == 0.0) continue;
        const double d = std::fabs(va[i] - vb[i]) / scale;
        if (d > worst) {
          // Rows count from 1 without the header. `where` is left untouched if no difference above
          // zero turns up.
          worst = d;
          where = name + " row " + std::to_string(i + 1);
        }
      }
    }
  }
  return worst;
}

const std::vector<std::vector<std::string>>& displacement_groups() {
  static const std::vector<std::vector<std::string>> groups = {{"ux", "uy"}, {"rz"}};
  return groups;
}

const std::vector<std::vector<std::string>>& end_force_groups() {
  // Global and local components share a scale, so a small force is measured against the largest
  // one in either set of axes.
  static const std::vector<std::vector<std::string>> groups = {
      {"global_fx_a", "global_fy_a", "global_fx_b", "global_fy_b", "local_x_a", "local_y_a",
       "local_x_b", "local_y_b"},
      {"global_mz_a", "global_mz_b", "local_mz_a", "local_mz_b"}};
  return groups;
}

}  // namespace corvane::testing
