// The tables of the further load states and envelopes, and their summary in the JSON file.
#include "results/state_results.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "io/process.h"
#include "results/envelopes.h"
#include "results/internal_forces.h"
#include "results/numbers.h"
#include "results/reactions.h"
#include "results/results_file.h"

namespace corvane {

bool has_further_states(const Model& m) { return m.STATES.size() > 1 || !m.ENVELOPES.empty(); }

namespace {

// A CSV field of a number (empty when it is not finite); `finite` goes false then.
void cell(std::string& csv, double v, bool& finite) {
  csv += ',';
  if (!append_double(csv, v)) finite = false;
}
void cell_int(std::string& csv, long long v) {
  csv += ',';
  append_int(csv, v);
}

// The first two columns of a state's row: "case,2" or "combination,1".
void state_key(std::string& csv, const LoadState& ls) {
  csv += ls.combination() ? "combination," : "case,";
  append_int(csv, ls.number);
}

// A bound over an envelope's combinations taken in the order the states are solved, not the
// order the envelope lists them: k is the combination's place in that list, so that the
// first one taken starts the bound and a tie goes to the combination listed first.
struct ListedBound {
  Bound b;
  std::size_t max_k = 0, min_k = 0;
  bool taken = false;

  void take(double v, int c, std::size_t k) {
    if (!taken || v > b.max || (v == b.max && k < max_k)) {
      b.max = v;
      b.max_by = c;
      max_k = k;
    }
    if (!taken || v < b.min || (v == b.min && k < min_k)) {
      b.min = v;
      b.min_by = c;
      min_k = k;
    }
    taken = true;
  }
};

// A bound's four fields: the largest value, its combination, the smallest, its combination.
void bound_cells(std::string& csv, const Bound& b, bool& finite) {
  cell(csv, b.max, finite);
  cell_int(csv, b.max_by);
  cell(csv, b.min, finite);
  cell_int(csv, b.min_by);
}

// What the checks of one state found.
struct StateChecks {
  Equilibrium equilibrium;
  double residual = 0.0;
  int residual_equation = 0;
  double closure = 0.0;
  std::int64_t closure_at = 0;
  double force_scale = 0.0;
  bool finite = true;

