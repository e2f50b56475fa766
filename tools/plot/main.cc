// corvane-plot: draws the wire frames of a corvane run (corvane_ini.dat, corvane_def.dat in
// the folder of -C DIR, else $CORVANE_DIR, else the current folder) into corvane_plot.svg
// beside them; with options, the diagrams and the results page from the run's results file.
//
// An argument it does not take is refused before anything is read, with its reason and the
// usage line (status 2).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "io/platform.h"
#include "io/process.h"
#include "io/session.h"
#include "plot/run_plot.h"
#include "plot/run_results.h"

#ifndef CORVANE_VERSION
// Used when the build defines no version. It must be a string literal, also when the build sets
// it, because main joins it to the neighbouring literals at compile time.
#define CORVANE_VERSION "unknown"
#endif

namespace {

// Printed on the error stream after the reason for a refusal. The options here, in kHelp and in
// parse are three separate lists, so a new option has to be added to each.
constexpr const char* kUsage =
    "usage: corvane-plot [-C DIR] [--diagram M|V|N]... [--case K | --combination C] [--html]"
    " [--replace] | --help | --version\n";

constexpr const char* kHelp =
    "usage: corvane-plot [-C DIR] [--diagram M|V|N]... [--case K | --combination C] [--html]\n"
    "                    [--replace]\n"
    "Without options, draws the wire frames of a corvane run into corvane_plot.svg: the\n"
    "undeformed structure (corvane_ini.dat) light, the deformed one (corvane_def.dat)\n"
    "strong, with the node numbers, the deformation scale and the model's box.\n"
    "With the results file of the run (corvane_res.json, from corvane --results):\n"
    "  --diagram M|V|N  draws the bending moment, shear or axial force diagram with the\n"
    "                   supports, loads, reactions and deformed shape into\n"
    "                   corvane_plot_M.svg (_V, _N); may be given several times\n"
    "  --case K, --combination C\n"
    "                   draws the diagrams of load case K or linear combination C of\n"
    "                   the run instead of case 1, into corvane_plot_M_case_K.svg (or\n"
    "                   _combination_C); needs the tables of corvane --all-states\n"
    "  --html           writes the results page corvane_res.html, which opens in any\n"
    "                   browser without a network\n"
    "  --replace        the files this call writes may replace plain files of their names\n"
    "                   (the pictures and page of an earlier call); a link, a folder or a\n"
    "                   FIFO in the way is still refused, and nothing else is touched\n"
    "  -C DIR, --directory DIR\n"
    "                   works in the folder DIR (before $CORVANE_DIR)\n"
    "Works in $CORVANE_DIR when set, else in the current folder; never overwrites a file\n"
    "without --replace.\n"
    "Exit status: 0 written, 1 nothing written (the reason is on standard error),\n"
    "2 a refused argument or folder, or no results file for the options.\n";

/// What the command line asks for.
struct Command {
  // `replace` is read here and not straight into the request, because main passes it to either of
  // two functions: run_plot takes it as an argument, run_results inside the request.
  bool help = false, version = false, replace = false;
  std::string folder;  // -C DIR, later relative ones taken within earlier ones; "" none
  corvane::plot::Request request;
  corvane::plot::StateChoice state;  // --case K or --combination C
};

// The quotes keep an empty value visible in a message, as ''.
std::string quoted(std::string_view arg) {
  std::string q(1, '\'');
  q += arg;
  q += '\'';
  return q;
}

/// Reads the arguments into `c`; on a refused one returns false with its reason in `why`.
bool parse(int argc, char** argv, Command& c, std::string& why) {
  // Counted so that the check after the loop can tell whether --help or --version was given with
  // anything else.
  int words = 0;  // arguments other than --help and --version
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg, value;
    bool joined = false;  // the value stands in the argument: --name=VALUE, -CVALUE
    // The split is at the first '=', so later ones belong to the value: --directory=a=b names the
    // folder a=b. rfind with position 0 only tests the start of the argument.
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string_view::npos) {
      name = arg.substr(0, arg.find('='));
      value = arg.substr(arg.find('=') + 1);
      // A bare -C is left to take the next argument. Everything after the two characters is the
      // value, an equals sign too: -C=dir names the folder =dir.
      joined = true;
    } else if (arg.size() > 2 && arg.rfind("-C", 0) == 0) {
      name = "-C";
      value = arg.substr(2);
      joined = true;
    }
    const bool state = name == "--case" || name == "--combination";
    const bool takes_value = name == "--diagram" || name == "-C" || name == "--directory" || state;
    // Options that take no value are refused when one is joined on, so --html=no does not count as
    // --html.
    if (name == "--help" || name == "--version" || name == "--html" || name == "--replace") {
      if (joined) {
        why = "option " + quoted(name) + " takes no value";
        return false;
      }
    } else if (!takes_value) {
      // The message shows the whole argument, with any joined value, and not only the name split
      // from it.
      why = (arg.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + quoted(arg);
      return false;
    } else if (!joined) {
      // Only a missing argument is caught here; an empty one goes on to the checks of its option.
      if (i + 1 == argc) {
        why = "option " + quoted(arg) + " needs a value " +
              (name == "--diagram" ? "M, V or N" : state ? "(a number)" : "DIR");
        return false;
      }
      // The next argument is taken whatever it looks like: in "--diagram --html" the value is
      // --html, which is then refused as no diagram. Advancing i keeps it from being read again as
      // an option.
      value = argv[++i];
    }
    if (name == "--help") {
      // Only noted here. main prints the help after the whole line is read, so a refused argument
      // further on still ends with status 2.
      c.help = true;
    } else if (name == "--version") {
      c.version = true;
    } else if (name == "--html") {
      ++words;
      if (c.request.html) {
        why = "--html is given twice";
        return false;
      }
      c.request.html = true;
    } else if (name == "--replace") {
      ++words;
      if (c.replace) {
        why = "--replace is given twice";
        return false;
      }
      c.replace = true;
    } else if (state) {
      ++words;
      // Both options fill the one field, so a second is refused whichever it is, even when it
      // repeats the first: --case 2 --case 2 is an error.
      if (c.state.chosen()) {
        why = "--case and --combination choose one load state: give one of them, once";
        return false;
      }
      int n = 0;
      // Builds the number digit by digit: "12" gives 1, then 12. The bound is tested before a
      // digit is added, so 999999 is the largest number that can be built, and a seventh digit
      // after 100000 gives -1. A character that is not a digit gives -1 as well.
      for (const char ch : value) n = ch >= '0' && ch <= '9' && n < 100000 ? n * 10 + (ch - '0') : -1;
      // An empty value never enters the loop and leaves n at 0, and so does "0"; load states are
      // counted from 1.
      if (value.empty() || n < 1) {
        why = std::string(name) + " " + quoted(value) + " is no load state number (1, 2, ...)";
        return false;
      }
      c.state = {name == "--case" ? "case" : "combination", n};
    } else if (name == "--diagram") {
      ++words;
      bool named = false;
      for (corvane::plot::Diagram k : corvane::plot::kDiagrams) {
        // The value must equal the letter exactly, so "m" and "MV" match none of the kinds and end
        // in the refusal below.
        if (value != corvane::plot::diagram_letter(k)) continue;
        named = true;
        bool seen = false;
        // A repeated diagram is dropped without a message, unlike a repeated --html, and the order
        // of first mention is kept: M, V, M asks for M and V.
        for (corvane::plot::Diagram d : c.request.diagrams) seen = seen || d == k;
        if (!seen) c.request.diagrams.push_back(k);
      }
      if (!named) {
        why = "--diagram " + quoted(value) + " names no diagram: M, V or N (capital letters)";
        return false;
      }
    } else {
      ++words;
      // This has to come first: the code below reads value.front(), which an empty value does not
      // have.
      if (value.empty()) {
        why = "option " + quoted(name) + " needs a folder, not an empty name";
        return false;
      }
      // A later relative folder is taken within the earlier one, as make -C does.
      if (c.folder.empty() || value.front() == '/') {
        // The first folder, or any absolute one, replaces what was there: -C a -C /b works in /b.
        c.folder = value;
      } else {
        // -C a -C b becomes a/b, and -C a/ -C b becomes a/b too, without a second slash.
        if (c.folder.back() != '/') c.folder += '/';
        c.folder += value;
      }
    }
  }
  // Tested after the loop because the options may come in any order: --case 2 --diagram M is as
  // good as the reverse. It also means that main never gets a chosen state without a diagram.
  if (c.state.chosen() && (c.request.diagrams.empty() || c.request.html)) {
    why = "--case and --combination choose the state of the --diagram pictures (the page "
          "shows case 1)";
    return false;
  }
  // --help and --version exclude each other and every counted option. Repeating --help alone
  // passes, since it is not counted.
  if ((c.help || c.version) && (words > 0 || (c.help && c.version))) {
    why = std::string(c.help ? "--help" : "--version") + " stands alone";
    return false;
  }
  return true;
}

