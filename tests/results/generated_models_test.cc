// Hundreds of generated frames and trusses, each written in both forms of the equation
// numbering: every solution is in equilibrium as a whole and every member closes on its end
// forces at B to 1e-10, and the two forms give the same reactions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "generated_model.h"

namespace corvane::testing {
namespace {

TEST(GeneratedModels, EquilibriumAndClosureInBothNumberingForms) {
  std::mt19937 gen(1515);
  int hinged = 0, dropped = 0;
  for (int i = 0; i < 300; ++i) {
    const bool beam = i % 2 == 0;
    const Generated g = generate(gen, beam);
    SolvedModel by_node(g.text(false));
    SolvedModel by_element(g.text(true));
    ASSERT_EQ("", by_node.outcome) << g.text(false);
    ASSERT_EQ("", by_element.outcome) << g.text(true);
    for (const SolvedModel* r : {&by_node, &by_element}) {
      EXPECT_LT(r->eq.relative, 1e-10) << g.text(r == &by_element);
      EXPECT_LT(r->worst_closure(), 1e-10) << g.text(r == &by_element);
      EXPECT_LT(r->sup.residual, 1e-10) << g.text(r == &by_element);
    }
    // The same structure numbered either way: the same reactions, except that a load on a
    // support goes into its reaction in the node form, while the element form drops it
    // (it names no slot there).
    int ndofs = 0;
    const auto eq = g.numbering(ndofs);
    std::vector<double> on_support(g.xy.size() * 3, 0.0);
    for (const auto& p : g.loads.nodal) {
      if (eq[p.node - 1][p.slot - 1] == 0) {
        on_support[(p.node - 1) * 3 + (p.slot - 1)] += p.value;
        ++dropped;
      }
    }
    double scale = 1.0;
    for (double v : by_element.sup.reaction) scale = std::fmax(scale, std::fabs(v));
    for (std::size_t n = 1; n <= g.xy.size(); ++n) {
      for (int k = 1; k <= (beam ? 3 : 2); ++k) {
        const double a = by_node.reaction(static_cast<int>(n), k);
        const double b = by_element.reaction(static_cast<int>(n), k);
        ASSERT_EQ(std::isnan(a), std::isnan(b)) << "node " << n << " slot " << k;
        if (!std::isnan(a)) {
          EXPECT_NEAR(b - on_support[(n - 1) * 3 + (k - 1)], a, 1e-12 * scale);
        }
      }
    }
    hinged += g.codes.back() == "AB1";
  }
  // The generator reached every kind of model it is meant to.
  EXPECT_GT(hinged, 10);
  EXPECT_GT(dropped, 10);
}

}  // namespace
}  // namespace corvane::testing
