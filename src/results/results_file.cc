// The results files: the JSON file and the three CSV tables, written side by side in one
// pass over the nodes and one over the elements.
#include "results/results_file.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "elements/member_axes.h"
#include "input/lint.h"
#include "io/file_digest.h"
#include "io/files.h"
#include "io/process.h"
#include "results/internal_forces.h"
#include "results/numbers.h"
#include "results/output_file.h"
#include "results/reactions.h"
#include "results/state_results.h"

namespace corvane {

const std::vector<const char*>& results_file_names() {
  static const std::vector<const char*> names = {
      kResultsJson,          kResultsNodes,         kResultsMembers,
      kResultsStations,      kResultsStateNodes,    kResultsStateMembers,
      kResultsStateStations, kResultsEnvelopeNodes, kResultsEnvelopeMembers,
      kResultsEnvelopeStations};
  return names;
}

std::string existing_results_file(const Platform& io) {
  for (const char* name : results_file_names()) {
    const std::string p = first_existing(io, {name});
    if (!p.empty()) return p;
  }
  return "";
}

namespace {

// The report, CG files and table of the run, each with what it holds when this run created
// it (null when it did not: a file of that name in the folder is another run's).
void write_run_files(std::string& t, const Session& s) {
  t += ",\n  \"run_files\":{";
  const char* const names[] = {kReportFile.file, kInitialCgFile.file, kDeformedCgFile.file,
                               kTableFile.file};
  bool first = true;
  for (const char* name : names) {
    t += first ? "\"" : ",\"";
    first = false;
    t += name;
    t += "\":";
    const bool created = std::find(s.created_files.begin(), s.created_files.end(), name) !=
                         s.created_files.end();
    const std::optional<FileDigest> d =
        created ? digest_file(s.io.path(name)) : std::optional<FileDigest>();
    if (!d) {
      t += "null";
      continue;
    }
    t += "{\"bytes\":";
    append_int(t, static_cast<long long>(d->bytes));
    t += ",\"fnv1a64\":\"" + d->hex() + "\"}";
  }
  t += '}';
}

// The texts of the JSON file and of the members and stations tables as they are formed (the
// nodes table is formed in its file's text); `finite` goes false at the first number that is
// not (it is written as null, or as an empty CSV field).
struct Texts {
  std::string& json;
  std::string& members;
  std::string& stations;
  bool finite = true;

  // A JSON number.
  void num(double v) {
    if (!std::isfinite(v)) finite = false;
    append_json_number(json, v);
  }
  // A JSON key and a number.
  void key_num(const char* key, double v) {
    json += '"';
    json += key;
    json += "\":";
    num(v);
  }
  // Keys and numbers: "k": v, "k": v, …
  void key_nums(std::initializer_list<std::pair<const char*, double>> pairs) {
    bool first = true;
    for (const auto& [key, v] : pairs) {
      if (!first) json += ',';
      first = false;
      key_num(key, v);
    }
  }
  // A number in JSON and the same number as a CSV field of `csv`, formatted once for both.
  void num_and_cell(std::string& csv, double v) {
    csv += ',';
    const std::size_t at = csv.size();
    if (append_double(csv, v)) {
      json.append(csv, at, std::string::npos);
    } else {
      json += "null";
      finite = false;
    }
  }
  // Keys and numbers in JSON ("k": v, …) and the same numbers as CSV fields (,v…), each
  // number formatted once for both; the two pieces are composed on the stack and appended
  // in one go each (a station's five numbers are two appends, not twenty).
  void key_nums_and_cells(std::string& csv,
                          std::initializer_list<std::pair<std::string_view, double>> pairs) {
    constexpr std::size_t kMaxPairs = 8, kMaxKey = 44;
    bool plain = pairs.size() > kMaxPairs;
    for (const auto& pair : pairs) plain = plain || pair.first.size() > kMaxKey;
    if (plain) {  // no call has so many numbers or so long a key: one at a time
      bool first = true;
      for (const auto& [key, v] : pairs) {
        if (!first) json += ',';
        first = false;
        json += '"';
        json += key;
        json += "\":";
        num_and_cell(csv, v);
      }
      return;
    }
    // Each pair has room for its key, its punctuation and kDoubleRoom for its number, which
    // format_double needs and the fixed-size copy of the number below reads.
    char jbuf[kMaxPairs * (kMaxKey + 4 + kDoubleRoom)];
    char cbuf[kMaxPairs * (1 + kDoubleRoom)];
    char* j = jbuf;
    char* c = cbuf;
    for (const auto& [key, v] : pairs) {
      if (j != jbuf) *j++ = ',';
      *j++ = '"';
      std::memcpy(j, key.data(), key.size());
      j += key.size();
      *j++ = '"';
      *j++ = ':';
      *c++ = ',';
      char* const end = format_double(v, j);
      if (end != nullptr) {
        static_assert(kDoubleRoom >= 32);
        std::memcpy(c, j, 32);  // a number is at most 24 characters
        c += end - j;
        j = end;
      } else {
        std::memcpy(j, "null", 4);
        j += 4;
        finite = false;
      }
    }
    json.append(jbuf, j);
    csv.append(cbuf, c);
  }
  static void cell_int(std::string& f, long long v) {
    f += ',';
    append_int(f, v);
  }
  static void empty(std::string& f, int n) { f.append(static_cast<std::size_t>(n), ','); }
};

// The four files, and their texts until they are handed to the files.
struct Writer {
  OutputFile json, nodes, members, stations;
  Texts texts{json.text(), members.text(), stations.text()};

