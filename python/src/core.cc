// corvane._core: the run in process for Python. A model is read from its input bytes once and
// solved by the program's own stages; the results come back as numpy arrays that own the
// tables the library filled (no copy), and a stop or a fatal error is raised as
// corvane.Stopped or corvane.FatalError with the text of the program's line on standard
// error. The GIL is released while a run reads, assembles, decomposes, solves and recovers,
// unless its last solve took less time than handing the GIL to another thread and back costs.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "input/fields.h"
#include "io/stop.h"
#include "main/in_process.h"
#include "plot/diagrams.h"
#include "results/results_file.h"
#include "plot/html_page.h"
#include "plot/plot_error.h"
#include "plot/results_file.h"

namespace py = pybind11;

namespace {

// A run with the lock that keeps two Python threads from working on it at once (each thread
// should have a run of its own; one shared is safe, only not parallel).
struct Run {
  std::unique_ptr<corvane::InProcessRun> run;
  std::mutex busy;
  // How long the last solve took (-1: not solved yet) and whether it kept the GIL; atomic, as
  // a thread reads them before it waits for the run.
  std::atomic<double> last_seconds{-1.0};
  std::atomic<bool> kept_gil{false};
};

// A solve shorter than this keeps the GIL. Releasing it wakes a thread that waits for it, and
// taking it back waits for that thread: some 20 to 30 microseconds of the GIL's time go to
// each such hand-over when several threads call in, so for solves shorter than that, threads
// that release it are slower together than one thread alone. A held GIL is handed over only
// at the interpreter's switch interval, so short solves from several threads go as fast as
// from one.
std::atomic<double> keep_gil_below{30e-6};

// Runs work under the run's lock, without the GIL unless the run's last solve was short (or
// another thread holds the run: it is waited for without the GIL). The work of a solve
// (timed) is its time for the next; the tables of a further load state (not timed) take
// less than a solve.
template <class Work>
void run_work(Run& r, bool timed, Work&& work) {
  using clock = std::chrono::steady_clock;
  const double last = r.last_seconds.load(std::memory_order_relaxed);
  const auto finish = [&](clock::time_point start, bool kept) {
    if (!timed) return;
    r.last_seconds.store(std::chrono::duration<double>(clock::now() - start).count(),
                         std::memory_order_relaxed);
    r.kept_gil.store(kept, std::memory_order_relaxed);
  };
  if (last >= 0 && last < keep_gil_below.load(std::memory_order_relaxed)) {
    std::unique_lock<std::mutex> hold(r.busy, std::try_to_lock);
    if (hold.owns_lock()) {
      const clock::time_point start = clock::now();
      work();
      finish(start, true);
      return;
    }
  }
  py::gil_scoped_release free;
  const std::lock_guard<std::mutex> hold(r.busy);
  const clock::time_point start = clock::now();
  work();
  finish(start, false);
}

// The rows of a table as a 2-D array that owns them.
py::array_t<double> owned_array(std::vector<double>&& values, std::size_t columns) {
  auto* owner = new std::vector<double>(std::move(values));
  py::capsule free_when_done(owner, [](void* p) { delete static_cast<std::vector<double>*>(p); });
  const std::size_t rows = owner->size() / columns;
  return py::array_t<double>({rows, columns},
                             {columns * sizeof(double), sizeof(double)}, owner->data(),
                             free_when_done);
}

py::dict checks_dict(const corvane::ResultTables& t) {
  py::dict eq;
  eq["fx"] = t.equilibrium.fx;
  eq["fy"] = t.equilibrium.fy;
  eq["mz"] = t.equilibrium.mz;
  eq["relative"] = t.equilibrium.relative;
  py::dict closure;
  closure["relative"] = t.closure;
  closure["element"] = t.closure_element;
  py::dict residual;
  residual["relative"] = t.residual;
  residual["equation"] = t.residual_equation;
  py::dict c;
  c["equilibrium"] = eq;
  c["closure"] = closure;
  c["residual"] = residual;
  c["tolerance"] = corvane::kResultsTolerance;
  c["finite"] = t.finite;
  c["within_tolerance"] = t.within_tolerance;
  return c;
}

py::dict model_dict(const corvane::Model& m) {
  py::dict d;
  d["family"] = m.ELE_LIB;
  d["numbering"] = m.INPNEQ == 1 ? "element" : "node";
  d["nodes"] = m.NODES;
  d["elements"] = m.MENTS;
  d["section_types"] = m.NSECTS;
  d["equations"] = m.NDOFS;
  py::list states;
  for (const corvane::LoadState& ls : m.STATES) {
    py::dict st;
    st["number"] = ls.number;
    st["title"] = py::bytes(ls.title);  // Shift-JIS bytes as read
    st["combination"] = ls.combination();
    states.append(st);
  }
  d["states"] = states;
  return d;
}

py::dict tables_dict(corvane::ResultTables&& t) {
  py::dict d;
  d["nodes"] = owned_array(std::move(t.nodes), corvane::kNodeColumns.size());
  d["members"] = owned_array(std::move(t.members), corvane::kMemberColumns.size());
  d["stations"] = owned_array(std::move(t.stations), corvane::kStationColumns.size());
  d["checks"] = checks_dict(t);
  return d;
}

corvane::plot::Diagram diagram_of(const std::string& letter) {
  for (corvane::plot::Diagram d : corvane::plot::kDiagrams) {
    if (letter == corvane::plot::diagram_letter(d)) return d;
  }
  throw py::value_error("a diagram is \"N\", \"V\" or \"M\", not \"" + letter + "\"");
}

}  // namespace