/// False, with the reason on the error stream, when `folder` is not a folder one can work in;
/// `as` is how the command line or the environment named it.
bool usable_folder(const std::string& folder, const std::string& as) {
  // stat follows links, so a link to a folder is accepted. errno is copied at once, before another
  // call can change it, and something that exists but is no folder gets the matching error number,
  // so that one strerror serves both cases.
  struct stat st {};
  int e = 0;
  if (::stat(folder.c_str(), &st) != 0) e = errno;
  else if (!S_ISDIR(st.st_mode)) e = ENOTDIR;
  if (e == 0) return true;
  std::fputs(("corvane-plot: " + as + ": " + std::strerror(e) + "\n").c_str(), stderr);
  return false;
}

}  // namespace

// Runs in a fixed order: the standard descriptors, the arguments, --version or --help, the folder,
// and then the drawing. Each refusal before the drawing returns 2 with a line on the error stream,
// and --version and --help return 0 without looking at a folder.
int main(int argc, char** argv) {
  // Comes before anything is printed or opened, as the later steps rely on the standard
  // descriptors being open.
  if (!corvane::prepare_process()) {
    std::fputs("corvane-plot: /dev/null cannot be opened on a closed standard descriptor\n",
               stderr);
    return 2;
  }
  Command c;
  std::string why;
  if (!parse(argc, argv, c, why)) {
    std::fputs(("corvane-plot: " + why + "\n" + kUsage).c_str(), stderr);
    return 2;
  }
  if (c.version) {
    std::fputs("corvane-plot " CORVANE_VERSION "\n", stdout);
    return 0;
  }
  if (c.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // An empty folder means that no -C was given, since parse refuses an empty name.
  if (!c.folder.empty()) {
    if (!usable_folder(c.folder, "-C " + corvane::shown_path(c.folder))) return 2;
    // chdir is checked although usable_folder passed, because stat succeeds on a folder that the
    // user may not enter.
    if (::chdir(c.folder.c_str()) != 0) {
      // The error text is taken before the line is put together, since shown_path and the string
      // work could change errno. This `why` hides the outer one, which parse no longer needs.
      const std::string why = std::strerror(errno);
      const std::string line = "corvane-plot: -C " + corvane::shown_path(c.folder) + ": " + why;
      std::fputs((line + "\n").c_str(), stderr);
      return 2;
    }
  }
  corvane::SystemPlatform io;
  // The process already stands in the -C folder here. Clearing the platform's folder keeps a
  // $CORVANE_DIR from being applied on top of it, where a relative one would lead to a folder
  // within DIR.
  if (!c.folder.empty()) {
    io.folder.clear();  // -C wins over $CORVANE_DIR
  } else if (!io.folder.empty() &&
             !usable_folder(io.folder, "CORVANE_DIR=" + corvane::shown_path(io.folder))) {
    return 2;
  }
  corvane::plot::Request& r = c.request;
  // run_results finds the flag in the request, so it must be copied before the call.
  r.replace = c.replace;
  // Either --html or a single --diagram is enough to need the results file; without both, only the
  // wire frames are drawn.
  const int status = r.html || !r.diagrams.empty() ? corvane::plot::run_results(io, r, c.state)
                                                   : corvane::plot::run_plot(io, c.replace);
  // The status passes through finish_process, whose result is the exit status, so a path that has
  // drawn something must not return `status` directly.
  return corvane::finish_process(status);
}
