// The program corvane-plot: reading a run's files and writing the picture as a new file.
#include "plot/run_plot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "io/channel.h"
#include "io/files.h"
#include "io/input_file.h"
#include "io/stop.h"
#include "plot/cg_file.h"
#include "plot/scale.h"
#include "plot/svg.h"

namespace corvane::plot {

namespace {

enum class Read { ok, missing };

/// Reads a whole file of the folder; a file that is not there is `missing`, any other
/// failure a PlotError.
Read read_whole(Platform& io, const char* name, std::string& text) {
  const std::string path = io.path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Read::missing;
    throw PlotError{"cannot open " + path + ": " + std::strerror(errno)};
  }
  text.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      throw PlotError{"cannot read " + path + ": " + std::strerror(e)};
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Read::ok;
}

/// The message of an open outcome of the SVG file.
std::string open_failure(int outcome, const std::string& path) {
  switch (outcome) {
    case 10: return path + " exists already; corvane-plot never overwrites a file: remove it first";
    case 29: return "cannot create " + path + ": the folder does not exist";
    case 9: return "cannot create " + path + ": access denied";
    default: return "cannot create " + path + " (outcome " + std::to_string(outcome) + ")";
  }
}

/// The scale the input file sets, the file read as corvane reads it; nothing when there is no
/// input file.
std::optional<Scale> scale_of_input(Platform& io) {
  InputFile in(io, kInputFile.file);
  const int outcome = in.open();
  if (outcome == 29) return std::nullopt;
  const std::string path = io.path(kInputFile.file);
  if (outcome == 9) throw PlotError{"cannot read " + path + ": access denied"};
  if (outcome != 0) throw PlotError{"cannot read " + path + ": not a readable file"};
  try {
    return Scale{scale_from_input(in), kInputFile.file};
  } catch (const Fatal&) {
    throw PlotError{"cannot read " + path};
  }
}

}  // namespace

int run_plot(Platform& io) {
  const std::string svg_path = io.path(kPlotFile);
  try {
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
    const std::string doc = svg_document(pic);

    FileChannel file(io, 0, kPlotFile, svg_path);
    const int outcome = file.open_new();
    if (outcome != 0) throw PlotError{open_failure(outcome, svg_path)};
    // Every line becomes a record ending with CR LF, like every file corvane writes. A file
    // that could not be written completely is removed: it is ours, and half a picture is none.
    int closed = 0;
    try {
      std::size_t start = 0;
      while (start < doc.size()) {
        const std::size_t end = doc.find('\n', start);
        file.line(std::string_view(doc).substr(start, end - start));
        start = end + 1;
      }
      closed = file.close();
    } catch (const Fatal&) {
      file.close();
      ::unlink(svg_path.c_str());
      throw PlotError{"cannot write " + svg_path};
    }
    if (closed != 0) {
      ::unlink(svg_path.c_str());
      throw PlotError{"cannot write " + svg_path + ": " + std::strerror(closed)};
    }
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
  } catch (const PlotError& e) {
    io.error_line("corvane-plot: " + e.message);
  }
  return 1;
}

}  // namespace corvane::plot
