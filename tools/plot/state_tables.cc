// Reading the state tables of a run into its results.
#include "plot/state_tables.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "plot/folder.h"
#include "plot/plot_error.h"
#include "plot/value_span.h"

namespace corvane::plot {

namespace {

// Reads the CSV tables of a run and puts one further load state, or one envelope, where case 1
// stood in the results, or writes all of them as JSON for the page. Both routes go through
// read_rows, which checks the heading and keeps the wanted rows with their line numbers, and then
// value and whole, which turn fields into checked numbers. The line number travels with each row
// so that a refusal can name it. Nodes and elements are matched by number to those of the results
// file, and a number it lacks is refused. Ranges are gathered in Span objects while rows are read
// and checked once the rows are done.
constexpr const char* kStateNodes = "corvane_res_state_nodes.csv";
constexpr const char* kStateMembers = "corvane_res_state_members.csv";
constexpr const char* kStateStations = "corvane_res_state_stations.csv";
constexpr const char* kEnvelopeStations = "corvane_res_envelope_stations.csv";

// The fields of one CSV line (the tables hold numbers and plain words: no quotes).
std::vector<std::string> fields(const std::string& text, std::size_t begin, std::size_t end) {
  // Starts with one empty field, so even an empty line yields a field and f[0] can be read without
  // a test. Each comma opens the next field: "case,2,,5" gives "case", "2", "" and "5", the empty
  // one being kept because position decides the column.
  std::vector<std::string> f(1);
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] == ',') f.emplace_back();
    else f.back() += text[i];
  }
  return f;
}

// A table's rows of `state` (its first two fields are kind and number), each with its line.
struct Table {
  // Heading text to field position; its size is also the number of fields a row must have.
  std::map<std::string, std::size_t> column;
  std::vector<std::pair<int, std::vector<std::string>>> rows;
};

// The rows of `table` whose first field (`key`) is `first` and second `second` ("" for any).
Table read_rows(const std::string& text, const char* name, const char* key, const std::string& first,
                const std::string& second) {
  Table t;
  std::size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    // A last line without a newline ends at the end of the text. One with a newline leaves `at`
    // equal to the size, so no empty extra row appears: in "kind,number\ncase,2\n" (19 characters)
    // `at` goes 0, 12, 19 and the loop stops.
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    ++line;
    std::vector<std::string> f = fields(text, at, end);
    at = end + 1;
    if (line == 1) {
      // The heading sets the positions, so the columns after the leading keys may stand in any
      // order; value finds them by name.
      for (std::size_t k = 0; k < f.size(); ++k) t.column[f[k]] = k;
      if (f.empty() || f[0] != key) {
        throw PlotError{std::string(name) + ", line 1: not the table it should be", 1};
      }
      continue;
    }
    // Tested before the row is selected, so a short or long row of another state also refuses the
    // table. It also ensures that a position taken from `column` lies inside each row kept.
    if (f.size() != t.column.size()) {
      throw PlotError{std::string(name) + ", line " + std::to_string(line) + ": " +
                          std::to_string(f.size()) + " fields where the heading has " +
                          std::to_string(t.column.size()),
                      line};
    }
    // The keys are compared as text, not as numbers: state 2 matches "2" but neither "02" nor
    // "2.0". The line number is stored with the fields, which are moved since f is not used again.
    if (f[0] == first && (second.empty() || f[1] == second)) t.rows.emplace_back(line, std::move(f));
  }
  return t;
}

// Reads a table that must be there and must hold the state, so a caller gets at least one row or a
// PlotError. `needed_for` only picks the message for a missing file: true for the stations, which
// need a separate option of the run, false for the members and nodes.
Table read_table(Platform& io, const char* name, const StateChoice& state, bool needed_for) {
  std::string text;
  if (read_whole(io, name, text) == Read::missing) {
    throw PlotError{std::string(name) + " is not in the folder: " +
                    (needed_for ? "run corvane --all-states there to write the stations of every "
                                  "load state"
                                : "the run has no further load cases or combinations")};
  }
  Table t = read_rows(text, name, "kind", state.kind, std::to_string(state.number));
  if (t.rows.empty()) {
    throw PlotError{state.name() + " is not in the results of this run (" + name +
                    " holds its cases and linear combinations, corvane_res_envelope_stations.csv "
                    "its envelopes)"};
  }
  return t;
}

