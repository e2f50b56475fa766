// The results files: the JSON file and the three CSV tables, written side by side in one
// pass over the nodes and one over the elements.
#include "results/results_file.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "elements/member_axes.h"
#include "input/lint.h"
#include "results/internal_forces.h"
#include "results/numbers.h"
#include "results/output_file.h"
#include "results/reactions.h"

namespace corvane {

std::string existing_results_file(const Platform& io) {
  return first_existing(io, {kResultsJson, kResultsNodes, kResultsMembers, kResultsStations});
}

namespace {

// The four files and what is written to them; `finite` goes false at the first number that
// is not (it is written as null, or as an empty CSV field).
struct Writer {
  OutputFile json, nodes, members, stations;
  bool finite = true;

  explicit Writer(const Platform& io)
      : json(io, kResultsJson),
        nodes(io, kResultsNodes),
        members(io, kResultsMembers),
        stations(io, kResultsStations) {}

  // A JSON number.
  void num(double v) {
    if (!std::isfinite(v)) finite = false;
    append_json_number(json.text(), v);
  }
  // A JSON key and a number.
  void key_num(const char* key, double v) {
    std::string& t = json.text();
    t += '"';
    t += key;
    t += "\":";
    num(v);
  }
  // Keys and numbers: "k": v, "k": v, …
  void key_nums(std::initializer_list<std::pair<const char*, double>> pairs) {
    bool first = true;
    for (const auto& [key, v] : pairs) {
      if (!first) json.text() += ',';
      first = false;
      key_num(key, v);
    }
  }
  // A number in JSON and the same number as a CSV field of `csv`, formatted once for both.
  void num_and_cell(OutputFile& csv, double v) {
    std::string& c = csv.text();
    c += ',';
    const std::size_t at = c.size();
    if (append_double(c, v)) {
      json.text().append(c, at, std::string::npos);
    } else {
      json.text() += "null";
      finite = false;
    }
  }
  // Keys and numbers in JSON ("k": v, …) and the same numbers as CSV fields (,v…).
  void key_nums_and_cells(OutputFile& csv,
                          std::initializer_list<std::pair<const char*, double>> pairs) {
    std::string& t = json.text();
    bool first = true;
    for (const auto& [key, v] : pairs) {
      if (!first) t += ',';
      first = false;
      t += '"';
      t += key;
      t += "\":";
      num_and_cell(csv, v);
    }
  }
  // A CSV field: a comma and the number (an empty field when it is not finite).
  void cell(OutputFile& f, double v) {
    f.text() += ',';
    if (!append_double(f.text(), v)) finite = false;
  }
  void cell_int(OutputFile& f, long long v) {
    f.text() += ',';
    append_int(f.text(), v);
  }
  static void empty(OutputFile& f, int n) { f.text().append(static_cast<std::size_t>(n), ','); }
};

// A number in a message: its shortest form, or "nan".
void append_shown(std::string& out, double v) {
  if (!append_double(out, v)) out += std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
}

bool beam(const Model& m) { return m.family() == Family::beam; }

void write_model(Writer& w, const Session& s, int stations) {
  const Model& m = s.m;
  std::string& t = w.json.text();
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

void write_nodes(Writer& w, const Session& s, const Supports* r) {
  const Model& m = s.m;
  const int ns = m.NDOFEL / 2;
  std::string& t = w.json.text();
  OutputFile& csv = w.nodes;
  csv.text() += "node,x,y,eq_x,eq_y,eq_rz,ux,uy,rz,reaction_fx,reaction_fy,reaction_mz\n";
  t += "  \"nodes\":[";
  const std::int64_t count = s.reached >= Reached::input ? m.NODES : 0;
  static const char* const slot_keys[3][2] = {{"ux", "fx"}, {"uy", "fy"}, {"rz", "mz"}};
  for (std::int64_t n = 1; n <= count; ++n) {
    t += n == 1 ? "\n    {\"node\":" : ",\n    {\"node\":";
    append_int(t, n);
    t += ',';
    append_int(csv.text(), n);
    w.key_nums_and_cells(csv, {{"x", m.XYNODE(n, 1)}, {"y", m.XYNODE(n, 2)}});

    t += ",\"equations\":";
    if (m.INPNEQ == 1) {
      t += "null";
      Writer::empty(csv, 3);
    } else {
      t += '[';
      for (int k = 1; k <= ns; ++k) {
        if (k > 1) t += ',';
        append_int(t, m.NEQNOD(n, k));
        w.cell_int(csv, m.NEQNOD(n, k));
      }
      t += ']';
      if (ns == 2) Writer::empty(csv, 1);
    }

    const bool solved = s.reached >= Reached::solution;
    t += ",\"displacement\":";
    if (!solved) {
      t += "null";
      Writer::empty(csv, 3);
    } else {
      t += '{';
      for (int k = 0; k < 3; ++k) {
        if (k > 0) t += ',';
        if (k < ns) {
          w.key_num(slot_keys[k][0], r->displacement[(n - 1) * 3 + k]);
          w.cell(csv, r->displacement[(n - 1) * 3 + k]);
        } else {
          t += "\"rz\":null";
          Writer::empty(csv, 1);
        }
      }
      t += '}';
    }

    t += ",\"reaction\":";
    if (s.reached < Reached::member_forces) {
      t += "null";
      Writer::empty(csv, 3);
    } else {
      t += '{';
      for (int k = 0; k < 3; ++k) {
        if (k > 0) t += ',';
        const std::size_t at = (n - 1) * 3 + k;
        if (k < ns && r->restrained[at] != 0) {
          w.key_num(slot_keys[k][1], r->reaction[at]);
          w.cell(csv, r->reaction[at]);
        } else {
          t += '"';
          t += slot_keys[k][1];
          t += "\":null";
          Writer::empty(csv, 1);
        }
      }
      t += '}';
    }
    t += '}';
    csv.text() += '\n';
    w.json.written();
    csv.written();
  }
  t += count > 0 ? "\n  ],\n" : "],\n";
}

void write_extreme(Writer& w, const char* key, const Extreme& x) {
  std::string& t = w.json.text();
  t += '"';
  t += key;
  t += "\":{";
  w.key_nums_and_cells(w.members, {{"max", x.max}, {"at_max", x.at_max}, {"min", x.min},
                                   {"at_min", x.at_min}});
  t += '}';
}

// One element's JSON object and CSV rows; `r` is null when the member forces were not
// computed.
void write_element(Writer& w, const Model& m, std::int64_t e, const MemberResult* r) {
  std::string& t = w.json.text();
  OutputFile& csv = w.members;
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
  t += ',';
  append_int(csv.text(), e);
  w.cell_int(csv, a);
  w.cell_int(csv, b);
  w.cell_int(csv, type);
  w.key_nums_and_cells(
      csv, {{"length", g.L}, {"cos", g.cos}, {"sin", g.sin}, {"EA", m.EAEI(type, 1)}});
  t += ',';
  if (beam(m)) {
    w.key_nums_and_cells(csv, {{"EI", m.EAEI(type, 2)}});
  } else {
    t += "\"EI\":null";
    Writer::empty(csv, 1);
  }
  // The distributed loads as the input gives them (corvane-plot draws them); JSON only.
  t += ",\"distributed_load\":";
  if (beam(m)) {
    const Table2<double>* tables[2] = {&m.GBLLOAD, &m.LCLLOAD};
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
    Writer::empty(csv, 12 + 1 + 16);
    csv.text() += '\n';
    return;
  }
  // Both end-force lists in CSV have three columns an end; a truss leaves its moments empty.
  const int per_end = r->dofs / 2;
  for (const double* f : {r->global, r->local}) {
    t += f == r->global ? ",\n     \"end_forces_global\":[" : ",\"end_forces_local\":[";
    for (int i = 0; i < r->dofs; ++i) {
      if (i > 0) t += ',';
      w.num_and_cell(csv, f[i]);
      if (per_end == 2 && i % 2 == 1) Writer::empty(csv, 1);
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
  OutputFile& st = w.stations;
  bool first = true;
  for (const Station& s : r->stations) {
    t += first ? "\n{" : ",\n{";  // a station a line, not indented: there are many
    first = false;
    append_int(st.text(), e);
    w.key_nums_and_cells(
        st, {{"x", s.x}, {"N", s.N}, {"V", s.V}, {"M", s.M}, {"deflection", s.deflection}});
    t += '}';
    st.text() += '\n';
  }
  t += "]}";
  csv.text() += '\n';
}

// A list of concentrated loads: all of the input's lines, or only the dropped ones.
void write_point_loads(Writer& w, const Model& m, const char* key, bool read,
                       bool dropped_only) {
  std::string& t = w.json.text();
  t += "  \"";
  t += key;
  t += "\":[";
  bool first = true;
  if (read) {
    for (const Model::PointLoad& p : m.POINT_LOADS) {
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
  if (forces) supports(s, sup);
  else if (s.reached >= Reached::solution) node_displacements(m, sup);

  std::string& t = w.json.text();
  t += "{\n  \"format\":\"corvane-results\",\n  \"version\":1,\n  \"status\":";
  t += stop == nullptr ? "\"complete\"" : "\"stopped\"";
  t += ",\n  \"stop_message\":";
  if (stop == nullptr) t += "null";
  else append_json_string(t, shift_jis_to_utf8(s.stop_message));
  t += ",\n  \"stop_reason\":";
  if (stop == nullptr) t += "null";
  else append_json_string(t, stop->what + (stop->where.empty() ? "" : ", " + stop->where));
  t += ",\n";
  write_model(w, s, stations);
  write_nodes(w, s, &sup);

  w.members.text() +=
      "element,node_a,node_b,section_type,length,cos,sin,EA,EI,"
      "global_fx_a,global_fy_a,global_mz_a,global_fx_b,global_fy_b,global_mz_b,"
      "local_x_a,local_y_a,local_mz_a,local_x_b,local_y_b,local_mz_b,closure,"
      "N_max,N_max_at,N_min,N_min_at,V_max,V_max_at,V_min,V_min_at,"
      "M_max,M_max_at,M_min,M_min_at,deflection_max,deflection_max_at,deflection_min,"
      "deflection_min_at\n";
  w.stations.text() += "element,x,N,V,M,deflection\n";
  t += "  \"elements\":[";
  const std::int64_t count = s.reached >= Reached::input ? m.MENTS : 0;
  MemberResult r;
  double closure = 0.0;
  std::int64_t closure_at = 0;
  for (std::int64_t e = 1; e <= count; ++e) {
    if (forces) {
      member_result(m, static_cast<int>(e), &sup.end_forces[(e - 1) * 6], stations, r);
      if (!(r.closure <= closure)) {
        closure = r.closure;
        closure_at = e;
      }
    }
    write_element(w, m, e, forces ? &r : nullptr);
    w.json.written();
    w.members.written();
    w.stations.written();
  }
  t += count > 0 ? "\n  ],\n" : "],\n";

  // Every concentrated load line of the input, and those the analysis dropped.
  write_point_loads(w, m, "nodal_loads", s.reached >= Reached::input, false);
  write_point_loads(w, m, "loads_on_restrained_slots", s.reached >= Reached::input, true);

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

  t += "  \"checks\":";
  if (!forces) {
    t += "null\n}\n";
  } else {
    const Equilibrium q = equilibrium(m, sup);
    // A value read from the input, or one of the solution, that is not finite makes every
    // result invalid, whether or not it reached this file.
    if (s.input_not_finite || s.results_not_finite) w.finite = false;
    const bool ok = q.relative <= kResultsTolerance && closure <= kResultsTolerance &&
                    sup.residual <= kResultsTolerance;
    t += "{\n    \"equilibrium\":{";
    w.key_nums({{"fx", q.fx}, {"fy", q.fy}, {"mz", q.mz}, {"relative", q.relative}});
    t += "},\n    \"closure\":{";
    w.key_num("relative", closure);
    t += ",\"element\":";
    append_int(t, closure_at);
    t += "},\n    \"residual\":{";
    w.key_num("relative", sup.residual);
    t += ",\"equation\":";
    append_int(t, sup.residual_equation);
    t += "},\n    ";
    w.key_num("tolerance", kResultsTolerance);
    t += ",\n    \"finite\":";
    t += w.finite ? "true" : "false";
    t += ",\n    \"within_tolerance\":";
    t += ok && w.finite ? "true" : "false";
    t += "\n  }\n}\n";
    if (!ok || !w.finite) {
      std::string line = "corvane: warning: the results miss their checks (equilibrium ";
      append_shown(line, q.relative);
      line += ", closure ";
      append_shown(line, closure);
      line += ", residual ";
      append_shown(line, sup.residual);
      line += w.finite ? "" : ", numbers that are not finite";
      line += "); see \"checks\" in corvane_res.json";
      s.io.error_line(line);
    }
  }

  // The tables take their names first and the JSON file last, so that a JSON file in the
  // folder means four complete files; when one of them cannot be completed, those named
  // before it are taken back and the run leaves no results file.
  OutputFile* const files[] = {&w.nodes, &w.members, &w.stations, &w.json};
  try {
    for (OutputFile* f : files) f->complete();
  } catch (...) {
    for (OutputFile* f : files) f->withdraw();
    throw;
  }
}

}  // namespace corvane
