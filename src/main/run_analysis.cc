// The analysis sequence and the program entry.
#include "main/run_analysis.h"

#include <cstdint>
#include <initializer_list>

#include "elements/bau_sysk.h"
#include "elements/post_sysk.h"
#include "export/cg_def.h"
#include "export/cg_ini.h"
#include "input/echo_input.h"
#include "input/lint.h"
#include "main/earlier_run.h"
#include "input/load.h"
#include "input/read_input.h"
#include "io/report.h"
#include "results/combinations.h"
#include "results/load_state_report.h"
#include "results/results_file.h"
#include "solver/ldlt.h"
#include "solver/profile.h"

namespace corvane {

namespace {

// Writes framing lines to the report as a block of their own.
void report_lines(Session& s, std::initializer_list<const char*> lines) {
  open_outfile(s);
  for (const char* l : lines) s.out.list({l});
  close_outfile(s);
}

// The stages of the analysis, in the order of the sequence below; each writes its framing
// lines and the listings the control parameters ask for, and stops the run itself on error.

void input(Session& s) {
  s.con.list({naming(" +----- opened ", kInputFile, " -----+")});
  read_input(s);
  s.reached = Reached::input;
  s.con.list({naming(" +----- closed ", kInputFile, " -----+")});
  // What the check would find is not kept from a run: one line says how much and where the
  // first is, before the analysis (the console and the files stay as they are).
  if (s.keep_input) {
    // The numbering's cost is the run's own note (or its order): it is not counted here.
    const std::string note = findings_note(check_input(s, /*numbering=*/false));
    if (!note.empty()) s.io.error_line(note);
  }
}

void initial_cg_file(Session& s) {
  if (s.m.ICGINI == 0) return;
  s.con.list({"  +---- opened: Initial Configuration CG file -----+"});
  cg_fd_ini(s);
  s.con.list({"  +---- closed: Initial Configuration CG file -----+"});
}

void assembly(Session& s) {
  bau_sysk(s);
  s.con.list({" +--------- System Stiffness Assembled-----------+"});
  report_lines(s, {"   +-----------------------------------------------+",
                   "   +--------- System Stiffness Assembled-----------+"});
  if (s.m.IPSYSK != 0) {
    print_sysk(s);
    list_sysk(s);
  }
}

void decomposition(Session& s) {
  int nneg = 0;  // the negative pivots, which have stopped the run in ldlt when there are any
  ldlt(s, /*idec=*/1, /*isol=*/0, nneg);
  s.con.list({"   +------ System Stiffness LDLT-Decomposed -------+"});
  report_lines(s, {"   +------ System Stiffness LDLT-Decomposed -------+"});
  if (s.m.IPSYSK != 0) {
    print_sysk(s);
    list_factors(s);
  }
}

void load_vector(Session& s) {
  if (s.m.IPPVEC != 0) list_load_vector(s);
}

void solution(Session& s) {
  Model& m = s.m;
  solve_state(s, m.case1());
  s.reached = Reached::solution;
  report_lines(s, {"   +-------- Stiffness Equations Solved -----------+",
                   "   +-----------------------------------------------+"});
  if (m.IPSOLV != 0) list_solution(s);
}

void member_forces(Session& s) {
  post_sysk(s);
  s.reached = Reached::member_forces;
}

// The further cases, each solved with the factors of case 1, and the linear combinations
// formed from them; their report blocks and the envelopes' follow case 1's.
void further_load_states(Session& s) {
  Model& m = s.m;
  if (m.STATES.size() == 1 && m.ENVELOPES.empty()) return;
  static const Layout solved{"\"   +------ Load Case \",I6,\" Solved ------------------+\""};
  static const Layout formed{"\"   +------ Combination \",I6,\" Formed ----------------+\""};
  std::vector<LoadState*> cases;
  for (int k = 2; k <= m.NCASES; ++k) cases.push_back(&m.STATES[static_cast<std::size_t>(k - 1)]);
  solve_states(s, cases);
  for (int k = 2; k <= m.NCASES; ++k) s.con.put(solved, {k});
  recover_further_cases(s);
  for (std::size_t i = static_cast<std::size_t>(m.NCASES); i < m.STATES.size(); ++i) {
    form_combination(m, m.STATES[i]);
    s.con.put(formed, {m.STATES[i].number});
  }
  for (const Envelope& env : m.ENVELOPES) s.con.put(formed, {env.number});
  report_load_states(s);
}

void deformed_cg_files(Session& s) {
  if (s.m.ICGDEF == 0 && s.m.ICGXLS == 0) return;
  s.con.list({"   +---- opened: Deformed Configuration CG file ---+"});
  cg_fd_def(s);
  s.con.list({"   +---- closed: Deformed Configuration CG file ---+"});
}

void results(Session& s) {
  if (s.results_stations > 0) write_results(s, s.results_stations, nullptr);
}

void closing_block(Session& s) {
  static const Layout text{"A"};
  static const Layout executed{"TR15,\"          <corvane> : Ver 18AUG08 executed \""};
  // A report removed, renamed or replaced while the run went on, with no pause after which
  // the reopen would have seen it, stops the run here, before the closing block, once the
  // blocks held back are in the file the run made.
  s.out.check_name();
  open_outfile(s);
  s.out.put(text, {" ****************************************************************************"});
  s.out.put(executed, {});
  s.out.put(text, {" ****************************************************************************"});
  close_outfile(s);
  s.out.write_out();
}

}  // namespace

void read_stages(Session& s) {
  static void (*const sequence[])(Session&) = {
      input,       // read the model
      echo_input,  // echo it into the report
      initial_cg_file,
  };
  for (void (*stage)(Session&) : sequence) stage(s);
}

void solve_stages(Session& s) {
  static void (*const sequence[])(Session&) = {
      assembly,       // the system stiffness
      decomposition,  // its factors
      load_vector,    // the right-hand side
      solution,       // the nodal degrees of freedom
      member_forces,  // the member end forces
      further_load_states,  // the further cases, combinations and envelopes
      deformed_cg_files,
      closing_block,
  };
  for (void (*stage)(Session&) : sequence) stage(s);
}

void run_analysis(Session& s) {
  read_stages(s);
  solve_stages(s);
  results(s);  // the results files, when asked for
}

std::string stop_line(Session& s, const Stop& st) {
  std::string line = st.line();
  if (st.lines_read > 0 && s.keep_input) {
    try {
      const std::string cause = check_read_part(s, st.lines_read, st.what).cause;
      if (!cause.empty()) line += "; " + cause;
    } catch (const std::bad_alloc&) {
    }
  }
  return line;
}

int run_program(Platform& io, const Options& options) {
  // The folder is to hold this run's files alone: an earlier run's go before anything is read.
  if (options.replace) remove_earlier_outputs(io);
  // A results file in the way refuses the run before it starts, leaving every file as it is.
  if (options.results) {
    const std::string in_the_way = existing_results_file(io);
    if (!in_the_way.empty()) {
      io.error_line("corvane: " + shown_path(in_the_way) +
                    " exists already: remove it or run in an empty folder");
      return 2;
    }
  }
  int status = 0;
  {
    Session s(io);
    s.reorder = options.reorder;
    s.numbering_note = true;
    // The check of the input (its note, the results' input warnings, the cause of a stop)
    // walks the bytes the run read.
    s.keep_input = true;
    if (options.results) s.results_stations = options.stations;
    s.results_state_stations = options.all_states;
    try {
      s.con.list({"***************************************************"});
      s.con.list({"  <corvane> Ver 18August2008 for 2D Frame Structures"});
      s.con.list({"  (c) corvane developers, plane frame analysis"});
      s.con.list({"***************************************************"});
      wait_enter(s);
      run_analysis(s);
      s.con.list({"**************************************************"});
      s.con.list({"      quit: <corvane> Ver 18August2008 executed"});
      s.con.list({"**************************************************"});
      wait_enter_at_the_end(s);
      // Every output is complete, but a value that is not finite makes its results invalid.
      if (s.input_not_finite || s.results_not_finite || s.shape_not_finite) status = 1;
    } catch (const Stop& st) {
      // Beside the console's message, one line that says in plain words what and where, and
      // how the stop follows from an earlier line of the input when it does.
      io.error_line(stop_line(s, st));
      status = 1;  // a failed run to whoever called it; console and files stay as they are
      // A stopped run's results belong beside the report it made: a run that made none (its
      // report, or another of its output files, was in the way or could not be made, or the
      // run stopped before its first block) writes none, and takes no name from the run
      // whose report is there.
      if (options.results && !s.output_failed && s.out.holds_created_file()) {
        try {
          write_results(s, s.results_stations, &st);
        } catch (const Fatal& f) {
          io.error_line(f.line());
          status = f.status;
        } catch (const std::bad_alloc&) {
          io.error_line(Fatal::memory().line());
          status = 2;
        }
      }
    } catch (const Fatal& f) {
      io.error_line(f.line());  // after the console records, flushed first
      if (!f.note.empty()) io.error_line("corvane: " + f.note);
      status = f.status;
    } catch (const std::bad_alloc&) {
      io.error_line(Fatal::memory().line());  // a table was refused
      status = 2;
    }
  }  // the session closes every channel it still holds
  try {
    io.console_flush();
  } catch (const Fatal& f) {
    // The console failed on its last records: the run did not end as it should have.
    io.error_line(f.line());
    status = 2;
  }
  return status;
}

}  // namespace corvane