  bool ok() const {
    return finite && equilibrium.relative <= kResultsTolerance && closure <= kResultsTolerance &&
           residual <= kResultsTolerance;
  }
};

const char* const kExtremeNames[] = {"N", "V", "M", "deflection"};
const char* const kEndNames[] = {"global_fx_a", "global_fy_a", "global_mz_a",
                                 "global_fx_b", "global_fy_b", "global_mz_b"};

std::string state_header() {
  std::string h = "kind,number,element";
  for (const char* e : kEndNames) h += std::string(",") + e;
  for (const char* q : kExtremeNames) {
    for (const char* f : {"_max", "_min"}) h += std::string(",") + q + f;
  }
  return h + '\n';
}

std::string envelope_members_header() {
  std::string h = "envelope,element";
  for (const char* e : kEndNames) {
    for (const char* f : {"_max", "_max_by", "_min", "_min_by"}) h += std::string(",") + e + f;
  }
  for (const char* q : kExtremeNames) {
    for (const char* f : {"_max", "_max_by", "_max_at", "_min", "_min_by", "_min_at"}) {
      h += std::string(",") + q + f;
    }
  }
  return h + '\n';
}

// The station table bounds N, V and M; the bounds of N and of M come with the other two
// forces of the governing combination (a member is checked for N with its M, for M with its
// N), those of V with the combination only.
std::string envelope_stations_header() {
  std::string h = "envelope,element,x";
  const char* const others[3][2] = {{"V", "M"}, {"", ""}, {"N", "V"}};
  for (int q = 0; q < 3; ++q) {
    for (const char* side : {"_max", "_min"}) {
      const std::string b = std::string(kExtremeNames[q]) + side;
      h += "," + b + "," + b + "_by";
      if (q != 1) h += "," + b + "_" + others[q][0] + "," + b + "_" + others[q][1];
    }
  }
  return h + '\n';
}

std::string envelope_nodes_header() {
  std::string h = "envelope,node";
  for (const char* q : {"ux", "uy", "rz", "reaction_fx", "reaction_fy", "reaction_mz"}) {
    for (const char* f : {"_max", "_max_by", "_min", "_min_by"}) h += std::string(",") + q + f;
  }
  return h + '\n';
}

// The concurrent forces of bound `q` (0 N, 1 V, 2 M) on `side` (0 its largest value, 1 its
// smallest) at station `b`. A concurrent force is left empty where it is the station's bound
// of that force itself: its largest value when that is by the same combination, or else its
// smallest when that is, to the bit. The combination that governs the bound of M at a
// station often governs V's or N's there as well, and the table then holds each number once.
void concurrent_cells(std::string& csv, int q, int side, const StationBounds& b, bool& finite) {
  const InternalForces& f = b.with[2 * q + side];
  const Bound* bounds[3] = {&b.N, &b.V, &b.M};
  const int by = side == 0 ? bounds[q]->max_by : bounds[q]->min_by;
  const double v[3] = {f.N, f.V, f.M};
  const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
  for (int k = 0; k < 3; ++k) {
    if (k == q) continue;
    const Bound& o = *bounds[k];
    const bool repeated = o.max_by == by ? bits(v[k]) == bits(o.max)
                                         : o.min_by == by && bits(v[k]) == bits(o.min);
    if (repeated) csv += ',';
    else cell(csv, v[k], finite);
  }
}

}  // namespace

StateFiles::StateFiles(const Platform& io, bool every_station)
    : every_station_(every_station),
      nodes_(io, kResultsStateNodes),
      members_(io, kResultsStateMembers),
      envelope_nodes_(io, kResultsEnvelopeNodes),
      envelope_members_(io, kResultsEnvelopeMembers),
      envelope_stations_(io, kResultsEnvelopeStations),
      stations_(io, kResultsStateStations) {}

std::vector<OutputFile*> StateFiles::files() {
  std::vector<OutputFile*> f = {&nodes_, &members_, &envelope_nodes_, &envelope_members_,
                                &envelope_stations_};
  if (every_station_) f.push_back(&stations_);
  return f;
}

std::vector<std::string> StateFiles::write(Session& s, int stations, std::string& json) {
  const Model& m = s.m;
  for (OutputFile* f : files()) f->open();
  const bool beam = m.family() == Family::beam;
  const int ns = m.NDOFEL / 2;
  const std::size_t count = m.STATES.size();
  std::vector<StateChecks> checks(count);
  bool finite = true;

  // Which states each envelope takes, by their place in STATES.
  std::vector<std::vector<std::size_t>> members_of(m.ENVELOPES.size());
  std::vector<std::vector<int>> numbers_of(m.ENVELOPES.size());
  for (std::size_t v = 0; v < m.ENVELOPES.size(); ++v) {
    for (int c : m.ENVELOPES[v].combinations) {
      for (std::size_t i = 0; i < count; ++i) {
        if (m.STATES[i].combination() && m.STATES[i].number == c) members_of[v].push_back(i);
      }
      numbers_of[v].push_back(c);
    }
  }

  // The nodes, state by state, and the bounds of the envelopes at the nodes.
  std::string& nt = nodes_.text();
  nt += "kind,number,node,ux,uy,rz,reaction_fx,reaction_fy,reaction_mz\n";
  const std::size_t n3 = static_cast<std::size_t>(m.NODES) * 3;
  std::vector<std::vector<ListedBound>> displacement(m.ENVELOPES.size(), std::vector<ListedBound>(n3));
  std::vector<std::vector<ListedBound>> reaction(m.ENVELOPES.size(), std::vector<ListedBound>(n3));
  std::vector<unsigned char> restrained;
  Supports sup;
  for (std::size_t i = 0; i < count; ++i) {
    end_if_interrupted();
    const LoadState& ls = m.STATES[i];
    supports(s, ls, sup);
    restrained = sup.restrained;
    StateChecks& c = checks[i];
    c.equilibrium = equilibrium(m, ls, sup);
    c.residual = sup.residual;
    c.residual_equation = sup.residual_equation;
    c.force_scale = sup.force_scale;
    for (std::int64_t n = 1; n <= m.NODES; ++n) {
      state_key(nt, ls);
      cell_int(nt, n);
      const std::size_t at = static_cast<std::size_t>(n - 1) * 3;
      for (int k = 0; k < 3; ++k) {
        if (k < ns) cell(nt, sup.displacement[at + k], c.finite);
        else nt += ',';
      }
      for (int k = 0; k < 3; ++k) {
        if (k < ns && sup.restrained[at + k] != 0) cell(nt, sup.reaction[at + k], c.finite);
        else nt += ',';
      }
      nt += '\n';
    }
    nodes_.written();
    for (std::size_t v = 0; v < m.ENVELOPES.size(); ++v) {
      for (std::size_t k = 0; k < members_of[v].size(); ++k) {
        if (members_of[v][k] != i) continue;
        for (std::size_t q = 0; q < n3; ++q) {
          displacement[v][q].take(sup.displacement[q], ls.number, k);
          reaction[v][q].take(sup.reaction[q], ls.number, k);
        }
      }
    }
  }
  std::string& et = envelope_nodes_.text();
  et += envelope_nodes_header();
  for (std::size_t v = 0; v < m.ENVELOPES.size(); ++v) {
    for (std::int64_t n = 1; n <= m.NODES; ++n) {
      append_int(et, m.ENVELOPES[v].number);
      cell_int(et, n);
      const std::size_t at = static_cast<std::size_t>(n - 1) * 3;
      for (int k = 0; k < 3; ++k) {
        if (k < ns) bound_cells(et, displacement[v][at + k].b, finite);
        else et += ",,,,";
      }
      for (int k = 0; k < 3; ++k) {
        if (k < ns && restrained[at + k] != 0) bound_cells(et, reaction[v][at + k].b, finite);
        else et += ",,,,";
      }
      et += '\n';
    }
    envelope_nodes_.written();
  }

  // The members, element by element: every state's row, then every envelope's.
  std::string& mt = members_.text();
  mt += state_header();
  std::string& st = stations_.text();
  if (every_station_) st += "kind,number,element,x,N,V,M,deflection\n";
  std::string& emt = envelope_members_.text();
  emt += envelope_members_header();
  std::string& est = envelope_stations_.text();
  est += envelope_stations_header();
  std::vector<MemberResult> results(count);
  MemberEnvelope env;
  std::vector<const MemberResult*> of;
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    end_if_interrupted();
    for (std::size_t i = 0; i < count; ++i) {
      const LoadState& ls = m.STATES[i];
      StateChecks& c = checks[i];
      MemberResult& r = results[i];
      member_result(m, ls, static_cast<int>(e), stations, c.force_scale, r);
      if (!(r.closure <= c.closure)) {  // a NaN counts as the worst
        c.closure = r.closure;
        c.closure_at = e;
      }
      state_key(mt, ls);
      cell_int(mt, e);
      for (int k = 0; k < 6; ++k) {
        // A truss leaves the moments empty, as the members table does.
        if (!beam && k % 3 == 2) mt += ',';
        else cell(mt, r.global[beam ? k : k / 3 * 2 + k % 3], c.finite);
      }
      // A quantity constant along the member (the smallest value the largest, to the bit:
      // N without load along the member, V without load across it) gives its value once.
      for (const Extreme* x : {&r.N, &r.V, &r.M, &r.deflection}) {
        cell(mt, x->max, c.finite);
        if (std::bit_cast<std::uint64_t>(x->min) == std::bit_cast<std::uint64_t>(x->max)) mt += ',';
        else cell(mt, x->min, c.finite);
      }
      mt += '\n';
      if (every_station_) {
        for (const Station& p : r.stations) {
          state_key(st, ls);
          cell_int(st, e);
          cell(st, p.x, c.finite);
          cell(st, p.N, c.finite);
          cell(st, p.V, c.finite);
          cell(st, p.M, c.finite);
          cell(st, p.deflection, c.finite);
          st += '\n';
        }
      }
    }
    members_.written();
    if (every_station_) stations_.written();

    for (std::size_t v = 0; v < m.ENVELOPES.size(); ++v) {
      of.clear();
      for (std::size_t i : members_of[v]) of.push_back(&results[i]);
      member_envelope(m, of, numbers_of[v], stations, env);
      const int number = m.ENVELOPES[v].number;
      append_int(emt, number);
      cell_int(emt, e);
      for (int k = 0; k < 6; ++k) {
        if (!beam && k % 3 == 2) {
          emt += ",,,,";
          continue;
        }
        const int i = beam ? k : k / 3 * 2 + k % 3;
        Bound b;
        for (std::size_t j = 0; j < of.size(); ++j) b.take(of[j]->global[i], numbers_of[v][j], j == 0);
        bound_cells(emt, b, finite);
      }
      for (const ExtremeBound* x : {&env.N, &env.V, &env.M, &env.deflection}) {
        cell(emt, x->value.max, finite);
        cell_int(emt, x->value.max_by);
        cell(emt, x->at_max, finite);
        cell(emt, x->value.min, finite);
        cell_int(emt, x->value.min_by);
        cell(emt, x->at_min, finite);
      }
      emt += '\n';
      for (const StationBounds& b : env.stations) {
        append_int(est, number);
        cell_int(est, e);
        cell(est, b.x, finite);
        const Bound* bounds[3] = {&b.N, &b.V, &b.M};
        for (int q = 0; q < 3; ++q) {
          cell(est, bounds[q]->max, finite);
          cell_int(est, bounds[q]->max_by);
          if (q != 1) concurrent_cells(est, q, 0, b, finite);
          cell(est, bounds[q]->min, finite);
          cell_int(est, bounds[q]->min_by);
          if (q != 1) concurrent_cells(est, q, 1, b, finite);
        }
        est += '\n';
      }
    }
    envelope_members_.written();
    envelope_stations_.written();
  }