  explicit Writer(const Platform& io)
      : json(io, kResultsJson),
        nodes(io, kResultsNodes),
        members(io, kResultsMembers),
        stations(io, kResultsStations) {}

  // Hands each file the text that has gathered, once there is enough of it.
  void written() {
    json.written();
    nodes.written();
    members.written();
    stations.written();
  }
};

// A number in a message: its shortest form, or "nan".
void append_shown(std::string& out, double v) {
  if (!append_double(out, v)) out += std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
}

bool beam(const Model& m) { return m.family() == Family::beam; }

void write_model(Texts& w, const Session& s, int stations) {
  const Model& m = s.m;
  std::string& t = w.json;
  t += "  \"model\":";
  if (!m.IENODE.exists()) {  // stopped before the counts were known
    t += "null,\n";
    return;
  }
  t += "{\"family\":";
  append_json_string(t, m.ELE_LIB);
  t += ",\"numbering\":";
  t += m.INPNEQ == 1 ? "\"element\"" : "\"node\"";
  t += ",\"nodes\":";
  append_int(t, m.NODES);
  t += ",\"elements\":";
  append_int(t, m.MENTS);
  t += ",\"section_types\":";
  append_int(t, m.NSECTS);
  t += ",\"equations\":";
  if (s.reached >= Reached::input) append_int(t, m.NDOFS);
  else t += "null";
  t += ",\"stations\":";
  append_int(t, beam(m) ? stations : 2);
  t += ",\"units\":\"those of the input\",\n    \"memo\":[";
  for (std::size_t i = 0; i < m.MEMO.size(); ++i) {
    if (i > 0) t += ',';
    append_json_string(t, shift_jis_to_utf8(m.MEMO[i]));
  }
  t += "]},\n";
}

// At a skewed node, JSON only: its angle and its displacements and reactions in its turned
// axes (x' along the turned X, y' across it).
void write_turned(Texts& w, const Model::Skew& sk, const Supports* r, std::int64_t n,
                  Reached reached) {
  std::string& t = w.json;
  t += ",\"turned\":{";
  w.key_num("degrees", sk.degrees);
  const std::size_t at = static_cast<std::size_t>(n - 1) * 3;
  const bool solved = reached >= Reached::solution && r != nullptr && !r->turned_displacement.empty();
  t += ",\"displacement\":";
  if (solved) {
    t += '{';
    w.key_nums({{"ux", r->turned_displacement[at]}, {"uy", r->turned_displacement[at + 1]}});
    t += '}';
  } else {
    t += "null";
  }
  t += ",\"reaction\":";
  if (solved && reached >= Reached::member_forces) {
    t += '{';
    w.key_nums({{"fx", r->turned_reaction[at]}, {"fy", r->turned_reaction[at + 1]}});
    t += '}';
  } else {
    t += "null";
  }
  t += '}';
}

void write_nodes(Writer& files, const Session& s, const Supports* r) {
  const Model& m = s.m;
  const int ns = m.NDOFEL / 2;
  Texts& w = files.texts;
  std::string& t = w.json;
  std::string& csv = files.nodes.text();
  csv += "node,x,y,eq_x,eq_y,eq_rz,ux,uy,rz,reaction_fx,reaction_fy,reaction_mz\n";
  t += "  \"nodes\":[";
  const std::int64_t count = s.reached >= Reached::input ? m.NODES : 0;
  static const char* const slot_keys[3][2] = {{"ux", "fx"}, {"uy", "fy"}, {"rz", "mz"}};
  for (std::int64_t n = 1; n <= count; ++n) {
    end_if_interrupted();  // a signal ends the run between nodes
    t += n == 1 ? "\n    {\"node\":" : ",\n    {\"node\":";
    append_int(t, n);
    t += ',';
    append_int(csv, n);
    w.key_nums_and_cells(csv, {{"x", m.XYNODE(n, 1)}, {"y", m.XYNODE(n, 2)}});

    t += ",\"equations\":";
    if (m.INPNEQ == 1) {
      t += "null";
      Texts::empty(csv, 3);
    } else {
      t += '[';
      for (int k = 1; k <= ns; ++k) {
        if (k > 1) t += ',';
        append_int(t, m.NEQNOD(n, k));
        Texts::cell_int(csv, m.NEQNOD(n, k));
      }
      t += ']';
      if (ns == 2) Texts::empty(csv, 1);
    }

    const bool solved = s.reached >= Reached::solution;
    t += ",\"displacement\":";
    if (!solved) {
      t += "null";
      Texts::empty(csv, 3);
    } else {
      t += '{';
      for (int k = 0; k < 3; ++k) {
        if (k > 0) t += ',';
        if (k < ns) {
          w.key_nums_and_cells(csv, {{slot_keys[k][0], r->displacement[(n - 1) * 3 + k]}});
        } else {
          t += "\"rz\":null";
          Texts::empty(csv, 1);
        }
      }
      t += '}';
    }

    t += ",\"reaction\":";
    if (s.reached < Reached::member_forces) {
      t += "null";
      Texts::empty(csv, 3);
    } else {
      t += '{';
      for (int k = 0; k < 3; ++k) {
        if (k > 0) t += ',';
        const std::size_t at = (n - 1) * 3 + k;
        if (k < ns && r->restrained[at] != 0) {
          w.key_nums_and_cells(csv, {{slot_keys[k][1], r->reaction[at]}});
        } else {
          t += '"';
          t += slot_keys[k][1];
          t += "\":null";
          Texts::empty(csv, 1);
        }
      }
      t += '}';
    }
    if (const Model::Skew* sk = m.skew(n)) write_turned(w, *sk, r, n, s.reached);
    t += '}';
    csv += '\n';
    files.written();
  }
  t += count > 0 ? "\n  ],\n" : "],\n";
}

void write_extreme(Texts& w, const char* key, const Extreme& x) {
  std::string& t = w.json;
  t += '"';
  t += key;
  t += "\":{";
  w.key_nums_and_cells(w.members, {{"max", x.max}, {"at_max", x.at_max}, {"min", x.min},
                                   {"at_min", x.at_min}});
  t += '}';
}

// One element's JSON object and CSV rows; `r` is null when the member forces were not
// computed.
void write_element(Texts& w, const Model& m, std::int64_t e, const MemberResult* r) {
  std::string& t = w.json;
  std::string& csv = w.members;
  const int a = m.IENODE(e, 1), b = m.IENODE(e, 2);
  const int type = m.IESECT(e);
  const MemberAxes g = member_axes(m, a, b);
  t += e == 1 ? "\n    {\"element\":" : ",\n    {\"element\":";
  append_int(t, e);
  t += ",\"nodes\":[";
  append_int(t, a);
  t += ',';
  append_int(t, b);
  t += "],\"section_type\":";
  append_int(t, type);
  // The element's equation of each end slot, in element slot order (0 restrained); in the
  // node form those of its nodes. JSON only.
  t += ",\"equations\":[";
  for (int k = 1; k <= m.NDOFEL; ++k) {
    if (k > 1) t += ',';
    append_int(t, m.NEQELE(e, k));
  }
  t += "],";
  append_int(csv, e);
  Texts::cell_int(csv, a);
  Texts::cell_int(csv, b);
  Texts::cell_int(csv, type);
  w.key_nums_and_cells(
      csv, {{"length", g.L}, {"cos", g.cos}, {"sin", g.sin}, {"EA", m.EAEI(type, 1)}});
  t += ',';
  if (beam(m)) {
    w.key_nums_and_cells(csv, {{"EI", m.EAEI(type, 2)}});
  } else {
    t += "\"EI\":null";
    Texts::empty(csv, 1);
  }
  // The distributed loads as the input gives them (corvane-plot draws them); JSON only.
  t += ",\"distributed_load\":";
  if (beam(m)) {
    const Table2<double>* tables[2] = {&m.case1().GBLLOAD, &m.case1().LCLLOAD};
    for (const Table2<double>* table : tables) {
      t += table == tables[0] ? "{\"global\":[" : "],\"local\":[";
      for (int k = 1; k <= 4; ++k) {
        if (k > 1) t += ',';
        w.num((*table)(e, k));
      }
    }
    t += "]}";
  } else {
    t += "null";
  }

  if (r == nullptr) {
    t += ",\n     \"end_forces_global\":null,\"end_forces_local\":null,\"closure\":null,"
         "\"extremes\":null,\"stations\":[]}";
    Texts::empty(csv, 12 + 1 + 16);
    csv += '\n';
    return;
  }
  // Both end-force lists in CSV have three columns an end; a truss leaves its moments empty.
  const int per_end = r->dofs / 2;
  for (const double* f : {r->global, r->local}) {
    t += f == r->global ? ",\n     \"end_forces_global\":[" : ",\"end_forces_local\":[";
    for (int i = 0; i < r->dofs; ++i) {
      if (i > 0) t += ',';
      w.num_and_cell(csv, f[i]);
      if (per_end == 2 && i % 2 == 1) Texts::empty(csv, 1);
    }
    t += ']';
  }
  t += ',';
  w.key_nums_and_cells(csv, {{"closure", r->closure}});
  t += ",\n     \"extremes\":{";
  const std::pair<const char*, const Extreme*> extremes[] = {
      {"N", &r->N}, {"V", &r->V}, {"M", &r->M}, {"deflection", &r->deflection}};
  for (const auto& [name, x] : extremes) {
    if (x != &r->N) t += ',';
    write_extreme(w, name, *x);
  }
  t += "},\n     \"stations\":[";
  std::string& st = w.stations;
  bool first = true;
  for (const Station& s : r->stations) {
    t += first ? "\n{" : ",\n{";  // a station a line, not indented: there are many
    first = false;
    append_int(st, e);
    w.key_nums_and_cells(
        st, {{"x", s.x}, {"N", s.N}, {"V", s.V}, {"M", s.M}, {"deflection", s.deflection}});
    t += '}';
    st += '\n';
  }
  t += "]}";
  csv += '\n';
}

// The supports, releases and loads beyond nodal and whole-member loads, as the input gives
// them; the key only when the model has any. JSON only.
void write_structure(Texts& w, const Model& m) {
  const LoadState& ls = m.case1();
  const bool any_release = [&] {
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      if (m.releases(e) != nullptr) return true;
    }
    return false;
  }();
  if (!any_release && m.SPRINGS.empty() && m.SKEWS.empty() && ls.PRESCRIBED.empty() &&
      ls.MEMBER_LOADS.empty() && ls.GRAVITY.empty()) {
    return;
  }
  std::string& t = w.json;
  t += "  \"structure\":{\n    \"releases\":[";
  bool first = true;
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    const Releases* rel = m.releases(e);
    if (rel == nullptr) continue;
    t += first ? "{\"element\":" : ",{\"element\":";
    first = false;
    append_int(t, e);
    for (int end = 0; end < 2; ++end) {
      t += end == 0 ? ",\"end_a\":{" : ",\"end_b\":{";
      for (int k = 0; k < 3; ++k) {
        t += k == 0 ? "\"N\":" : k == 1 ? ",\"V\":" : ",\"M\":";
        t += rel->r[3 * end + k] ? "true" : "false";
      }
      t += '}';
    }
    t += '}';
  }
  t += "],\n    \"springs\":[";
  for (std::size_t i = 0; i < m.SPRINGS.size(); ++i) {
    t += i == 0 ? "{\"node\":" : ",{\"node\":";
    append_int(t, m.SPRINGS[i].node);
    t += ",\"slot\":";
    append_int(t, m.SPRINGS[i].slot);
    t += ',';
    w.key_num("stiffness", m.SPRINGS[i].k);
    t += '}';
  }
  t += "],\n    \"skews\":[";
  for (std::size_t i = 0; i < m.SKEWS.size(); ++i) {
    t += i == 0 ? "{\"node\":" : ",{\"node\":";
    append_int(t, m.SKEWS[i].node);
    t += ',';
    w.key_num("degrees", m.SKEWS[i].degrees);
    t += '}';
  }
  t += "],\n    \"prescribed_displacements\":[";
  for (std::size_t i = 0; i < ls.PRESCRIBED.size(); ++i) {
    t += i == 0 ? "{\"node\":" : ",{\"node\":";
    append_int(t, ls.PRESCRIBED[i].node);
    t += ",\"slot\":";
    append_int(t, ls.PRESCRIBED[i].slot);
    t += ',';
    w.key_num("value", ls.PRESCRIBED[i].value);
    t += '}';
  }
  // Each load along a member as given (form, positions and values) and in member axes.
  t += "],\n    \"member_loads\":[";
  for (std::size_t i = 0; i < ls.MEMBER_LOADS.size(); ++i) {
    const MemberLoadLine& l = ls.MEMBER_LOADS[i];
    const SpanLoad& x = l.load;
    t += i == 0 ? "\n      {\"element\":" : ",\n      {\"element\":";
    append_int(t, l.e);
    t += ",\"form\":";
    append_json_string(t, l.form);
    t += ',';
    if (x.point) {
      w.key_nums({{"a", l.a}});
      t += ",\"values\":[";
      for (int k = 0; k < 3; ++k) {
        if (k > 0) t += ',';
        w.num(l.v[k]);
      }
      t += "],\"local\":{";
      w.key_nums({{"fx", x.fx}, {"fy", x.fy}, {"m", x.m}});
    } else {
      w.key_nums({{"a", l.a}, {"b", l.b}});
      t += ",\"values\":[";
      for (int k = 0; k < 4; ++k) {
        if (k > 0) t += ',';
        w.num(l.v[k]);
      }
      t += "],\"local\":{";
      w.key_nums({{"pa", x.pa}, {"qa", x.qa}, {"pb", x.pb}, {"qb", x.qb}});
    }
    t += "}}";
  }
  t += ls.MEMBER_LOADS.empty() ? "],\n" : "\n    ],\n";
  // Self-weight: the sum of the GRAV= lines and the weights of the section types.
  t += "    \"self_weight\":";
  if (ls.GRAVITY.empty()) {
    t += "null";
  } else {
    double gx = 0.0, gy = 0.0;
    for (const Gravity& g : ls.GRAVITY) {
      gx += g.gx;
      gy += g.gy;
    }
    t += '{';
    w.key_nums({{"gx", gx}, {"gy", gy}});
    t += ",\"weights\":[";
    for (std::size_t k = 0; k < m.WEIGHT.size(); ++k) {
      if (k > 0) t += ',';
      if (m.WEIGHT_GIVEN[k] != 0) {
        w.num(m.WEIGHT[k]);
      } else {
        t += "null";
      }
    }
    t += "]}";
  }
  t += "\n  },\n";
}