// Field `key` of a row as a number; NaN for an empty field, a malformed one refused.
double value(const Table& t, const std::pair<int, std::vector<std::string>>& row,
             const char* key, const char* name) {
  const auto c = t.column.find(key);
  if (c == t.column.end()) throw PlotError{std::string(name) + ": no column " + key};
  const std::string& s = row.second[c->second];
  // An empty field is the one way to get NaN from here, since a written "nan" fails the finite
  // test below. Callers can therefore read NaN as "no value given".
  if (s.empty()) return std::nan("");
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The number must use up the whole field, so "12kN" is refused, and it must be finite, so "inf"
  // and "1e999", which overflows, are refused too.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) {
    throw PlotError{std::string(name) + ", line " + std::to_string(row.first) + ": " + key +
                        " is not a number",
                    row.first};
  }
  return v;
}

// Field `key` as a whole number from 1 to `last`. The number is read as a double first, so "3" and
// "3.0" both give 3.
int whole(const Table& t, const std::pair<int, std::vector<std::string>>& row, const char* key,
          const char* name, int last) {
  const double v = value(t, row, key, name);
  // Written as a negated range so that NaN, for which each comparison is false, is refused as
  // well. With last = 12, the fields "0", "13", "2.5" and an empty one all fail. The range test
  // also keeps the cast below within int.
  if (!(v >= 1.0 && v <= last) || v != std::floor(v)) {
    throw PlotError{std::string(name) + ", line " + std::to_string(row.first) + ": " + key +
                        " is not one of the run's (1 ... " + std::to_string(last) + ")",
                    row.first};
  }
  return static_cast<int>(v);
}

// The entry of `map` for `key`, which row `row` of table `name` names; refused when the
// results file has none (a stopped run, or tables of another run).
template <class T>
T& entry(std::map<int, T*>& map, int key, int line, const char* name, const char* what) {
  const auto it = map.find(key);
  if (it == map.end()) {
    throw PlotError{std::string(name) + ", line " + std::to_string(line) + ": " + what + " " +
                        std::to_string(key) + " is not in " + kResultsFile,
                    line};
  }
  // The reference leads into the caller's own list, so it holds only while that list is neither
  // resized nor reassigned.
  return *it->second;
}

// `key` when `map` has it; refused at the row's line otherwise.
int entry_index(const std::map<int, std::size_t>& map, int key, int line, const char* name,
                const char* what) {
  // Called just before map.at(key), so that an unknown number ends in a PlotError with its line
  // and not in std::out_of_range.
  if (map.count(key) == 0) {
    throw PlotError{std::string(name) + ", line " + std::to_string(line) + ": " + what + " " +
                        std::to_string(key) + " is not in " + kResultsFile,
                    line};
  }
  return key;
}

/// The range of one kind of number in a table's rows, refused at the later of its two ends'
/// lines when its extent overflows: no scale draws it, as in the results file.
struct Span : ValueSpan<int> {
  // To be called after the last add: the range is complete only then.
  void check(const char* name) const {
    if (finite()) return;
    throw PlotError{std::string(name) + ", line " + std::to_string(place()) + ": " + why(),
                    place()};
  }
};

/// A station's x within its member (round-off of x = L·i/(n − 1) let by), refused at its line.
void on_member(double x, const ElementResult& e, int line, const char* name) {
  // The slack is a billionth of the length at both ends. On a member of length 3 it is 3e-9, so x
  // = 3.000000002 passes and x = 3.00000001 is refused.
  if (x >= -1e-9 * e.length && x <= e.length + 1e-9 * e.length) return;
  // The shortest form of a double that reads back the same takes at most 24 characters, so 32 hold
  // it; to_chars writes no terminating zero, hence the string built from two pointers.
  char c[32];
  const std::string shown(c, std::to_chars(c, c + sizeof c, x).ptr);
  throw PlotError{std::string(name) + ", line " + std::to_string(line) + ": x = " + shown +
                      " is no place along element " + std::to_string(e.element) +
                      " (0 to its length)",
                  line};
}

}  // namespace

