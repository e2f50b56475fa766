// The order of elimination: reverse Cuthill-McKee on the graph of the equations, and the cost
// of an order from the element equations.
#include "solver/ordering.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "io/stop.h"

namespace corvane {

namespace {

// The equations that share an element with each equation, 0-based: those of equation q are
// adj[start[q]] … adj[start[q + 1] - 1], each once.
struct Graph {
  std::int64_t n = 0;
  std::vector<std::int64_t> start;
  std::vector<int> adj;
  int degree(int q) const { return static_cast<int>(start[q + 1] - start[q]); }
};

// Equation k of element e, 0-based, or -1 when it takes no part (0, or outside 1 … NDOFS).
int equation(const Model& m, std::int64_t e, std::int64_t k) {
  const int q = m.NEQELE(e, k);
  return q >= 1 && q <= m.NDOFS ? q - 1 : -1;
}

Graph equation_graph(const Model& m) {
  Graph g;
  g.n = m.NDOFS;
  const std::int64_t n = g.n;
  const std::int64_t rows = m.NEQELE.rows();
  const std::int64_t cols = m.NEQELE.cols();
  // The elements of each equation (an element twice when a link gives it the equation twice).
  std::vector<std::int64_t> first(n + 1, 0);
  for (std::int64_t e = 1; e <= rows; ++e) {
    for (std::int64_t k = 1; k <= cols; ++k) {
      const int q = equation(m, e, k);
      if (q >= 0) ++first[q + 1];
    }
  }
  for (std::int64_t q = 0; q < n; ++q) first[q + 1] += first[q];
  std::vector<int> elements(static_cast<std::size_t>(first[n]));
  {
    std::vector<std::int64_t> fill(first.begin(), first.end() - 1);
    for (std::int64_t e = 1; e <= rows; ++e) {
      for (std::int64_t k = 1; k <= cols; ++k) {
        const int q = equation(m, e, k);
        if (q >= 0) elements[static_cast<std::size_t>(fill[q]++)] = static_cast<int>(e);
      }
    }
  }
  g.start.assign(n + 1, 0);
  std::vector<int> mark(static_cast<std::size_t>(n), -1);
  g.adj.reserve(static_cast<std::size_t>(first[n] * (cols - 1) / 2 + 1));
  for (std::int64_t q = 0; q < n; ++q) {
    g.start[q] = static_cast<std::int64_t>(g.adj.size());
    mark[q] = static_cast<int>(q);
    for (std::int64_t x = first[q]; x < first[q + 1]; ++x) {
      const std::int64_t e = elements[static_cast<std::size_t>(x)];
      for (std::int64_t k = 1; k <= cols; ++k) {
        const int r = equation(m, e, k);
        if (r >= 0 && mark[r] != q) {
          mark[r] = static_cast<int>(q);
          g.adj.push_back(r);
        }
      }
    }
  }
  g.start[n] = static_cast<std::int64_t>(g.adj.size());
  return g;
}

// Breadth-first levels from `root` over the equations not yet placed.
class Levels {
 public:
  explicit Levels(const Graph& g) : g_(g), seen_(static_cast<std::size_t>(g.n), 0) {}

  // The equations reached from `root`, level by level, in `order`; returns the number of
  // levels and leaves the start of the last one in `last`.
  int from(int root, const std::vector<char>& placed, std::vector<int>& order,
           std::size_t& last) {
    ++stamp_;
    order.clear();
    order.push_back(root);
    seen_[root] = stamp_;
    std::size_t begin = 0;
    int depth = 0;
    while (begin < order.size()) {
      const std::size_t end = order.size();
      last = begin;
      ++depth;
      for (std::size_t i = begin; i < end; ++i) {
        const int v = order[i];
        for (std::int64_t a = g_.start[v]; a < g_.start[v + 1]; ++a) {
          const int w = g_.adj[static_cast<std::size_t>(a)];
          if (seen_[w] != stamp_ && !placed[w]) {
            seen_[w] = stamp_;
            order.push_back(w);
          }
        }
      }
      begin = end;
    }
    return depth;
  }

