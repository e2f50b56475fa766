// A model written as an input text, analysed in-process, and its results as the results
// files give them: reactions, member stations and extremes, the checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "main/run_analysis.h"
#include "results/internal_forces.h"
#include "results/reactions.h"
#include "test_support.h"

namespace corvane::testing {

/// The text of a model file: `family` "B2D_LIN" or "T2D_LIN", `inpneq` 0 or 1, and the bodies
/// of the sections from (NODE) on, each a string of lines; `after_load` the sections between
/// (LOAD) and (QUIT).
inline std::string model_file(const std::string& family, int nodes, int elements,
                              int sections, const std::string& node, const std::string& ele,
                              const std::string& sectyp, const std::string& dof,
                              const std::string& load, int inpneq = 0,
                              const std::string& after_load = "") {
  return "(MEMO)\nresults test model\nEND\n(SYSTEM)\nELE_LIB = " + family +
         "\nMENTS = " + std::to_string(elements) + "\nNODES = " + std::to_string(nodes) +
         "\nNSECTS = " + std::to_string(sections) + "\nINPNEQ = " + std::to_string(inpneq) +
         "\nEND\n(NODE)\n" + node + "END\n(ELE)\n" + ele + "END\n(SECTYP)\n" + sectyp +
         "END\n(DOF)\n" + dof + "END\n(LOAD)\n" + load + "END\n" + after_load + "(QUIT)\n";
}

/// A model analysed to its end, with the results of every member.
struct SolvedModel {
  explicit SolvedModel(const std::string& input, int stations = 11) {
    sb.input(input);
    outcome = sb.run(run_analysis);
    EXPECT_EQ("", outcome) << sb.io.console.substr(sb.io.console.size() > 600 ? sb.io.console.size() - 600 : 0);
    if (!outcome.empty()) return;
    const Model& m = sb.s.m;
    supports(sb.s, m.case1(), sup);
    eq = equilibrium(m, m.case1(), sup);
    members.resize(static_cast<std::size_t>(m.MENTS));
    for (int e = 1; e <= m.MENTS; ++e) {
      member_result(m, m.case1(), e, stations, sup.force_scale, members[e - 1]);
    }
  }

  /// The reaction on slot k (1 X, 2 Y, 3 moment) of node n; NaN when the slot has none.
  double reaction(int n, int k) const {
    const std::size_t at = (n - 1) * 3 + (k - 1);
    return sup.restrained[at] != 0 ? sup.reaction[at] : std::nan("");
  }
  double displacement(int n, int k) const { return sup.displacement[(n - 1) * 3 + (k - 1)]; }
  const MemberResult& member(int e) const { return members[e - 1]; }
  /// The station of element e at x (which must be one).
  const Station& station(int e, double x) const {
    for (const Station& s : member(e).stations) {
      if (std::fabs(s.x - x) <= 1e-12 * (1.0 + std::fabs(x))) return s;
    }
    ADD_FAILURE() << "no station at x = " << x << " on element " << e;
    static const Station none;
    return none;
  }
  double worst_closure() const {
    double w = 0.0;
    for (const MemberResult& r : members) w = std::fmax(w, r.closure);
    return w;
  }

  Sandbox sb;
  std::string outcome;
  Supports sup;
  Equilibrium eq;
  std::vector<MemberResult> members;
};

}  // namespace corvane::testing