// A list of concentrated loads: all of the input's lines, or only the dropped ones.
void write_point_loads(Texts& w, const Model& m, const char* key, bool read,
                       bool dropped_only) {
  std::string& t = w.json;
  t += "  \"";
  t += key;
  t += "\":[";
  bool first = true;
  if (read) {
    for (const PointLoad& p : m.case1().POINT_LOADS) {
      if (dropped_only && !dropped(m, p)) continue;
      t += first ? "\n    {\"node\":" : ",\n    {\"node\":";
      first = false;
      if (p.node > 0) {
        append_int(t, p.node);
        t += ",\"slot\":";
        append_int(t, p.slot);
      } else {
        t += "null,\"slot\":null";
      }
      t += ",\"equation\":";
      append_int(t, p.eq);
      t += ',';
      w.key_num("value", p.value);
      t += '}';
    }
  }
  t += first ? "],\n" : "\n  ],\n";
}

// The elements' part of the files. Each element's text depends on that element alone, so
// where the process may use several processors the elements are formed in pieces side by
// side, each piece into texts of its own, and the pieces go to the files in their order: the
// same bytes as one pass. The closures are folded in element order as one pass folds them.
//
// The text of an element grows with its stations (some 230 bytes a station), so a piece is
// measured by its stations, not its elements: about kPieceStations of them (at least one
// element), and the pieces formed and not yet written hold at most kFlightStations (at least
// two pieces), so that the memory the pass takes stays the same whatever --stations is.
struct ElementPass {
  static constexpr std::int64_t kPieceStations = 4096;
  static constexpr std::int64_t kFlightStations = std::int64_t{1} << 18;
  // What an element weighs beyond its stations: its members row and JSON object.
  static constexpr std::int64_t kElementWeight = 8;

