// The analysis sequence and the program entry.
#include "main/run_analysis.h"

#include <cmath>

#include "elements/bau_sysk.h"
#include "elements/post_sysk.h"
#include "export/cg_def.h"
#include "export/cg_ini.h"
#include "input/read_input.h"
#include "io/report.h"
#include "solver/ldlt.h"
#include "solver/profile.h"
#include "solver/skyline.h"

namespace corvane {

namespace {

// Listing thresholds: single-precision constants compared in double precision.
constexpr double kSyskMin = static_cast<double>(1.0E-13f);
constexpr double kFactorMin = static_cast<double>(1.0E-16f);
constexpr double kDofMin = static_cast<double>(1.0E-8f);

// Writes framing lines to the report as a block of their own.
void report_lines(Session& s, std::initializer_list<const char*> lines) {
  open_outfile(s);
  for (const char* l : lines) s.out.list({l});
  close_outfile(s);
}

}  // namespace

void run_analysis(Session& s) {
  Model& m = s.m;
  s.con.list({" +----- opened C:\\corvane\\corvane_inp.txt -----+"});
  read_input(s);
  s.con.list({" +----- closed C:\\corvane\\corvane_inp.txt -----+"});

  echo_input(s);

  if (m.ICGINI != 0) {
    s.con.list({"  +---- opened: Initial Configuration CG file -----+"});
    cg_fd_ini(s);
    s.con.list({"  +---- closed: Initial Configuration CG file -----+"});
  }

  bau_sysk(s);
  s.con.list({" +--------- System Stiffness Assembled-----------+"});
  report_lines(s, {"   +-----------------------------------------------+",
                   "   +--------- System Stiffness Assembled-----------+"});

  if (m.IPSYSK != 0) {
    print_sysk(s);
    static const Layout entry{"TR5,\"  SYSK( \",I6,\",\",I6,\" )= \",E12.5"};
    open_outfile(s);
    s.out.list({"   +------ System Stiffness Matrix (symmetric) -----+"});
    for (std::int64_t k = 1; k <= m.NDOFS; ++k) {
      for (std::int64_t j = column_top(m, k); j <= k; ++j) {  // 0.0 above the top
        double v = m.SYSK(lsky(s, j, k));
        if (std::fabs(v) >= kSyskMin) s.out.put(entry, {j, k, v});
      }
    }
    close_outfile(s);
  }

  int nneg = 0;
  ldlt(s, 1, 0, nneg);
  s.con.list({"   +------ System Stiffness LDLT-Decomposed -------+"});
  report_lines(s, {"   +------ System Stiffness LDLT-Decomposed -------+"});

  if (m.IPSYSK != 0) {
    print_sysk(s);
    static const Layout diag{"TR5,\"  D   ( \",I6,\",\",I6,\" )= \",E12.5"};
    static const Layout upper{"TR5,\"  LT  ( \",I6,\",\",I6,\" )= \",E12.5"};
    open_outfile(s);
    s.out.list({"   +------ LDLT-Decomposed System Stiffness -------+"});
    for (std::int64_t k = 1; k <= m.NDOFS; ++k) {
      for (std::int64_t j = column_top(m, k); j <= k; ++j) {  // 0.0 above the top
        double v = m.SYSK(lsky(s, j, k));
        if (std::fabs(v) >= kFactorMin) s.out.put(j == k ? diag : upper, {j, k, v});
      }
    }
    close_outfile(s);
  }

  for (std::int64_t i = 1; i <= m.NDOFS; ++i) m.RHS(i) = m.PVEC(i);

  if (m.IPPVEC != 0) {
    static const Layout load{"TR5,\" load vector(\",I6,\")= \",E12.5"};
    open_outfile(s);
    s.out.list({"   +----- Load Vector in Stiffness Equations ------+"});
    for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
      if (std::fabs(m.PVEC(i)) >= kFactorMin) s.out.put(load, {i, m.PVEC(i)});
    }
    close_outfile(s);
  }

  ldlt(s, 0, 1, nneg);
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) m.TTLDOF(i) = m.RHS(i);

  report_lines(s, {"   +-------- Stiffness Equations Solved -----------+",
                   "   +-----------------------------------------------+"});

  if (m.IPSOLV != 0) {
    static const Layout report_dof{"TR5,\" dof #\",I6,\": \",E12.5"};
    static const Layout console_dof{"TR5,\" dof# \",I6,\" = \",E12.5"};
    open_outfile(s);
    s.out.list({"   +---- Computed Nodal Degrees-of-Freedom --------+"});
    for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
      if (std::fabs(m.TTLDOF(i)) >= kDofMin) s.out.put(report_dof, {i, m.TTLDOF(i)});
    }
    close_outfile(s);
    s.con.list({"   +------ Computed Nodal Degrees-of-Freedom ------+"});
    for (std::int64_t i = 1; i <= m.NDOFS; ++i) s.con.put(console_dof, {i, m.TTLDOF(i)});
  }

  post_sysk(s);

  if (m.ICGDEF != 0 || m.ICGXLS != 0) {
    s.con.list({"   +---- opened: Deformed Configuration CG file ---+"});
    cg_fd_def(s);
    s.con.list({"   +---- closed: Deformed Configuration CG file ---+"});
  }

  static const Layout text{"A"};
  static const Layout executed{"TR15,\"          <corvane> : Ver 18AUG08 executed \""};
  open_outfile(s);
  s.out.put(text, {" ****************************************************************************"});
  s.out.put(executed, {});
  s.out.put(text, {" ****************************************************************************"});
  close_outfile(s);
}

int run_program(Platform& io) {
  int status = 0;
  {
    Session s(io);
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
      wait_enter(s);
    } catch (const Stop&) {
      status = 1;  // a failed run to whoever called it; console and files stay as they are
    } catch (const Fatal& f) {
      io.error_line("corvane: fatal: " + f.text);  // after the console records, flushed first
      status = 2;
    } catch (const std::bad_alloc&) {
      io.error_line("corvane: fatal: insufficient virtual memory");
      status = 2;
    }
  }  // the session closes every channel it still holds
  try {
    io.console_flush();
  } catch (const Fatal& f) {
    // The console failed on its last records: the run did not end as it should have.
    io.error_line("corvane: fatal: " + f.text);
    status = 2;
  }
  return status;
}

}  // namespace corvane
