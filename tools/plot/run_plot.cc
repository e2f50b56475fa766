// The program corvane-plot: reading a run's files and writing the picture as a new file.
#include "plot/run_plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "io/channel.h"
#include "io/files.h"
#include "io/input_file.h"
#include "io/session.h"
#include "io/stop.h"
#include "plot/cg_file.h"
#include "plot/folder.h"
#include "plot/results_file.h"
#include "plot/run_files.h"
#include "plot/scale.h"
#include "plot/svg.h"

namespace corvane::plot {

namespace {

/// The scale the input file sets, the file read as corvane reads it; nothing when there is no
/// input file.
std::optional<Scale> scale_of_input(Platform& io) {
  InputFile in(io, kInputFile);
  const int outcome = in.open();
  if (outcome == kOpenMissing) return std::nullopt;
  const std::string path = io.path(kInputFile.file);
  if (outcome == kOpenDenied)
    throw PlotError{"cannot read " + shown_path(path) + ": access denied"};
  if (outcome != kOpened) {
    // A FIFO or a device is named as what it is; anything else is no readable file.
    const std::string why = not_plain(io, kInputFile.file);
    throw PlotError{why.empty() ? "cannot read " + shown_path(path) + ": not a readable file"
                                : why};
  }
  try {
    return Scale{scale_from_input(in), kInputFile.file};
  } catch (const Fatal&) {
    throw PlotError{"cannot read " + shown_path(path)};
  }
}

/// Refuses the two wire frames when together they span further than a number can hold
/// (each file alone is checked as it is read): no scale draws them.
void check_joint_extent(const Wireframe& a, const Wireframe& b) {
  for (const bool along_x : {true, false}) {
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (const Wireframe* w : {&a, &b}) {
      for (const Vertex& v : w->vertices) {
        const double c = along_x ? v.x : v.y;
        lo = any ? std::min(lo, c) : c;
        hi = any ? std::max(hi, c) : c;
        any = true;
      }
    }
    if (!std::isfinite(hi - lo)) {
      throw PlotError{std::string(kInitialCgFile.file) + " and " + kDeformedCgFile.file +
                      " together: the " + (along_x ? "X" : "Y") +
                      " coordinates' extent is not finite: the two files are not of one run"};
    }
  }
}

// The folder as the messages name it.
std::string folder_shown(const Platform& io) {
  return io.folder.empty() ? "the current folder" : io.folder;
}

}  // namespace

int run_plot(Platform& io, bool replace) {
  const std::string svg_path = io.path(kPlotFile);
  return run_guarded(io, [&] {
    std::string text;
    std::optional<Wireframe> initial, deformed;
    if (read_whole(io, kInitialCgFile.file, text) == Read::ok) {
      initial = parse_cg(text, kInitialCgFile.file);
    }
    if (read_whole(io, kDeformedCgFile.file, text) == Read::ok) {
      deformed = parse_cg(text, kDeformedCgFile.file);
    }
    if (!initial && !deformed) {
      const std::string where = io.folder.empty() ? "the current folder" : io.folder;
      throw PlotError{std::string("neither ") + kInitialCgFile.file + " nor " +
                      kDeformedCgFile.file + " is in " + shown_path(where) +
                      ": run corvane with ICGINI = 1 or ICGDEF = 1 in (SYSTEM) first"};
    }
    // Wire frames of another run than the results file's beside it are not drawn: the folder
    // holds a mixture of runs. A results file that cannot be read does not matter here.
    if (read_whole(io, kResultsFile, text) == Read::ok) {
      std::string other;
      try {
        other = another_runs_file(io, text, {kInitialCgFile.file, kDeformedCgFile.file,
                                             kReportFile.file});
      } catch (const PlotError&) {
      }
      if (!other.empty()) {
        throw PlotError{"the files of " + shown_path(folder_shown(io)) + " are not of one run: " +
                        other + "; run corvane again in an empty folder, or with --replace"};
      }
    }
    Picture pic;
    pic.initial = initial ? &*initial : nullptr;
    pic.deformed = deformed ? &*deformed : nullptr;
    if (initial) {
      pic.nodes = static_cast<int>(initial->vertices.size());
      if (deformed && deformed->vertices.size() < initial->vertices.size()) {
        throw PlotError{std::string(kDeformedCgFile.file) + " has fewer vertices than " +
                        kInitialCgFile.file + " has nodes: the two files are not of one run"};
      }
    } else {
      pic.nodes = count_nodes(*deformed);
    }
    if (initial && deformed) check_joint_extent(*initial, *deformed);
    if (deformed) {
      if (read_whole(io, kReportFile.file, text) == Read::ok) {
        pic.scale = {scale_from_report(text), kReportFile.file};
      }
      if (!pic.scale.value) {
        if (const std::optional<Scale> input = scale_of_input(io)) pic.scale = *input;
      }
    }
    if (std::string why = in_the_way(io, kPlotFile, replace); !why.empty()) throw PlotError{why};
    const std::string doc = svg_document(pic);

    NewFiles files(io, replace);
    files.add(kPlotFile, doc);
    files.commit();
    std::string done = "corvane-plot: wrote " + shown_path(svg_path);
    if (initial) done += " (" + std::to_string(initial->faces.size()) + " members undeformed";
    if (deformed) {
      done += initial ? ", " : " (";
      done += std::to_string(deformed->faces.size()) + " segments deformed";
    }
    done += ")\n";
    io.console_write(done);
    io.console_flush();
    return 0;
  });
}

}  // namespace corvane::plot