  static std::int64_t piece_elements(int stations) {
    return std::max<std::int64_t>(1, kPieceStations / (stations + kElementWeight));
  }

  // One piece's texts, and the closures of its elements in order.
  struct Piece {
    std::string json, members, stations;
    bool finite = true;
    std::vector<double> closures;
    bool ready = false;  // formed and not yet written
  };

  ElementPass(Writer& files, const Model& model, const Supports& supports, bool with_forces,
              int station_count, std::int64_t elements)
      : w(files), m(model), sup(supports), forces(with_forces),
        stations(m.family() == Family::beam ? station_count : 2),
        piece(piece_elements(stations)), count(elements), pieces((elements + piece - 1) / piece) {}

  Writer& w;
  const Model& m;
  const Supports& sup;
  bool forces;
  int stations;        // a member's stations on the grid (the points where V changes sign aside)
  std::int64_t piece;  // elements a piece
  std::int64_t count;
  std::int64_t pieces;
  double closure = 0.0;  // the largest closure so far and its element
  std::int64_t closure_at = 0;

  // Forms the elements of piece c into `t`, their closures into `closures`.
  void form(std::int64_t c, Texts& t, std::vector<double>& closures) const {
    MemberResult r;
    const std::int64_t last = std::min(count, (c + 1) * piece);
    for (std::int64_t e = c * piece + 1; e <= last; ++e) {
      end_if_interrupted();  // a signal ends the run between elements
      if (forces) {
        member_result(m, m.case1(), static_cast<int>(e), stations, sup.force_scale, r);
        closures.push_back(r.closure);
      }
      write_element(t, m, e, forces ? &r : nullptr);
    }
  }
  void fold(std::int64_t c, const std::vector<double>& closures) {
    for (std::size_t k = 0; k < closures.size(); ++k) {
      if (!(closures[k] <= closure)) {
        closure = closures[k];
        closure_at = c * piece + static_cast<std::int64_t>(k) + 1;
      }
    }
  }