PYBIND11_MODULE(_core, mod) {
  mod.doc() = "corvane's analysis in process (use the corvane package, not this module)";

  // The exceptions are classes of the corvane package; a stop carries the text of the line
  // "corvane: stopped: ..." with its two parts, a fatal error its line and exit status.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const corvane::StoppedInProcess& st) {
      py::object cls = py::module_::import("corvane.errors").attr("Stopped");
      PyErr_SetObject(cls.ptr(), py::make_tuple(st.line, st.stop.what, st.stop.where).ptr());
    } catch (const corvane::Stop& st) {
      py::object cls = py::module_::import("corvane.errors").attr("Stopped");
      PyErr_SetObject(cls.ptr(), py::make_tuple(st.line(), st.what, st.where).ptr());
    } catch (const corvane::Fatal& f) {
      py::object cls = py::module_::import("corvane.errors").attr("FatalError");
      PyErr_SetObject(cls.ptr(), py::make_tuple(f.line(), f.status,
                                                f.note.empty() ? "" : "corvane: " + f.note).ptr());
    } catch (const std::bad_alloc&) {
      const corvane::Fatal f = corvane::Fatal::memory();
      py::object cls = py::module_::import("corvane.errors").attr("FatalError");
      PyErr_SetObject(cls.ptr(), py::make_tuple(f.line(), f.status).ptr());
    } catch (const corvane::plot::PlotError& e) {
      PyErr_SetString(PyExc_ValueError, ("corvane-plot: " + e.message).c_str());
    }
  });

  py::class_<Run>(mod, "Run")
      .def(py::init([](py::bytes input, bool reorder) {
             std::string text = input;
             auto r = std::make_unique<Run>();
             py::gil_scoped_release free;
             r->run = std::make_unique<corvane::InProcessRun>(std::move(text), reorder);
             return r;
           }),
           py::arg("input"), py::arg("reorder") = false,
           "Reads the model from the bytes of an input file (reorder: as --reorder).")
      .def(
          "set_section",
          [](Run& r, int type, const std::string& ea, const std::string& ei) {
            // A fraction of a microsecond: handing the GIL to another thread and taking it
            // back would cost more than the work.
            const std::lock_guard<std::mutex> hold(r.busy);
            r.run->set_section(type, ea, ei);
          },
          py::arg("type"), py::arg("ea"), py::arg("ei"),
          "Sets EA and EI of a section type from the words an input line would give.")
      .def(
          "solve",
          [](Run& r) { run_work(r, true, [&] { r.run->solve(); }); },
          "Solves the model (assembly, decomposition, solution, member end forces).")
      .def(
          "tables",
          [](Run& r, std::size_t state, int stations) {
            corvane::ResultTables t;
            run_work(r, false, [&] { t = r.run->tables(state, stations); });
            return tables_dict(std::move(t));
          },
          py::arg("state") = 0, py::arg("stations") = 11,
          "The results tables of a load state (0: case 1) and its checks.")
      .def(
          "solve_tables",
          [](Run& r, std::size_t state, int stations) {
            // The solve and the tables in one stretch (without the GIL unless short).
            corvane::ResultTables t;
            std::vector<std::string> warnings;
            run_work(r, true, [&] {
              r.run->solve();
              t = r.run->tables(state, stations);
              warnings = r.run->take_warnings();
            });
            py::dict d = tables_dict(std::move(t));
            d["warnings"] = warnings;
            return d;
          },
          py::arg("state") = 0, py::arg("stations") = 11,
          "solve(), tables() and take_warnings() at once.")
      .def(
          "sweep",
          [](Run& r, int type, const std::vector<std::string>& ea,
             const std::vector<std::string>& ei, std::size_t state, int stations) {
            if (ea.size() != ei.size()) throw py::value_error("as many EA words as EI words");
            // Every variant solved and its tables formed without the GIL; the tables of all
            // variants one after another in three arrays.
            corvane::ResultTables all;
            std::vector<corvane::ResultTables> checks(ea.size());
            std::vector<std::size_t> station_rows(ea.size());
            std::size_t done = 0;
            std::optional<corvane::StoppedInProcess> stopped;
            {
              py::gil_scoped_release free;
              const std::lock_guard<std::mutex> hold(r.busy);
              try {
                for (; done < ea.size(); ++done) {
                  r.run->set_section(type, ea[done], ei[done]);
                  r.run->solve();
                  corvane::ResultTables t = r.run->tables(state, stations);
                  if (done == 0) {
                    all.nodes.reserve(t.nodes.size() * ea.size());
                    all.members.reserve(t.members.size() * ea.size());
                    all.stations.reserve(t.stations.size() * ea.size() * 5 / 4);
                  }
                  all.nodes.insert(all.nodes.end(), t.nodes.begin(), t.nodes.end());
                  all.members.insert(all.members.end(), t.members.begin(), t.members.end());
                  all.stations.insert(all.stations.end(), t.stations.begin(), t.stations.end());
                  station_rows[done] = t.stations.size() / corvane::kStationColumns.size();
                  t.nodes = t.members = t.stations = {};
                  checks[done] = std::move(t);
                }
              } catch (const corvane::StoppedInProcess& st) {
                stopped = st;
              }
            }
            if (stopped) {
              py::object cls = py::module_::import("corvane.errors").attr("Stopped");
              PyErr_SetObject(cls.ptr(), py::make_tuple(stopped->line, stopped->stop.what,
                                                        stopped->stop.where, done).ptr());
              throw py::error_already_set();
            }
            // The checks of every variant as numbers a row, in the order of check_numbers().
            std::vector<double> c;
            c.reserve(checks.size() * 10);
            for (const corvane::ResultTables& t : checks) {
              c.insert(c.end(), {t.equilibrium.fx, t.equilibrium.fy, t.equilibrium.mz,
                                 t.equilibrium.relative, t.closure,
                                 static_cast<double>(t.closure_element), t.residual,
                                 static_cast<double>(t.residual_equation),
                                 t.finite ? 1.0 : 0.0, t.within_tolerance ? 1.0 : 0.0});
            }
            py::dict d;
            d["nodes"] = owned_array(std::move(all.nodes), corvane::kNodeColumns.size());
            d["members"] = owned_array(std::move(all.members), corvane::kMemberColumns.size());
            d["stations"] = owned_array(std::move(all.stations), corvane::kStationColumns.size());
            d["checks"] = owned_array(std::move(c), 10);
            d["station_rows"] = station_rows;  // a variant's stations: their number varies
            return d;
          },
          py::arg("type"), py::arg("ea"), py::arg("ei"), py::arg("state") = 0,
          py::arg("stations") = 11,
          "Solves a variant for every pair of EA and EI words of a section type.")
      .def(
          "results_files",
          [](Run& r, int stations) {
            std::map<std::string, std::string> files;
            {
              py::gil_scoped_release free;
              const std::lock_guard<std::mutex> hold(r.busy);
              files = r.run->results_files(stations);
            }
            py::dict d;
            for (const auto& [name, text] : files) d[py::str(name)] = py::bytes(text);
            return d;
          },
          py::arg("stations") = 11, "The texts of the results files, by file name.")
      .def("model", [](Run& r) {
        const std::lock_guard<std::mutex> hold(r.busy);
        return model_dict(r.run->model());
      })
      .def("take_warnings", [](Run& r) {
        const std::lock_guard<std::mutex> hold(r.busy);
        return r.run->take_warnings();
      })
      .def_property_readonly("solved", [](Run& r) { return r.run->solved(); })
      .def_property_readonly("kept_gil", [](const Run& r) { return r.kept_gil.load(); },
                             "Whether the last solve kept the GIL (it was short).");

  mod.def(
      "set_keep_gil_below",
      [](double seconds) {
        if (!(seconds >= 0)) throw py::value_error("a time of 0 seconds or more");
        return keep_gil_below.exchange(seconds);
      },
      py::arg("seconds"),
      "Solves whose last solve took less than this keep the GIL; returns the time before.");

  // A word of an input line read as the reader reads a whole or a real number there.
  auto padded = [](const std::string& w) {
    if (w.empty() || w.size() >= static_cast<std::size_t>(corvane::kLineWidth)) {
      throw py::value_error("a word is 1 to 79 characters");
    }
    std::string p(corvane::kLineWidth, ' ');
    p.replace(0, w.size(), w);
    return p;
  };
  mod.def("read_int", [padded](const std::string& word) {
    corvane::InProcessPlatform io;
    corvane::Session s(io);
    return corvane::get_int(s, padded(word));
  });
  mod.def("read_real", [padded](const std::string& word) {
    corvane::InProcessPlatform io;
    corvane::Session s(io);
    return corvane::get_real(s, padded(word));
  });

  mod.attr("NODE_COLUMNS") = corvane::kNodeColumns;
  mod.attr("MEMBER_COLUMNS") = corvane::kMemberColumns;
  mod.attr("STATION_COLUMNS") = corvane::kStationColumns;

  mod.def(
      "diagram",
      [](py::bytes json, const std::string& letter) {
        const std::string text = json;
        const corvane::plot::Diagram d = diagram_of(letter);
        std::string svg;
        {
          py::gil_scoped_release free;
          svg = corvane::plot::diagram_document(
              corvane::plot::parse_results(text, "corvane_res.json"), d);
        }
        return svg;
      },
      py::arg("results_json"), py::arg("letter"),
      "The SVG picture of a diagram (N, V or M) that corvane-plot draws from the results file.");
  mod.def(
      "page",
      [](py::bytes json) {
        const std::string text = json;
        std::string html;
        {
          py::gil_scoped_release free;
          html = corvane::plot::html_page(corvane::plot::parse_results(text, "corvane_res.json"));
        }
        return html;
      },
      py::arg("results_json"), "The results page that corvane-plot --html writes.");
}
