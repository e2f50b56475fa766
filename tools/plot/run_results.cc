// The program corvane-plot on a results file: reading it and writing the pictures and page.
#include "plot/run_results.h"

#include <string>

#include "io/channel.h"
#include "io/files.h"
#include "io/session.h"
#include "plot/folder.h"
#include "plot/html_page.h"
#include "plot/results_file.h"
#include "plot/run_files.h"
#include "plot/text.h"

namespace corvane::plot {

// Turns one results file into the requested diagram pictures and page, with the checks placed
// ahead of the writing. The parsed results are compared with the folder's other files, then a
// chosen state replaces them or, for an envelope, is fetched per diagram. The finished documents
// gather in one NewFiles set that is committed once, and success is reported only after that.
int run_results(Platform& io, const Request& request, const StateChoice& state) {
  return run_guarded(io, [&] {
    std::string text;
    if (read_whole(io, kResultsFile, text) == Read::missing) {
      const std::string where = io.folder.empty() ? "the current folder" : io.folder;
      io.error_line(std::string("corvane-plot: no ") + kResultsFile + " in " + shown_path(where) +
                    ": run corvane --results there first to write it");
      return 2;
    }
    Results res = parse_results(text, kResultsFile);
    // What is drawn comes from the results file alone; files of another run beside it are
    // said, since the folder no longer shows one run.
    const std::string other = another_runs_file(
        io, text, {kReportFile.file, kInitialCgFile.file, kDeformedCgFile.file, kTableFile.file});
    text = std::string();
    // Zero means no such line was found. The test comes before any state is taken or file name
    // checked, so these results go no further.
    if (res.not_finite_line != 0) {
      throw PlotError{std::string(kResultsFile) + ", line " +
                          std::to_string(res.not_finite_line) +
                          ": the results are not finite (null in place of a number): the run "
                          "said they are not valid, and nothing is drawn",
                      res.not_finite_line};
    }

    // An envelope is drawn from its own table, another state takes its place in `res`.
    const bool envelope = state.kind == "combination" && is_envelope(io, state.number);
    // This changes res in place, so the station check, the pictures and the page below all read
    // the chosen state. For an envelope res stays as parsed and is the input of take_envelope.
    if (state.chosen() && !envelope) take_state(io, state, res);
    // Another state's pictures are named after it: corvane_plot_M_case_2.svg.
    const auto picture = [&](Diagram d) {
      std::string n = diagram_file(d);
      if (state.chosen()) {
        // The insertion point is just before the four characters of ".svg": position 14 in the 18
        // of corvane_plot_M.svg. diagram_file must therefore keep an extension of that length.
        n.insert(n.size() - 4, "_" + state.kind + "_" + std::to_string(state.number));
      }
      return n;
    };
    std::vector<std::string> names;
    for (Diagram d : request.diagrams) names.push_back(picture(d));
    if (request.html) names.push_back(kPageFile);
    // All names are tested before any document is built, so one blocked name refuses the whole
    // request.
    for (const std::string& n : names) {
      if (std::string why = in_the_way(io, n, request.replace); !why.empty()) throw PlotError{why};
    }
    if (!request.diagrams.empty()) {
      // One member with stations is enough. The test is skipped when only the page is asked for,
      // so a run that stopped early can still get its page.
      bool stations = false;
      for (const ElementResult& e : res.element_list) stations = stations || !e.stations.empty();
      if (!stations) {
        throw PlotError{std::string(kResultsFile) + " has no internal forces to draw" +
                        (res.stopped ? " (the run stopped: " + std::string(res.stop_text()) + ")"
                                     : "")};
      }
    }
    // Every file is complete under a temporary name before any takes its own.
    NewFiles files(io, request.replace);
    std::string done;
    for (Diagram d : request.diagrams) {
      const std::string name = picture(d);
      if (envelope) {
        // Fresh bounds for each diagram, since the envelope is taken for one quantity at a time.
        Results upper, lower;
        take_envelope(io, state.number, d, res, upper, lower);
        files.add(name, envelope_document(upper, lower, d));
      } else {
        files.add(name, diagram_document(res, d));
      }
      done += "corvane-plot: wrote " + shown_path(io.path(name)) + " (" + diagram_letter(d) +
              " diagram" + (state.chosen() ? " of " + state.name() : "") + " of " + counted(static_cast<long long>(res.element_list.size()), "member") +
              ")\n";
    }
    if (request.html) {
      files.add(kPageFile, html_page(res, page_states(io, res)));
      done += "corvane-plot: wrote " + shown_path(io.path(kPageFile)) + " (results page of " +
              (res.has_model ? counted(static_cast<long long>(res.node_list.size()), "node") +
                                   " and " +
                                   counted(static_cast<long long>(res.element_list.size()),
                                           "member")
                             : std::string("a run stopped before its model was complete")) +
              ")\n";
    }
    // The messages wait in done until here; if the commit throws, no file is announced as written.
    files.commit();
    io.console_write(done);
    io.console_flush();
    // A mixed folder only earns a warning and the status stays 0, unlike run_plot, which refuses
    // to draw from one.
    if (!other.empty()) {
      io.error_line("corvane-plot: warning: " + other + ": the folder holds files of more than "
                    "one run; what was drawn is the run of " + std::string(kResultsFile));
    }
    return 0;
  });
}

}  // namespace corvane::plot