  void run() {
    // The pieces in work at once: two a helper, as far as kFlightStations allows.
    const std::int64_t piece_stations = piece * (stations + kElementWeight);
    const std::int64_t flight = std::max<std::int64_t>(2, kFlightStations / piece_stations);
    const std::int64_t most = std::min({std::int64_t{usable_processors()} - 1, pieces - 1,
                                        flight});
    const int helpers = static_cast<int>(std::max<std::int64_t>(0, most));
    if (helpers >= 1 && side_by_side(helpers, std::min<std::int64_t>(2 * helpers, flight))) {
      return;
    }
    std::vector<double> closures;
    for (std::int64_t c = 0; c < pieces; ++c) {
      closures.clear();
      form(c, w.texts, closures);
      fold(c, closures);
      w.written();
    }
  }

  // Helper threads form the pieces, at most `slots` ahead of the files, while this thread
  // hands them to the files. False when not one helper could be started.
  bool side_by_side(int helpers, std::int64_t slots) {
    std::vector<Piece> ring(static_cast<std::size_t>(slots));
    std::mutex mutex;
    std::condition_variable changed;
    std::int64_t next = 0;     // the next piece to form
    std::int64_t written = 0;  // the pieces handed to the files
    std::exception_ptr failure;
    auto piece_of = [&](std::int64_t c) -> Piece& { return ring[c % ring.size()]; };
    auto fail = [&] {
      {
        const std::lock_guard<std::mutex> hold(mutex);
        if (!failure) failure = std::current_exception();
      }
      changed.notify_all();
    };
    auto helper = [&] {
      try {
        for (;;) {
          std::int64_t c = 0;
          {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] {
              return failure || next >= pieces ||
                     next < written + static_cast<std::int64_t>(ring.size());
            });
            if (failure || next >= pieces) return;
            c = next++;
          }
          Piece& p = piece_of(c);
          p.json.clear();
          p.members.clear();
          p.stations.clear();
          p.closures.clear();
          Texts t{p.json, p.members, p.stations};
          form(c, t, p.closures);
          p.finite = t.finite;
          {
            const std::lock_guard<std::mutex> hold(mutex);
            p.ready = true;
          }
          changed.notify_all();
        }
      } catch (...) {
        fail();
      }
    };
    std::vector<std::thread> pool;
    for (int h = 0; h < helpers; ++h) {
      try {
        pool.emplace_back(helper);
      } catch (const std::system_error&) {
        break;  // no more threads: those started do the work
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    if (pool.empty()) return false;
    try {
      for (std::int64_t c = 0; c < pieces; ++c) {
        Piece& p = piece_of(c);
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return p.ready || failure; });
          if (failure) break;
        }
        end_if_interrupted();  // a signal ends the run between pieces
        w.json.append(p.json);
        w.members.append(p.members);
        w.stations.append(p.stations);
        w.texts.finite = w.texts.finite && p.finite;
        fold(c, p.closures);
        {
          const std::lock_guard<std::mutex> hold(mutex);
          p.ready = false;
          ++written;
        }
        changed.notify_all();
      }
    } catch (...) {
      fail();
    }
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return true;
  }
};

}  // namespace