 private:
  const Graph& g_;
  std::vector<int> seen_;
  int stamp_ = 0;
};

// An equation at the far end of the part of the graph that holds `q`: from q, the level
// structure is taken again from an equation of least degree in its last level as long as that
// makes it deeper.
int far_end(const Graph& g, Levels& levels, int q, const std::vector<char>& placed,
            std::vector<int>& order) {
  std::size_t last = 0;
  int root = q;
  int depth = levels.from(root, placed, order, last);
  for (int tries = 0; tries < 16; ++tries) {
    int best = order[last];
    for (std::size_t i = last; i < order.size(); ++i) {
      if (g.degree(order[i]) < g.degree(best)) best = order[i];
    }
    const int d = levels.from(best, placed, order, last);
    if (d <= depth) break;
    root = best;
    depth = d;
  }
  return root;
}

}  // namespace

OrderCost order_cost(const Model& m, const std::vector<int>& place) {
  const std::int64_t n = m.NDOFS;
  auto at = [&](int q) -> std::int64_t { return place.empty() ? q : place[q - 1]; };
  std::vector<std::int64_t> top(static_cast<std::size_t>(n + 1));
  for (std::int64_t p = 1; p <= n; ++p) top[p] = p;
  for (std::int64_t e = 1; e <= m.NEQELE.rows(); ++e) {
    std::int64_t low = n + 1;
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      const int q = m.NEQELE(e, k);
      if (q >= 1 && q <= n) low = std::min(low, at(q));
    }
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      const int q = m.NEQELE(e, k);
      if (q >= 1 && q <= n) top[at(q)] = std::min(top[at(q)], low);
    }
  }
  OrderCost c;
  for (std::int64_t p = 1; p <= n; ++p) {
    const std::int64_t h = p - top[p] + 1;
    c.entries += h;
    c.terms += static_cast<double>(h) * static_cast<double>(h - 1) / 2.0;
  }
  return c;
}

std::vector<int> profile_order(const Model& m) {
  const Graph g = equation_graph(m);
  const std::int64_t n = g.n;
  std::vector<char> placed(static_cast<std::size_t>(n), 0);
  std::vector<int> cm;  // the Cuthill-McKee order, 0-based equations
  cm.reserve(static_cast<std::size_t>(n));
  Levels levels(g);
  std::vector<int> order;
  std::vector<int> next;
  for (std::int64_t q = 0; q < n; ++q) {
    if (placed[q]) continue;
    const int root = far_end(g, levels, static_cast<int>(q), placed, order);
    std::size_t head = cm.size();
    cm.push_back(root);
    placed[root] = 1;
    // Each equation in turn brings in the equations it meets that have no place yet, those of
    // fewer neighbours first (of equal ones the lower number first).
    while (head < cm.size()) {
      const int v = cm[head++];
      next.clear();
      for (std::int64_t a = g.start[v]; a < g.start[v + 1]; ++a) {
        const int w = g.adj[static_cast<std::size_t>(a)];
        if (!placed[w]) {
          placed[w] = 1;
          next.push_back(w);
        }
      }
      std::sort(next.begin(), next.end(), [&](int a, int b) {
        return g.degree(a) != g.degree(b) ? g.degree(a) < g.degree(b) : a < b;
      });
      cm.insert(cm.end(), next.begin(), next.end());
    }
  }
  // Reversed: the place of equation cm[i] is n - i.
  std::vector<int> place(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) place[cm[i]] = static_cast<int>(n - i);
  return place;
}

void choose_order(Model& m) {
  m.IPLACE.create(0);
  m.IEQAT.create(0);
  const std::vector<int> place = profile_order(m);
  if (!(order_cost(m, place).terms < order_cost(m, {}).terms)) return;
  const std::int64_t n = m.NDOFS;
  m.IPLACE.create(n);
  m.IEQAT.create(n);
  for (std::int64_t q = 1; q <= n; ++q) {
    m.IPLACE(q) = place[q - 1];
    m.IEQAT(place[q - 1]) = static_cast<int>(q);
  }
}

NumberingCost numbering_cost(const Model& m) {
  NumberingCost c;
  try {
    c.numbering = order_cost(m, {});
    if (!(c.numbering.terms > kTermsPerSecond)) return c;
    c.reordered = order_cost(m, profile_order(m));
  } catch (const std::bad_alloc&) {
    return c;  // no room to form the order: the run itself does not need it
  }
  c.worth = c.numbering.entries > 4 * c.reordered.entries;
  return c;
}

void refuse_with_order(const Model& m) {
  OrderCost reordered;
  try {
    reordered = order_cost(m, profile_order(m));
    Table1<double> trial;  // mapped, not written: it costs no memory but its reservation
    trial.create(reordered.entries);
  } catch (const std::bad_alloc&) {
    return;  // the order cannot be formed, or its store cannot be had either
  }
  Fatal f = Fatal::memory();
  f.text += ": SYSK in the order of the equation numbers takes " +
            std::to_string(order_cost(m, {}).entries) + " entries, in the order of --reorder " +
            std::to_string(reordered.entries) + ", which fits: run with --reorder";
  throw f;
}

std::string NumberingCost::sentence() const {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.1f",
                static_cast<double>(numbering.entries) / static_cast<double>(reordered.entries));
  return std::string("the numbering of the equations stores ") + ratio +
         " times the profile that --reorder would (" + std::to_string(numbering.entries) +
         " against " + std::to_string(reordered.entries) + " entries of SYSK)";
}

}  // namespace corvane