// Works in three passes, stations, member ends and nodes, each matching rows to the results by
// number and checking its ranges at the end. The loads go last, and the state's name is set once
// all checks have passed.
void take_state(Platform& io, const StateChoice& state, Results& res) {
  // All three tables are read before `res` is touched, so a missing file or an unknown state
  // throws with `res` still as it was.
  const Table stations = read_table(io, kStateStations, state, true);
  const Table members = read_table(io, kStateMembers, state, false);
  const Table nodes = read_table(io, kStateNodes, state, false);

  std::map<int, ElementResult*> element;
  for (ElementResult& e : res.element_list) element[e.element] = &e;
  // Cleared for all elements before any row is read: the order test below compares with the last
  // station of the element, which must be one of this state. An element without rows ends with no
  // stations and not with those of case 1.
  for (ElementResult& e : res.element_list) e.stations.clear();
  // One range for each kind over all elements together.
  Span N{"the axial forces"}, V{"the shear forces"}, M{"the moments"}, w{"the deflections"};
  for (const auto& row : stations.rows) {
    ElementResult& e = entry(element, whole(stations, row, "element", kStateStations, res.elements),
                             row.first, kStateStations, "element");
    Station s;
    s.x = value(stations, row, "x", kStateStations);
    s.N = value(stations, row, "N", kStateStations);
    s.V = value(stations, row, "V", kStateStations);
    s.M = value(stations, row, "M", kStateStations);
    s.deflection = value(stations, row, "deflection", kStateStations);
    // One test for five values: NaN passes through a sum. The values are otherwise finite, so a
    // sum that overflows becomes infinite and stays so, and is not mistaken for a missing value.
    if (std::isnan(s.x + s.N + s.V + s.M + s.deflection)) {
      throw PlotError{std::string(kStateStations) + ", line " + std::to_string(row.first) +
                          ": a station without one of its values",
                      row.first};
    }
    // Equal x is let by, so two stations may share a place: 0, 1.5, 1.5, 3 passes and 0, 1.5, 1.4
    // is refused. Rows of different elements may be mixed, since each is compared with its own
    // element only.
    if (!e.stations.empty() && !(s.x >= e.stations.back().x)) {
      throw PlotError{std::string(kStateStations) + ", line " + std::to_string(row.first) +
                          ": the stations of element " + std::to_string(e.element) +
                          " are not in increasing x",
                      row.first};
    }
    on_member(s.x, e, row.first, kStateStations);
    N.add(s.N, row.first);
    V.add(s.V, row.first);
    M.add(s.M, row.first);
    w.add(s.deflection, row.first);
    e.stations.push_back(s);
  }
  for (const Span* span : {&N, &V, &M, &w}) span->check(kStateStations);
  static const char* const ends[] = {"global_fx_a", "global_fy_a", "global_mz_a",
                                     "global_fx_b", "global_fy_b", "global_mz_b"};
  Span forces{"the end forces"};
  for (const auto& row : members.rows) {
    ElementResult& e = entry(element, whole(members, row, "element", kStateMembers, res.elements),
                             row.first, kStateMembers, "element");
    // The values are packed without gaps: a row with both moments empty gives four numbers, fx and
    // fy of end a, then fx and fy of end b, where a full row gives six. A reader has to go by the
    // size before it takes a position.
    std::vector<double> g;
    for (const char* k : ends) {
      const double v = value(members, row, k, kStateMembers);
      if (!std::isnan(v)) g.push_back(v);  // a truss has no moments
      if (!std::isnan(v)) forces.add(v, row.first);
    }
    e.end_forces_global = g;
    e.has_extremes = false;  // the state's extremes are those of its stations
  }
  forces.check(kStateMembers);
  std::map<int, NodeResult*> node;
  for (NodeResult& n : res.node_list) node[n.node] = &n;
  Span u{"the displacements"}, rz{"the rotations"}, reacts{"the reactions"};
  static const char* const slots[] = {"ux", "uy", "rz"};
  static const char* const reactions[] = {"reaction_fx", "reaction_fy", "reaction_mz"};
  for (const auto& row : nodes.rows) {
    NodeResult& n = entry(node, whole(nodes, row, "node", kStateNodes, res.nodes), row.first,
                          kStateNodes, "node");
    // k picks the column from slots and reactions and the place in the node's arrays, so these
    // lists must keep the same order: x, y, rotation.
    for (int k = 0; k < kSlots; ++k) {
      const double d = value(nodes, row, slots[k], kStateNodes);
      const double r = value(nodes, row, reactions[k], kStateNodes);
      // An empty field becomes an empty optional and not 0, which keeps "no value" apart from a
      // displacement or reaction that is zero.
      n.displacement[static_cast<std::size_t>(k)] = std::isnan(d) ? std::optional<double>() : d;
      n.reaction[static_cast<std::size_t>(k)] = std::isnan(r) ? std::optional<double>() : r;
      // Rotations have a range of their own, since they are angles and the first two slots are
      // lengths.
      if (!std::isnan(d)) (k < 2 ? u : rz).add(d, row.first);
      if (!std::isnan(r)) reacts.add(r, row.first);
    }
  }
  for (const Span* span : {&u, &rz, &reacts}) span->check(kStateNodes);
  // The loads of the file are case 1's.
  for (ElementResult& e : res.element_list) e.load = ElementLoad{};
  res.nodal_loads.clear();
  res.loads_on_restrained_slots.clear();
  res.structure.member_loads.clear();
  res.structure.self_weight = false;
  res.state = state.name();
}

