// The program corvane-plot: reading a run's files and writing the picture as a new file.
#include "plot/run_plot.h"

#include <optional>
#include <string>

#include "io/channel.h"
#include "io/files.h"
#include "io/input_file.h"
#include "io/stop.h"
#include "plot/cg_file.h"
#include "plot/folder.h"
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
  if (outcome == kOpenDenied) throw PlotError{"cannot read " + path + ": access denied"};
  if (outcome != kOpened) {
    // A FIFO or a device is named as what it is; anything else is no readable file.
    const std::string why = not_plain(io, kInputFile.file);
    throw PlotError{why.empty() ? "cannot read " + path + ": not a readable file" : why};
  }
  try {
    return Scale{scale_from_input(in), kInputFile.file};
  } catch (const Fatal&) {
    throw PlotError{"cannot read " + path};
  }
}

}  // namespace

int run_plot(Platform& io) {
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
                      kDeformedCgFile.file + " is in " + where +
                      ": run corvane with ICGINI = 1 or ICGDEF = 1 in (SYSTEM) first"};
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
    if (deformed) {
      if (read_whole(io, kReportFile.file, text) == Read::ok) {
        pic.scale = {scale_from_report(text), kReportFile.file};
      }
      if (!pic.scale.value) {
        if (const std::optional<Scale> input = scale_of_input(io)) pic.scale = *input;
      }
    }
    if (exists_in_folder(io, kPlotFile)) throw PlotError{open_failure(kOpenExists, svg_path)};
    const std::string doc = svg_document(pic);

    NewFiles files(io);
    files.add(kPlotFile, doc);
    files.commit();
    std::string done = "corvane-plot: wrote " + svg_path;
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
