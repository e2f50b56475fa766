// How the model is held and joined: its supports, the equations of the element ends, hinges.
#include "plot/restraints.h"

#include <algorithm>
#include <map>
#include <utility>

namespace corvane::plot {

std::vector<int> end_equations(const Results& res, const ElementResult& e) {
  if (!e.equations.empty()) return e.equations;
  const NodeResult* a = res.node(e.a);
  const NodeResult* b = res.node(e.b);
  if (a == nullptr || b == nullptr || !a->equations || !b->equations) return {};
  const int ns = res.beams() ? kSlots : 2;
  std::vector<int> out;
  for (const NodeResult* n : {a, b}) {
    for (int k = 0; k < ns; ++k) out.push_back((*n->equations)[static_cast<std::size_t>(k)]);
  }
  return out;
}

std::map<int, std::array<int, 2>> equation_places(const Results& res) {
  // By the equations the ends carry, never a table as long as the largest number: one
  // element end may carry equation 199999999.
  std::map<int, std::array<int, 2>> at;
  for (const ElementResult& e : res.element_list) {
    const std::vector<int> eq = end_equations(res, e);
    const std::size_t ns = eq.size() / 2;
    for (std::size_t i = 0; i < eq.size(); ++i) {
      if (eq[i] < 1) continue;
      at.try_emplace(eq[i], std::array<int, 2>{i < ns ? e.a : e.b, static_cast<int>(i % ns) + 1});
    }
  }
  return at;
}

namespace {

/// The restrained slots of each node by number (X, Y, rotation), from the equation numbers.
std::map<int, std::array<bool, kSlots>> restrained_by_equations(const Results& res) {
  std::map<int, std::array<bool, kSlots>> out;
  const int ns = res.beams() ? kSlots : 2;
  for (const NodeResult& n : res.node_list) {
    if (!n.equations) continue;
    for (int k = 0; k < ns; ++k) {
      out[n.node][static_cast<std::size_t>(k)] = (*n.equations)[static_cast<std::size_t>(k)] == 0;
    }
  }
  for (const ElementResult& e : res.element_list) {
    if (e.equations.empty()) continue;
    const std::size_t per_end = e.equations.size() / 2;
    for (std::size_t i = 0; i < e.equations.size(); ++i) {
      if (e.equations[i] == 0) out[i < per_end ? e.a : e.b][i % per_end] = true;
    }
  }
  return out;
}

}  // namespace

std::vector<Support> supports_of(const Results& res) {
  std::vector<Support> out;
  const bool beams = res.beams();
  bool reactions = false;
  for (const NodeResult& n : res.node_list) {
    for (const std::optional<double>& r : n.reaction) reactions = reactions || r.has_value();
  }
  const std::map<int, std::array<bool, kSlots>> held =
      reactions ? std::map<int, std::array<bool, kSlots>>{} : restrained_by_equations(res);
  for (const NodeResult& n : res.node_list) {
    Support s;
    s.node = n.node;
    if (reactions) {
      s.x = n.reaction[0].has_value();
      s.y = n.reaction[1].has_value();
      s.r = beams && n.reaction[2].has_value();
    } else if (const auto h = held.find(n.node); h != held.end()) {
      s.x = h->second[0];
      s.y = h->second[1];
      s.r = beams && h->second[2];
    }
    for (const Structure::SlotValue& v : res.structure.springs) {
      if (v.node != n.node) continue;
      const std::size_t k = static_cast<std::size_t>(v.slot - 1);
      s.spring[k] = true;
      (k == 0 ? s.x : k == 1 ? s.y : s.r) = false;  // the spring's reaction: no rigid hold
    }
    if (const double* deg = res.structure.skew_of(n.node); deg != nullptr && n.equations) {
      // The reactions are given in global axes; the turned slots held are those without
      // an equation.
      s.skew = *deg;
      s.x = (*n.equations)[0] == 0 && !s.spring[0];
      s.y = (*n.equations)[1] == 0 && !s.spring[1];
    }
    const bool sprung = s.spring[0] || s.spring[1] || s.spring[2];
    if (!s.x && !s.y && !s.r && !sprung) continue;
    if (!s.x && !s.y && !s.r) {
      s.kind = "spring";
    } else if (s.x && s.y) {
      s.kind = s.r ? "fixed" : "pin";
    } else if (s.y) {
      s.kind = s.r ? "guided-x" : "roller-x";
    } else if (s.x) {
      s.kind = s.r ? "guided-y" : "roller-y";
    } else {
      s.kind = "rotation";
    }
    out.push_back(s);
  }
  return out;
}

std::vector<int> hinge_nodes(const Results& res) {
  if (!res.beams()) return {};
  // The element ends grouped by their translations: an equation is the slot's own, a held
  // slot (0) is held at that node alone. A group whose ends turn by different equations is
  // a hinge at each of its nodes.
  struct End {
    int node, rotation;
  };
  std::map<std::pair<int, int>, std::vector<End>> joined;
  for (const ElementResult& e : res.element_list) {
    const std::vector<int> eq = end_equations(res, e);
    if (eq.size() != 2 * kSlots) continue;
    for (int end = 0; end < 2; ++end) {
      const int node = end == 0 ? e.a : e.b;
      const int* q = &eq[static_cast<std::size_t>(end * kSlots)];
      const std::pair<int, int> key = {q[0] > 0 ? q[0] : -node, q[1] > 0 ? q[1] : -node};
      joined[key].push_back({node, q[2]});
    }
  }
  std::vector<int> out;
  for (const auto& [key, ends] : joined) {
    bool differ = false;
    for (const End& x : ends) differ = differ || x.rotation != ends.front().rotation;
    if (!differ) continue;
    for (const End& x : ends) {
      if (std::find(out.begin(), out.end(), x.node) == out.end()) out.push_back(x.node);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace corvane::plot
