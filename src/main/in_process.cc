// The run in process: the model read from bytes, the run's stages, and the results tables.
#include "main/in_process.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "elements/member_axes.h"
#include "input/fields.h"
#include "main/run_analysis.h"
#include "results/internal_forces.h"
#include "results/results_file.h"

namespace corvane {

// Runs the analysis on input text held in memory and flattens a solved load state into rows of
// doubles. The constructor reads the model into the one session the methods share, set_section may
// change a section type in it, and solve computes from it. The tables and the results files are
// refused until a solve has completed, and a changed section needs another solve before they
// describe it. The order in which tables() appends its fields has to follow these column lists,
// since a value's position is all that names it.
const std::vector<std::string> kNodeColumns = {
    "node", "x", "y", "eq_x", "eq_y", "eq_rz", "ux", "uy", "rz",
    "reaction_fx", "reaction_fy", "reaction_mz"};
const std::vector<std::string> kMemberColumns = {
    "element", "node_a", "node_b", "section_type", "length", "cos", "sin", "EA", "EI",
    "global_fx_a", "global_fy_a", "global_mz_a", "global_fx_b", "global_fy_b", "global_mz_b",
    "local_x_a", "local_y_a", "local_mz_a", "local_x_b", "local_y_b", "local_mz_b", "closure",
    "N_max", "N_max_at", "N_min", "N_min_at", "V_max", "V_max_at", "V_min", "V_min_at",
    "M_max", "M_max_at", "M_min", "M_min_at", "deflection_max", "deflection_max_at",
    "deflection_min", "deflection_min_at"};
const std::vector<std::string> kStationColumns = {"element", "x", "N", "V", "M", "deflection"};

namespace {

// Pushed by empty() without passing through num(), so a field left blank on purpose does not clear
// the finite mark.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

// Appends a number, noting one that is not finite (an empty field is not such a number).
struct Row {
  // Both members refer to the caller's table and mark. The node, member and station rows share one
  // mark, which num() can only turn false.
  std::vector<double>& out;
  bool& finite;
  void num(double v) {
    if (!std::isfinite(v)) finite = false;
    out.push_back(v);
  }
  void empty(int n = 1) { out.insert(out.end(), static_cast<std::size_t>(n), kEmpty); }
  // The order is that of the column names: N_max, N_max_at, N_min, N_min_at.
  void extreme(const Extreme& x) {
    num(x.max);
    num(x.at_max);
    num(x.min);
    num(x.at_min);
  }
};

}  // namespace

// The session is built on io_, which the class declares before s_ so that it exists first.
InProcessRun::InProcessRun(std::string input, bool reorder) : s_(io_) {
  // The session as the program's run sets it up.
  s_.input_bytes = std::move(input);
  s_.input_given = true;
  s_.keep_input = true;  // the check of the input (its note, a stop's cause) walks them
  s_.numbering_note = true;
  s_.reorder = reorder;
  try {
    read_stages(s_);
  } catch (const Stop& st) {
    // The stop's line is made here because the session it is made from is gone once the
    // constructor has thrown.
    throw StoppedInProcess{st, stop_line(s_, st)};
  }
}

void InProcessRun::set_section(int type, const std::string& ea, const std::string& ei) {
  Model& m = s_.m;
  if (type < 1 || type > m.NSECTS) {
    throw Stop{"section type " + std::to_string(type) + " is not in 1 ... " +
                   std::to_string(m.NSECTS),
               ""};
  }
  // Each value as (SECTYP) takes a word: 80 columns, blank-padded.
  auto word = [](const std::string& w) {
    // At most 79 characters leaves at least one blank after the word in its 80 columns.
    if (w.empty() || w.size() >= static_cast<std::size_t>(kLineWidth) ||
        w.find(' ') != std::string::npos) {
      throw Stop{"a section value must be one word of 1 to 79 characters: \"" + escaped(w) + "\"",
                 ""};
    }
    // "210.0" becomes its 5 characters followed by 75 blanks.
    std::string padded(kLineWidth, ' ');
    padded.replace(0, w.size(), w);
    return padded;
  };
  // Both words are read before either value is stored, so an exception from the second leaves EA
  // unchanged too.
  const double a = get_real(s_, word(ea));
  const double i = get_real(s_, word(ei));
  m.EAEI(type, 1) = a;
  m.EAEI(type, 2) = i;
}

void InProcessRun::solve() {
  // What an earlier solve found is found again, or not, by this one.
  s_.reached = Reached::input;
  // input_not_finite is not cleared with these: the input is not read again, so what was found in
  // it still holds.
  s_.results_not_finite = false;
  s_.shape_not_finite = false;
  s_.stop_message.clear();
  try {
    solve_stages(s_);
  } catch (const Stop& st) {
    throw StoppedInProcess{st, stop_line(s_, st)};
  }
}

std::vector<std::string> InProcessRun::take_warnings() {
  std::vector<std::string> w;
  // The swap leaves the platform's list empty, so a warning is handed out once.
  w.swap(io_.warnings);
  return w;
}

ResultTables InProcessRun::tables(std::size_t state, int stations) {
  const Model& m = s_.m;
  if (!solved()) throw std::logic_error("the model has not been solved");
  if (state >= m.STATES.size()) throw std::out_of_range("no such load state");
  const LoadState& ls = m.STATES[state];
  ResultTables t;
  Supports sup;
  supports(s_, ls, sup);

  // Slots per node: 6 DOFs per element give 3, while 4 give 2 and leave the rotation fields empty.
  const int ns = m.NDOFEL / 2;
  t.nodes.reserve(static_cast<std::size_t>(m.NODES) * kNodeColumns.size());
  Row n{t.nodes, t.finite};
  for (std::int64_t k = 1; k <= m.NODES; ++k) {
    n.num(static_cast<double>(k));
    n.num(m.XYNODE(k, 1));
    n.num(m.XYNODE(k, 2));
    for (int j = 1; j <= 3; ++j) {
      if (m.INPNEQ == 1 || j > ns) n.empty();
      else n.num(m.NEQNOD(k, j));
    }
    for (int j = 0; j < 3; ++j) {
      // The arrays keep three places per node whatever ns is: node 2, slot Y is at (2 - 1) * 3 + 1
      // = 4.
      if (j < ns) n.num(sup.displacement[(k - 1) * 3 + j]);
      else n.empty();
    }
    for (int j = 0; j < 3; ++j) {
      const std::size_t at = (k - 1) * 3 + j;
      // A free slot gets an empty field rather than a zero, which would read as a computed
      // reaction.
      if (j < ns && sup.restrained[at] != 0) n.num(sup.reaction[at]);
      else n.empty();
    }
  }

  const bool beam = m.family() == Family::beam;
  t.members.reserve(static_cast<std::size_t>(m.MENTS) * kMemberColumns.size());
  t.stations.reserve(static_cast<std::size_t>(m.MENTS) * (beam ? stations + 2 : 2) *
                     kStationColumns.size());
  Row e{t.members, t.finite};
  Row st{t.stations, t.finite};
  MemberResult r;
  for (std::int64_t el = 1; el <= m.MENTS; ++el) {
    // Takes the force scale that supports() has set in sup, so that call has to come first.
    member_result(m, ls, static_cast<int>(el), stations, sup.force_scale, r);
    const int a = m.IENODE(el, 1), b = m.IENODE(el, 2);
    const int type = m.IESECT(el);
    const MemberAxes g = member_axes(m, a, b);
    e.num(static_cast<double>(el));
    e.num(a);
    e.num(b);
    e.num(type);
    e.num(g.L);
    e.num(g.cos);
    e.num(g.sin);
    e.num(m.EAEI(type, 1));
    if (beam) e.num(m.EAEI(type, 2));
    else e.empty();
    const int per_end = r.dofs / 2;
    for (const double* f : {r.global, r.local}) {
      for (int i = 0; i < r.dofs; ++i) {
        e.num(f[i]);
        // With two forces per end, a blank after the second and the fourth fills the moment
        // columns and keeps end b in its own.
        if (per_end == 2 && i % 2 == 1) e.empty();
      }
    }
    e.num(r.closure);
    e.extreme(r.N);
    e.extreme(r.V);
    e.extreme(r.M);
    e.extreme(r.deflection);
    // The largest closure and its element, folded in element order as the results file does.
    if (!(r.closure <= t.closure)) {
      // A tie keeps the earlier element, and closures that are all 0 leave the element at 0.
      t.closure = r.closure;
      t.closure_element = el;
    }
    for (const Station& x : r.stations) {
      st.num(static_cast<double>(el));
      st.num(x.x);
      st.num(x.N);
      st.num(x.V);
      st.num(x.M);
      st.num(x.deflection);
    }
  }

  t.equilibrium = equilibrium(m, ls, sup);
  t.residual = sup.residual;
  t.residual_equation = sup.residual_equation;
  // These six values do not go through a Row, so their finiteness is tested here.
  for (double v : {t.equilibrium.fx, t.equilibrium.fy, t.equilibrium.mz,
                   t.equilibrium.relative, t.closure, t.residual}) {
    if (!std::isfinite(v)) t.finite = false;
  }
  if (s_.input_not_finite || s_.results_not_finite || s_.shape_not_finite) t.finite = false;
  // A NaN fails its comparison, so it can never count as within the tolerance.
  const bool ok = t.equilibrium.relative <= kResultsTolerance &&
                  t.closure <= kResultsTolerance && t.residual <= kResultsTolerance;
  t.within_tolerance = ok && t.finite;
  return t;
}

std::map<std::string, std::string> InProcessRun::results_files(int stations) {
  if (!solved()) throw std::logic_error("the model has not been solved");
  std::map<std::string, std::string> files;
  // The platform holds a pointer to this local map, so it is reset on both ways out; otherwise it
  // would outlive the map.
  io_.results_in_memory = &files;
  try {
    write_results(s_, stations, nullptr);
  } catch (...) {
    io_.results_in_memory = nullptr;
    throw;
  }
  io_.results_in_memory = nullptr;
  return files;
}

}  // namespace corvane