void write_results(Session& s, int stations, const Stop* stop) {
  Model& m = s.m;
  Writer w(s.io);
  w.json.open();
  w.nodes.open();
  w.members.open();
  w.stations.open();

  // The member forces: end forces, reactions and the residual first, since the nodes that
  // come before the elements in the file carry the reactions.
  Supports sup;
  const bool forces = s.reached >= Reached::member_forces;
  if (forces) supports(s, m.case1(), sup);
  else if (s.reached >= Reached::solution) node_displacements(m, m.case1(), sup);

  Texts& x = w.texts;
  std::string& t = x.json;
  t += "{\n  \"format\":\"corvane-results\",\n  \"version\":1,\n  \"status\":";
  t += stop == nullptr ? "\"complete\"" : "\"stopped\"";
  t += ",\n  \"stop_message\":";
  if (stop == nullptr) t += "null";
  else append_json_string(t, shift_jis_to_utf8(s.stop_message));
  t += ",\n  \"stop_reason\":";
  if (stop == nullptr) t += "null";
  else append_json_string(t, stop->what + (stop->where.empty() ? "" : ", " + stop->where));
  write_run_files(t, s);
  t += ",\n";
  write_model(x, s, stations);
  write_nodes(w, s, &sup);

  x.members +=
      "element,node_a,node_b,section_type,length,cos,sin,EA,EI,"
      "global_fx_a,global_fy_a,global_mz_a,global_fx_b,global_fy_b,global_mz_b,"
      "local_x_a,local_y_a,local_mz_a,local_x_b,local_y_b,local_mz_b,closure,"
      "N_max,N_max_at,N_min,N_min_at,V_max,V_max_at,V_min,V_min_at,"
      "M_max,M_max_at,M_min,M_min_at,deflection_max,deflection_max_at,deflection_min,"
      "deflection_min_at\n";
  x.stations += "element,x,N,V,M,deflection\n";
  t += "  \"elements\":[";
  const std::int64_t count = s.reached >= Reached::input ? m.MENTS : 0;
  ElementPass pass(w, m, sup, forces, stations, count);
  pass.run();
  const double closure = pass.closure;
  const std::int64_t closure_at = pass.closure_at;
  t += count > 0 ? "\n  ],\n" : "],\n";

  // Every concentrated load line of the input, and those the analysis dropped.
  write_point_loads(x, m, "nodal_loads", s.reached >= Reached::input, false);
  write_point_loads(x, m, "loads_on_restrained_slots", s.reached >= Reached::input, true);
  if (s.reached >= Reached::input) write_structure(x, m);

  // What the check of the input finds (as corvane --check lists it), once the input is read.
  t += "  \"input_warnings\":";
  if (s.reached < Reached::input) {
    t += "null,\n";
  } else {
    const std::vector<Finding> found = check_input(s);
    t += '[';
    for (std::size_t i = 0; i < found.size(); ++i) {
      t += i == 0 ? "\n    {\"line\":" : ",\n    {\"line\":";
      append_int(t, found[i].line);
      t += ",\"text\":";
      append_json_string(t, shift_jis_to_utf8(found[i].text));
      t += ",\"message\":";
      append_json_string(t, found[i].message);
      t += '}';
    }
    t += found.empty() ? "],\n" : "\n  ],\n";
  }

  // The further load states and envelopes, in tables of their own, summed up here.
  std::optional<StateFiles> further;
  std::vector<std::string> missed;
  if (forces && has_further_states(m)) {
    further.emplace(s.io, s.results_state_stations);
    missed = further->write(s, stations, t);
  }

  t += "  \"checks\":";
  if (!forces) {
    t += "null\n}\n";
  } else {
    const Equilibrium q = equilibrium(m, m.case1(), sup);
    // A value read from the input, one of the solution, or a point of the deformed shape that
    // is not finite makes every result invalid, whether or not it reached this file.
    if (s.input_not_finite || s.results_not_finite || s.shape_not_finite) x.finite = false;
    const bool ok = q.relative <= kResultsTolerance && closure <= kResultsTolerance &&
                    sup.residual <= kResultsTolerance;
    t += "{\n    \"equilibrium\":{";
    x.key_nums({{"fx", q.fx}, {"fy", q.fy}, {"mz", q.mz}, {"relative", q.relative}});
    t += "},\n    \"closure\":{";
    x.key_num("relative", closure);
    t += ",\"element\":";
    append_int(t, closure_at);
    t += "},\n    \"residual\":{";
    x.key_num("relative", sup.residual);
    t += ",\"equation\":";
    append_int(t, sup.residual_equation);
    t += "},\n    ";
    x.key_num("tolerance", kResultsTolerance);
    t += ",\n    \"finite\":";
    t += x.finite ? "true" : "false";
    t += ",\n    \"within_tolerance\":";
    t += ok && x.finite ? "true" : "false";
    t += "\n  }\n}\n";
    if (!ok || !x.finite) {
      std::string line = "corvane: warning: the results miss their checks (equilibrium ";
      append_shown(line, q.relative);
      line += ", closure ";
      append_shown(line, closure);
      line += ", residual ";
      append_shown(line, sup.residual);
      line += x.finite ? "" : ", numbers that are not finite";
      line += "); see \"checks\" in corvane_res.json";
      s.io.error_line(line);
    }
  }
  if (!missed.empty()) {
    std::string line = "corvane: warning: the results of ";
    for (std::size_t i = 0; i < missed.size(); ++i) line += (i > 0 ? ", " : "") + missed[i];
    line += " miss their checks; see \"load_states\" in corvane_res.json";
    s.io.error_line(line);
  }

  // The tables take their names first and the JSON file last, so that a JSON file in the
  // folder means four complete files; when one of them cannot be completed, those named
  // before it are taken back and the run leaves no results file.
  std::vector<OutputFile*> files = {&w.nodes, &w.members, &w.stations};
  if (further) {
    for (OutputFile* f : further->files()) files.push_back(f);
  }
  files.push_back(&w.json);
  // Results are named only beside the report this run made: where its name now holds
  // another file (another run's, or none), the results would describe a report that is
  // not there.
  if (s.io.results_in_memory == nullptr && !s.out.holds_created_file()) {
    throw Fatal{"the results files are not named: " + shown_path(s.io.path(kReportFile.file)) +
                " is no longer the report this run wrote"};
  }
  try {
    for (OutputFile* f : files) f->complete();
  } catch (...) {
    for (OutputFile* f : files) f->withdraw();
    throw;
  }
}

}  // namespace corvane
