// The element matrix of any element of the model, by its family.
#include "elements/element.h"

#include "elements/b2d_lin.h"
#include "elements/t2d_lin.h"

namespace corvane {

void element_matrix(Session& s, std::int64_t e, std::string_view unknown) {
  const Model& m = s.m;
  const int t = m.IESECT(e);
  const int node_a = m.IENODE(e, 1);
  const int node_b = m.IENODE(e, 2);
  switch (m.family()) {
    case Family::truss:
      t2d_lin(s, m.EAEI(t, 1), node_a, node_b);
      return;
    case Family::beam:
      b2d_lin(s, m.EAEI(t, 1), m.EAEI(t, 2), node_a, node_b);
      return;
    case Family::none:
      break;
  }
  stop(s, unknown, "ELE_LIB = " + m.ELE_LIB + " names no element family");
}

}  // namespace corvane