namespace {

// A JSON number, or null for NaN.
void json_value(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "null";
    return;
  }
  char buf[32];
  // Seventeen significant digits bring back the same double when read. The longest such text, with
  // sign, point and a three-digit exponent, is 24 characters, so the buffer is large enough.
  const int n = std::snprintf(buf, sizeof buf, "%.17g", v);
  out.append(buf, static_cast<std::size_t>(n));
}

// `"key":[…]` of n values.
template <class Get>
void json_array(std::string& out, const char* key, std::size_t n, Get get) {
  // The comma comes first, so an array can only follow something already written in the object;
  // the callers write the name before it. For key "ux" and the values 1 and NaN the text is
  // ,"ux":[1,null].
  out += ",\"";
  out += key;
  out += "\":[";
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ',';
    json_value(out, get(i));
  }
  out += ']';
}

}  // namespace

// Builds the states first and the envelopes after them, each as one object of flat arrays. An
// array has a fixed block for each node or element, in the order of the lists in `res`, so the
// page can find a value by position alone; whatever no row fills goes out as null.
std::string page_states(Platform& io, const Results& res) {
  std::string nodes_text, members_text, env_nodes_text, env_members_text;
  if (read_whole(io, kStateNodes, nodes_text) == Read::missing ||
      read_whole(io, kStateMembers, members_text) == Read::missing) {
    return "";
  }
  // The outcome of these reads is not looked at: a run need not have envelopes, and an empty text
  // of the members skips their part below.
  read_whole(io, "corvane_res_envelope_nodes.csv", env_nodes_text);
  read_whole(io, "corvane_res_envelope_members.csv", env_members_text);
  // From the number of a node or element to its index in the list of `res`, which is also the
  // index of its block in the arrays below.
  std::map<int, std::size_t> node_at, element_at;
  for (std::size_t i = 0; i < res.node_list.size(); ++i) node_at[res.node_list[i].node] = i;
  for (std::size_t i = 0; i < res.element_list.size(); ++i) element_at[res.element_list[i].element] = i;
  const std::size_t nn = res.node_list.size(), ne = res.element_list.size();
  std::string out = "[";
  bool first = true;

  // The states in the order of the node table, case 1 left out (the page's own data).
  std::vector<StateChoice> states;
  // Two passes over the same table put all cases before all combinations.
  for (const char* kind : {"case", "combination"}) {
    const Table t = read_rows(nodes_text, kStateNodes, "kind", kind, "");
    for (const auto& row : t.rows) {
      // The number of states is not known here, so the limit only keeps the number well within an
      // int.
      const int number = whole(t, row, "number", kStateNodes, 1 << 30);
      // A state has a row for each of its nodes but is listed once. Only the last state taken is
      // compared, so this relies on the rows of one state standing together.
      if ((kind == std::string("case") && number == 1) ||
          (!states.empty() && states.back().kind == kind && states.back().number == number)) {
        continue;
      }
      states.push_back({kind, number});
    }
  }
  static const char* const slots[] = {"ux", "uy", "rz", "reaction_fx", "reaction_fy", "reaction_mz"};
  static const char* const keys[] = {"ux", "uy", "rz", "fx", "fy", "mz"};
  static const char* const ends[] = {"global_fx_a", "global_fy_a", "global_mz_a",
                                     "global_fx_b", "global_fy_b", "global_mz_b"};
  static const char* const extremes[] = {"N", "V", "M", "deflection"};
  for (const StateChoice& st : states) {
    const Table tn = read_rows(nodes_text, kStateNodes, "kind", st.kind, std::to_string(st.number));
    const Table tm = read_rows(members_text, kStateMembers, "kind", st.kind, std::to_string(st.number));
    // Node i has 6 places from i * 6, in the order of slots; element i has 6 in f, three for each
    // end, and 16 in ext, four for each quantity: largest, its place, smallest, its place. For
    // element index 2 and the moment (q = 2) the smallest value is at 2 * 16 + 4 * 2 + 2 = 42.
    // Starting from NaN turns what no row fills into null.
    std::vector<double> node_values(nn * 6, std::nan("")), f(ne * 6, std::nan("")), ext(ne * 16, std::nan(""));
    // Each state's numbers are checked as the results file's are: every kind to one scale.
    Span u{"the displacements"}, rz{"the rotations"}, reacts{"the reactions"};
    for (const auto& row : tn.rows) {
      const std::size_t i = node_at.at(entry_index(node_at, whole(tn, row, "node", kStateNodes, res.nodes), row.first, kStateNodes, "node"));
      for (int k = 0; k < 6; ++k) {
        const double v = value(tn, row, slots[k], kStateNodes);
        node_values[i * 6 + static_cast<std::size_t>(k)] = v;
        if (!std::isnan(v)) (k < 2 ? u : k == 2 ? rz : reacts).add(v, row.first);
      }
    }
    for (const Span* span : {&u, &rz, &reacts}) span->check(kStateNodes);
    Span forces{"the end forces"}, spans[4] = {{"the axial forces"}, {"the shear forces"},
                                                {"the moments"}, {"the deflections"}};
    for (const auto& row : tm.rows) {
      const std::size_t i = element_at.at(entry_index(element_at, whole(tm, row, "element", kStateMembers, res.elements), row.first, kStateMembers, "element"));
      const ElementResult& e = res.element_list[i];
      double g[6];
      for (int k = 0; k < 6; ++k) {
        g[k] = value(tm, row, ends[k], kStateMembers);
        if (!std::isnan(g[k])) forces.add(g[k], row.first);
      }
      // In member axes, as the page's table gives them.
      for (int end = 0; end < 2; ++end) {
        // Turns the global force into the member's axes; the moment is the same in both. For an
        // upright member (cos 0, sin 1) with fx = 5 and fy = -20 the force along it is -20 and the
        // one across it -5. An empty moment stays NaN.
        const double fx = g[3 * end], fy = g[3 * end + 1];
        f[i * 6 + 3 * static_cast<std::size_t>(end)] = e.cos * fx + e.sin * fy;
        f[i * 6 + 3 * static_cast<std::size_t>(end) + 1] = -e.sin * fx + e.cos * fy;
        f[i * 6 + 3 * static_cast<std::size_t>(end) + 2] = g[3 * end + 2];
      }
      for (int q = 0; q < 4; ++q) {
        ext[i * 16 + 4 * static_cast<std::size_t>(q)] = value(tm, row, (std::string(extremes[q]) + "_max").c_str(), kStateMembers);
        const double lo = value(tm, row, (std::string(extremes[q]) + "_min").c_str(), kStateMembers);
        // A quantity constant along the member is given once, as its largest value.
        ext[i * 16 + 4 * static_cast<std::size_t>(q) + 2] = std::isnan(lo) ? ext[i * 16 + 4 * static_cast<std::size_t>(q)] : lo;
        // Steps over offsets 1 and 3: the places of the extremes are not filled for a state and go
        // out as null.
        for (int m = 0; m < 3; m += 2) {
          const double v = ext[i * 16 + 4 * static_cast<std::size_t>(q) + static_cast<std::size_t>(m)];
          if (!std::isnan(v)) spans[q].add(v, row.first);
        }
      }
    }
    forces.check(kStateMembers);
    for (const Span& span : spans) span.check(kStateMembers);
    // `first` is shared with the envelopes below, so the separator is right whichever part writes
    // the first object.
    out += first ? "{\"name\":\"" : ",\n{\"name\":\"";
    first = false;
    out += st.name() + "\"";
    for (int k = 0; k < 6; ++k) {
      // The values lie node by node; the lambda picks every sixth one, which gives one array for
      // each quantity.
      json_array(out, keys[k], nn, [&](std::size_t i) { return node_values[i * 6 + static_cast<std::size_t>(k)]; });
    }
    json_array(out, "f", ne * 6, [&](std::size_t i) { return f[i]; });
    json_array(out, "ext", ne * 16, [&](std::size_t i) { return ext[i]; });
    out += '}';
  }

  // The envelopes: the bounds of the extremes with where they lie and the governing
  // combination, and the bounds of the displacements and reactions (largest; the smallest
  // with them as the "by" arrays say).
  if (!env_members_text.empty()) {
    std::vector<int> numbers;
    {
      // Collects the envelope numbers from the start of each line after the heading. atoi stops at
      // the comma, so "3,7,..." gives 3, and neighbouring lines with the same number count once.
      // The test on at + 1 ends the loop at a final newline.
      std::size_t at = env_members_text.find('\n');
      while (at != std::string::npos && at + 1 < env_members_text.size()) {
        const int n = std::atoi(env_members_text.c_str() + at + 1);
        if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
        at = env_members_text.find('\n', at + 1);
      }
    }
    for (int number : numbers) {
      const std::string key = std::to_string(number);
      // This table has a single key, the envelope's number in its first field, so the second is
      // left open.
      const Table tm = read_rows(env_members_text, "corvane_res_envelope_members.csv", "envelope", key, "");
      // `ext` is laid out as for the states, here with the places filled. `by` has 8 places for
      // each element, two for each quantity: what governs the largest, then the smallest. For
      // element index 1 and the shear force (q = 1) the latter is at 8 + 2 + 1 = 11.
      std::vector<double> ext(ne * 16, std::nan("")), by(ne * 8, std::nan(""));
      Span spans[4] = {{"the axial forces"}, {"the shear forces"}, {"the moments"},
                       {"the deflections"}};
      Span at{"the places along the members"};
      for (const auto& row : tm.rows) {
        const std::size_t i = element_at.at(entry_index(element_at, whole(tm, row, "element", "corvane_res_envelope_members.csv", res.elements), row.first, "corvane_res_envelope_members.csv", "element"));
        for (int q = 0; q < 4; ++q) {
          const std::string x = extremes[q];
          const std::size_t o = i * 16 + 4 * static_cast<std::size_t>(q);
          ext[o] = value(tm, row, (x + "_max").c_str(), "corvane_res_envelope_members.csv");
          ext[o + 1] = value(tm, row, (x + "_max_at").c_str(), "corvane_res_envelope_members.csv");
          ext[o + 2] = value(tm, row, (x + "_min").c_str(), "corvane_res_envelope_members.csv");
          ext[o + 3] = value(tm, row, (x + "_min_at").c_str(), "corvane_res_envelope_members.csv");
          by[i * 8 + 2 * static_cast<std::size_t>(q)] = value(tm, row, (x + "_max_by").c_str(), "corvane_res_envelope_members.csv");
          by[i * 8 + 2 * static_cast<std::size_t>(q) + 1] = value(tm, row, (x + "_min_by").c_str(), "corvane_res_envelope_members.csv");
          for (std::size_t m = 0; m < 4; ++m) {
            // Even offsets are values and go to the range of their quantity; odd ones are lengths
            // along the member and share one range.
            if (!std::isnan(ext[o + m])) (m % 2 == 0 ? spans[q] : at).add(ext[o + m], row.first);
          }
        }
      }
      for (const Span& span : spans) span.check("corvane_res_envelope_members.csv");
      at.check("corvane_res_envelope_members.csv");
      out += first ? "{\"name\":\"" : ",\n{\"name\":\"";
      first = false;
      // The flag tells an envelope from a state, as its object has `ext` and `by` but no node
      // arrays and no end forces.
      out += "envelope " + key + "\",\"envelope\":true";
      json_array(out, "ext", ne * 16, [&](std::size_t i) { return ext[i]; });
      json_array(out, "by", ne * 8, [&](std::size_t i) { return by[i]; });
      out += '}';
    }
  }
  out += ']';
  return out;
}

