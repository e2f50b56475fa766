// The report blocks of the further cases, the linear combinations and the envelopes.
#include "results/load_state_report.h"

#include <string>

#include "elements/post_sysk.h"
#include "io/report.h"
#include "results/envelopes.h"
#include "results/numbers.h"
#include "solver/ldlt.h"

namespace corvane {

namespace {

// The layout is built on the first call and shared by the blocks that print a ready-made string as
// one line.
const Layout& text() {
  static const Layout t{"A"};
  return t;
}

// The heading of a block: what the state is, its number and title.
void heading(Session& s, const char* kind, int number, const std::string& title) {
  static const Layout head{"\" +==== \",A,I6,\" : \",A"};
  s.out.put(head, {kind, number, title});
}

// A combination's terms as one line: "   = 1.35 x case 1 + 1.5 x case 2".
std::string terms_line(const LoadState& c) {
  std::string t = "   =";
  for (std::size_t i = 0; i < c.terms.size(); ++i) {
    const CombinationTerm& term = c.terms[i];
    double f = term.factor;
    // From the second term on, the sign becomes the joining operator and the factor its magnitude:
    // factors 1.35 and -1.5 give "= 1.35 x case 1 - 1.5 x case 2". A negative first factor keeps
    // its own minus.
    if (i > 0) {
      t += f < 0.0 ? " -" : " +";
      if (f < 0.0) f = -f;
    }
    t += ' ';
    append_json_number(t, f);
    t += " x case " + std::to_string(term.load_case);
  }
  return t;
}

void state_block(Session& s, const LoadState& ls) {
  open_outfile(s);
  if (ls.combination()) {
    heading(s, "Combination", ls.number, ls.title);
    s.out.put(text(), {terms_line(ls)});
  } else {
    // Padded to the 11 characters of "Combination", so that the numbers line up in the headings.
    heading(s, "Load Case  ", ls.number, ls.title);
  }
  // IPSOLV switches only the solution rows; the end forces are listed either way.
  if (s.m.IPSOLV != 0) list_solution_rows(s, ls);
  list_end_forces(s, ls);
  close_outfile(s);
}

void envelope_block(Session& s, const Envelope& env) {
  const Model& m = s.m;
  static const Layout member{
      "\" +---- Envelope of End Forces for <\",I6,\"> ------------------------------+\""};
  static const Layout row{
      "TR6,\"     row#:\",I6,\"  max:\",E11.4,\" comb.\",I6,\"  min:\",E11.4,\" comb.\",I6"};
  const std::vector<Bound> b = end_force_bounds(m, env);
  open_outfile(s);
  heading(s, "Envelope   ", env.number, env.title);
  std::string of = "   of combinations";
  for (int c : env.combinations) of += ' ' + std::to_string(c);
  s.out.put(text(), {of});
  // Runs on across members, so b must hold NDOFEL bounds for each element, in element order: with
  // NDOFEL = 6, row 1 of element 2 reads b[6].
  std::size_t at = 0;
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    s.out.put(member, {e});
    for (int i = 1; i <= m.NDOFEL; ++i, ++at) {
      s.out.put(row, {i, b[at].max, b[at].max_by, b[at].min, b[at].min_by});
    }
  }
  close_outfile(s);
}

}  // namespace

void report_load_states(Session& s) {
  const Model& m = s.m;
  // Starts at 1 because STATES[0] is case 1, which is not among the further states.
  for (std::size_t i = 1; i < m.STATES.size(); ++i) state_block(s, m.STATES[i]);
  for (const Envelope& env : m.ENVELOPES) envelope_block(s, env);
}

}  // namespace corvane
