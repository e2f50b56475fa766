// Reading corvane_res.json into the tables that corvane-plot draws.
#include "plot/results_file.h"

#include "plot/json_reader.h"
#include "plot/text.h"

namespace corvane::plot {
namespace {

/// Reads an array of exactly `n` numbers (or nulls, kept as nullopt) into `out`.
template <std::size_t n>
void read_fixed(JsonReader& r, std::array<double, n>& out, const char* what) {
  std::size_t k = 0;
  r.array([&] {
    if (k == n) r.fail(std::string(what) + " has more than " + std::to_string(n) + " numbers");
    out[k++] = r.number();
  });
  if (k != n) r.fail(std::string(what) + " has fewer than " + std::to_string(n) + " numbers");
}

std::vector<double> read_numbers(JsonReader& r) {
  std::vector<double> v;
  r.array([&] { v.push_back(r.number()); });
  return v;
}

/// {"ux": …, "uy": …, "rz": …} or {"fx": …, "fy": …, "mz": …}: each a number or null.
void read_slots(JsonReader& r, std::array<std::optional<double>, kSlots>& out,
                const char* (&names)[kSlots]) {
  if (r.null()) return;
  r.object([&](std::string_view key) {
    for (int k = 0; k < kSlots; ++k) {
      if (key == names[k]) {
        out[static_cast<std::size_t>(k)] = r.number_or_null();
        return;
      }
    }
    r.skip();
  });
}

NodeResult read_node(JsonReader& r) {
  static const char* displacement[kSlots] = {"ux", "uy", "rz"};
  static const char* reaction[kSlots] = {"fx", "fy", "mz"};
  NodeResult n;
  r.object([&](std::string_view key) {
    if (key == "node") {
      n.node = r.integer();
    } else if (key == "x") {
      n.x = r.number();
    } else if (key == "y") {
      n.y = r.number();
    } else if (key == "equations") {
      if (r.null()) return;
      std::array<int, kSlots> eq{};
      std::size_t k = 0;
      r.array([&] {
        if (k == kSlots) r.fail("a node has more than three equation numbers");
        eq[k++] = r.integer();
      });
      // A truss node may list its two translations only.
      if (k < 2) r.fail("a node has fewer than two equation numbers");
      n.equations = eq;
    } else if (key == "displacement") {
      read_slots(r, n.displacement, displacement);
    } else if (key == "reaction") {
      read_slots(r, n.reaction, reaction);
    } else {
      r.skip();
    }
  });
  return n;
}

Extreme read_extreme(JsonReader& r) {
  Extreme e;
  r.object([&](std::string_view key) {
    if (key == "max") {
      e.max = r.number();
    } else if (key == "at_max") {
      e.at_max = r.number();
    } else if (key == "min") {
      e.min = r.number();
    } else if (key == "at_min") {
      e.at_min = r.number();
    } else {
      r.skip();
    }
  });
  return e;
}

Station read_station(JsonReader& r) {
  Station s;
  r.object([&](std::string_view key) {
    if (key == "x") {
      s.x = r.number();
    } else if (key == "N") {
      s.N = r.number();
    } else if (key == "V") {
      s.V = r.number();
    } else if (key == "M") {
      s.M = r.number();
    } else if (key == "deflection") {
      s.deflection = r.number();
    } else {
      r.skip();
    }
  });
  return s;
}

ElementResult read_element(JsonReader& r) {
  ElementResult e;
  r.object([&](std::string_view key) {
    if (key == "element") {
      e.element = r.integer();
    } else if (key == "nodes") {
      std::array<double, 2> ab{};
      read_fixed(r, ab, "\"nodes\" of an element");
      e.a = static_cast<int>(ab[0]);
      e.b = static_cast<int>(ab[1]);
    } else if (key == "section_type") {
      e.section_type = r.integer();
    } else if (key == "equations") {
      if (r.null()) return;
      r.array([&] { e.equations.push_back(r.integer()); });
      if (e.equations.size() != 4 && e.equations.size() != 6) {
        r.fail("an element has " + std::to_string(e.equations.size()) +
               " equation numbers, not 4 or 6");
      }
    } else if (key == "length") {
      e.length = r.number();
    } else if (key == "cos") {
      e.cos = r.number();
    } else if (key == "sin") {
      e.sin = r.number();
    } else if (key == "EA") {
      e.EA = r.number();
    } else if (key == "EI") {
      e.EI = r.number_or_null();
    } else if (key == "end_forces_global") {
      if (!r.null()) e.end_forces_global = read_numbers(r);
    } else if (key == "end_forces_local") {
      if (!r.null()) e.end_forces_local = read_numbers(r);
    } else if (key == "stations") {
      if (!r.null()) r.array([&] { e.stations.push_back(read_station(r)); });
    } else if (key == "extremes") {
      if (r.null()) return;
      e.has_extremes = true;
      r.object([&](std::string_view k) {
        if (k == "N") {
          e.N = read_extreme(r);
        } else if (k == "V") {
          e.V = read_extreme(r);
        } else if (k == "M") {
          e.M = read_extreme(r);
        } else if (k == "deflection") {
          e.deflection = read_extreme(r);
        } else {
          r.skip();
        }
      });
    } else if (key == "distributed_load") {
      if (r.null()) return;
      r.object([&](std::string_view k) {
        if (k == "global") {
          read_fixed(r, e.load.global, "\"global\" of a distributed load");
        } else if (k == "local") {
          read_fixed(r, e.load.local, "\"local\" of a distributed load");
        } else {
          r.skip();
        }
      });
    } else {
      r.skip();
    }
  });
  return e;
}

NodalLoad read_nodal_load(JsonReader& r) {
  NodalLoad l;
  r.object([&](std::string_view key) {
    // A load of the element form has no node and slot, one of the node form may have no
    // equation: each may be null.
    if (key == "node") {
      l.node = r.null() ? 0 : r.integer();
    } else if (key == "slot") {
      l.slot = r.null() ? 0 : r.integer();
    } else if (key == "equation") {
      l.equation = r.null() ? 0 : r.integer();
    } else if (key == "value") {
      l.value = r.number();
    } else {
      r.skip();
    }
  });
  return l;
}

void read_model(JsonReader& r, Results& res) {
  r.object([&](std::string_view key) {
    if (key == "family") {
      res.family = r.string();
    } else if (key == "nodes") {
      res.nodes = r.integer();
    } else if (key == "elements") {
      res.elements = r.integer();
    } else if (key == "section_types") {
      res.section_types = r.integer();
    } else if (key == "equations") {
      if (r.null()) return;  // a run stopped before its equations were numbered
      res.equations = r.integer();
    } else if (key == "memo") {
      r.array([&] { res.memo.push_back(r.string()); });
    } else {
      r.skip();
    }
  });
}

void read_checks(JsonReader& r, Checks& c) {
  if (r.null()) return;
  c.present = true;
  auto relative = [&](double& out) {
    if (r.null()) return;
    r.object([&](std::string_view k) {
      if (k == "relative") {
        out = r.number();
      } else {
        r.skip();
      }
    });
  };
  r.object([&](std::string_view key) {
    if (key == "equilibrium") {
      if (r.null()) return;
      r.object([&](std::string_view k) {
        if (k == "fx") {
          c.eq_fx = r.number();
        } else if (k == "fy") {
          c.eq_fy = r.number();
        } else if (k == "mz") {
          c.eq_mz = r.number();
        } else if (k == "relative") {
          c.eq_relative = r.number();
        } else {
          r.skip();
        }
      });
    } else if (key == "closure") {
      relative(c.closure);
    } else if (key == "residual") {
      relative(c.residual);
    } else if (key == "within_tolerance") {
      c.within_tolerance = r.boolean();
    } else {
      r.skip();
    }
  });
}

}  // namespace

std::string_view Results::stop_text() const {
  return stop_reason.empty() ? trim(stop_message) : std::string_view(stop_reason);
}

const NodeResult* Results::node(int number) const {
  const std::size_t i = static_cast<std::size_t>(number) - 1;
  if (number >= 1 && i < node_list.size() && node_list[i].node == number) return &node_list[i];
  for (const NodeResult& n : node_list) {
    if (n.node == number) return &n;
  }
  return nullptr;
}

Results parse_results(std::string_view text, std::string_view name) {
  JsonReader r(text, name);
  Results res;
  bool format = false;
  r.object([&](std::string_view key) {
    if (key == "format") {
      if (r.string() != "corvane-results") r.fail("not a corvane results file (\"format\")");
      format = true;
    } else if (key == "version") {
      const int v = r.integer();
      if (v != 1) {
        r.fail("results file version " + std::to_string(v) +
               "; this corvane-plot reads version 1");
      }
    } else if (key == "status") {
      const std::string s = r.string();
      if (s != "complete" && s != "stopped") r.fail("\"status\" is neither complete nor stopped");
      res.stopped = s == "stopped";
    } else if (key == "stop_message") {
      res.stop_message = r.string_or_null().value_or("");
    } else if (key == "stop_reason") {
      res.stop_reason = r.string_or_null().value_or("");
    } else if (key == "model") {
      read_model(r, res);
    } else if (key == "nodes") {
      r.array([&] { res.node_list.push_back(read_node(r)); });
    } else if (key == "elements") {
      r.array([&] { res.element_list.push_back(read_element(r)); });
    } else if (key == "nodal_loads") {
      r.array([&] { res.nodal_loads.push_back(read_nodal_load(r)); });
    } else if (key == "loads_on_restrained_slots") {
      r.array([&] { res.loads_on_restrained_slots.push_back(read_nodal_load(r)); });
    } else if (key == "checks") {
      read_checks(r, res.checks);
    } else {
      r.skip();
    }
  });
  r.finish();
  if (!format) r.fail("not a corvane results file (no \"format\")");
  return res;
}

}  // namespace corvane::plot