bool is_envelope(Platform& io, int number) {
  std::string text;
  // A missing table just means that there is no envelope; a malformed one still throws from
  // read_rows.
  if (read_whole(io, kEnvelopeStations, text) == Read::missing) return false;
  return !read_rows(text, kEnvelopeStations, "envelope", std::to_string(number), "").rows.empty();
}

void take_envelope(Platform& io, int number, Diagram d, const Results& res, Results& upper,
                   Results& lower) {
  std::string text;
  if (read_whole(io, kEnvelopeStations, text) == Read::missing) {
    throw PlotError{std::string(kEnvelopeStations) + " is not in the folder"};
  }
  const Table t = read_rows(text, kEnvelopeStations, "envelope", std::to_string(number), "");
  text = std::string();
  // The letter is the front part of the column names: for "M" they are M_max, M_min, M_max_by and
  // M_min_by.
  const std::string q = diagram_letter(d);
  upper = res;
  upper.state = "envelope " + std::to_string(number);
  // Whatever belongs to case 1 is stripped from one copy, which is then copied again, so both
  // outlines start out the same and keep only the structure.
  for (ElementResult& e : upper.element_list) {
    e.stations.clear();
    e.governing.clear();
    e.has_extremes = false;
    e.load = ElementLoad{};
  }
  for (NodeResult& n : upper.node_list) {
    n.displacement = {};
    n.reaction = {};
  }
  upper.nodal_loads.clear();
  upper.loads_on_restrained_slots.clear();
  upper.structure.member_loads.clear();
  upper.structure.self_weight = false;
  lower = upper;
  // Made after the copy above, because the pointers lead into the two lists and each outline needs
  // its own.
  std::map<int, ElementResult*> up, low;
  for (ElementResult& e : upper.element_list) up[e.element] = &e;
  for (ElementResult& e : lower.element_list) low[e.element] = &e;
  const std::string max = q + "_max", min = q + "_min", max_by = q + "_max_by", min_by = q + "_min_by";
  Span bounds{d == Diagram::N ? "the axial forces" : d == Diagram::V ? "the shear forces" : "the moments"};
  for (const auto& row : t.rows) {
    const int element = whole(t, row, "element", kEnvelopeStations, res.elements);
    ElementResult& a = entry(up, element, row.first, kEnvelopeStations, "element");
    ElementResult& b = entry(low, element, row.first, kEnvelopeStations, "element");
    Station s;
    s.x = value(t, row, "x", kEnvelopeStations);
    // Copied once x is set, so both outlines have their stations at the same places; the largest
    // value then goes into s and the smallest into r.
    Station r = s;
    const double hi = value(t, row, max.c_str(), kEnvelopeStations);
    const double lo = value(t, row, min.c_str(), kEnvelopeStations);
    if (std::isnan(s.x + hi + lo)) {
      throw PlotError{std::string(kEnvelopeStations) + ", line " + std::to_string(row.first) +
                          ": a station without one of its values",
                      row.first};
    }
    // Testing the upper outline is enough, since each row adds one station to both.
    if (!a.stations.empty() && !(s.x >= a.stations.back().x)) {
      throw PlotError{std::string(kEnvelopeStations) + ", line " + std::to_string(row.first) +
                          ": the stations of element " + std::to_string(element) +
                          " are not in increasing x",
                      row.first};
    }
    on_member(s.x, a, row.first, kEnvelopeStations);
    // Both bounds go into one range, since the two outlines belong to one diagram.
    bounds.add(hi, row.first);
    bounds.add(lo, row.first);
    (d == Diagram::N ? s.N : d == Diagram::V ? s.V : s.M) = hi;
    (d == Diagram::N ? r.N : d == Diagram::V ? r.V : r.M) = lo;
    a.stations.push_back(s);
    b.stations.push_back(r);
    // One entry for each station, so governing[i] belongs to stations[i]. An empty field is
    // refused here, as whole does not accept NaN.
    a.governing.push_back(whole(t, row, max_by.c_str(), kEnvelopeStations, 1 << 30));
    b.governing.push_back(whole(t, row, min_by.c_str(), kEnvelopeStations, 1 << 30));
  }
  bounds.check(kEnvelopeStations);
}

}  // namespace corvane::plot