  // The summary in the JSON file.
  std::vector<std::string> missed;
  json += "  \"load_states\":[";
  for (std::size_t i = 0; i < count; ++i) {
    const LoadState& ls = m.STATES[i];
    const StateChecks& c = checks[i];
    json += i == 0 ? "\n    {\"kind\":" : ",\n    {\"kind\":";
    json += ls.combination() ? "\"combination\"" : "\"case\"";
    json += ",\"number\":";
    append_int(json, ls.number);
    json += ",\"title\":";
    append_json_string(json, shift_jis_to_utf8(ls.title));
    json += ",\"terms\":";
    if (!ls.combination()) {
      json += "null";
    } else {
      json += '[';
      for (std::size_t t = 0; t < ls.terms.size(); ++t) {
        json += t == 0 ? "{\"factor\":" : ",{\"factor\":";
        append_json_number(json, ls.terms[t].factor);
        json += ",\"case\":";
        append_int(json, ls.terms[t].load_case);
        json += '}';
      }
      json += ']';
    }
    json += ",\n     \"checks\":{\"equilibrium\":{\"fx\":";
    append_json_number(json, c.equilibrium.fx);
    json += ",\"fy\":";
    append_json_number(json, c.equilibrium.fy);
    json += ",\"mz\":";
    append_json_number(json, c.equilibrium.mz);
    json += ",\"relative\":";
    append_json_number(json, c.equilibrium.relative);
    json += "},\"closure\":{\"relative\":";
    append_json_number(json, c.closure);
    json += ",\"element\":";
    append_int(json, c.closure_at);
    json += "},\"residual\":{\"relative\":";
    append_json_number(json, c.residual);
    json += ",\"equation\":";
    append_int(json, c.residual_equation);
    json += "},\"finite\":";
    json += c.finite ? "true" : "false";
    json += ",\"within_tolerance\":";
    json += c.ok() ? "true" : "false";
    json += "}}";
    if (!c.ok()) missed.push_back((ls.combination() ? "combination " : "case ") + std::to_string(ls.number));
  }
  json += "\n  ],\n  \"envelopes\":[";
  for (std::size_t v = 0; v < m.ENVELOPES.size(); ++v) {
    const Envelope& env_v = m.ENVELOPES[v];
    json += v == 0 ? "\n    {\"number\":" : ",\n    {\"number\":";
    append_int(json, env_v.number);
    json += ",\"title\":";
    append_json_string(json, shift_jis_to_utf8(env_v.title));
    json += ",\"combinations\":[";
    for (std::size_t k = 0; k < env_v.combinations.size(); ++k) {
      if (k > 0) json += ',';
      append_int(json, env_v.combinations[k]);
    }
    json += "]}";
  }
  json += m.ENVELOPES.empty() ? "],\n" : "\n  ],\n";
  json += "  \"state_files\":[";
  bool first = true;
  const char* const names[] = {kResultsStateNodes, kResultsStateMembers, kResultsEnvelopeNodes,
                         kResultsEnvelopeMembers, kResultsEnvelopeStations, kResultsStateStations};
  for (std::size_t k = 0; k < (every_station_ ? 6u : 5u); ++k) {
    json += first ? "\"" : ",\"";
    first = false;
    json += names[k];
    json += '"';
  }
  json += "],\n";
  if (!finite) missed.push_back("an envelope");
  return missed;
}

}  // namespace corvane
