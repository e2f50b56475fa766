// The table of corvane's options and the reading of the command line against it.
#include "main/options.h"

#include <algorithm>

namespace corvane {

namespace {

struct Option {
  std::string_view name;   // "--batch"
  std::string_view alias;  // a one-letter form, "-h"; empty when there is none
  std::string_view value;  // the name of the option's value in the usage ("DIR"); empty: none
  std::string_view help;   // what the option does, for --help
  std::string_view takes;  // what a refused value should have been ("a whole number from ..."); may be empty
  /// Applies the option; returns false when its value is refused.
  bool (*apply)(Options& o, std::string_view value);
};

// A switch: sets its field of Options; it takes no value.
template <bool Options::*field>
bool set(Options& o, std::string_view) {
  o.*field = true;
  return true;
}

// A later relative folder is taken within the earlier one, as make -C does.
bool enter_folder(Options& o, std::string_view dir) {
  if (dir.empty()) return false;
  if (o.folder.empty() || dir.front() == '/') {
    o.folder = dir;
  } else {
    if (o.folder.back() != '/') o.folder += '/';
    o.folder += dir;
  }
  return true;
}

// The number of equally spaced stations per beam: a plain decimal from 11 to 100000.
bool set_stations(Options& o, std::string_view n) {
  if (n.empty() || n.size() > 6) return false;
  int v = 0;
  for (const char c : n) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 11 || v > 100000) return false;
  o.stations = v;
  o.results = true;
  return true;
}

// --all-states asks for the results files too.
bool set_all_states(Options& o, std::string_view) {
  o.all_states = true;
  o.results = true;
  return true;
}

const Option kOptions[] = {
    {"--help", "-h", "", "print this text and end", "", set<&Options::help>},
    {"--version", "", "", "print the version and end", "", set<&Options::version>},
    {"--batch", "", "", "never wait for the Enter key (the console is that of yes '' | corvane)",
     "", set<&Options::batch>},
    {"--check", "", "", "read the input, run nothing, list what it probably does not mean",
     "", set<&Options::check>},
    {"--directory", "-C", "DIR", "run in the folder DIR (before $CORVANE_DIR)",
     "a folder name", enter_folder},
    {"--results", "", "", "also write corvane_res.json and three CSV tables of the results",
     "", set<&Options::results>},
    {"--replace", "", "",
     "remove the output files of an earlier run in the folder first (plain files only)", "",
     set<&Options::replace>},
    {"--reorder", "", "",
     "eliminate the equations in an order that keeps SYSK small (any numbering runs fast)", "",
     set<&Options::reorder>},
    {"--stations", "", "N", "N stations along each beam in the results (11 to 100000; --results)",
     "a whole number from 11 to 100000", set_stations},
    {"--all-states", "", "",
     "also every station of every further load case and combination (--results)", "",
     set_all_states},
};

const Option* find_option(std::string_view name) {
  for (const Option& o : kOptions) {
    if (name == o.name || (!o.alias.empty() && name == o.alias)) return &o;
  }
  return nullptr;
}

std::string quoted(std::string_view arg) {
  std::string q(1, '\'');
  q += arg;
  q += '\'';
  return q;
}

// How the option is written: "-h" `or` "--help", or "-C DIR", or "--name VALUE".
std::string written(const Option& o, std::string_view or_) {
  std::string w(o.alias);
  if (!o.alias.empty() && o.value.empty()) w += or_;
  if (o.alias.empty() || o.value.empty()) w += o.name;
  if (!o.value.empty()) {
    w += ' ';
    w += o.value;
  }
  return w;
}

}  // namespace

bool parse_options(const std::vector<std::string_view>& args, Options& options,
                   std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view name = arg;
    std::string_view value;
    bool has_value = false;
    // A value may also be joined to its option: --name=VALUE, or -CVALUE for a short one.
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string_view::npos) {
      name = arg.substr(0, arg.find('='));
      value = arg.substr(arg.find('=') + 1);
      has_value = true;
    } else if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-') {
      name = arg.substr(0, 2);
      value = arg.substr(2);
      has_value = true;
    }
    const Option* o = find_option(name);
    if (o == nullptr || (has_value && o->value.empty())) {
      error = "unknown option " + quoted(arg);
      return false;
    }
    if (!o->value.empty() && !has_value) {
      if (i + 1 == args.size()) {
        error = "option " + quoted(arg) + " needs a value " + std::string(o->value);
        return false;
      }
      value = args[++i];
    }
    if (!o->apply(options, value)) {
      error = "option " + quoted(name) + " refuses the value " + quoted(value);
      if (!o->takes.empty()) error += ": it takes " + std::string(o->takes);
      return false;
    }
  }
  return true;
}

std::string usage_line() {
  std::string u = "usage: corvane";
  for (const Option& o : kOptions) u += " [" + written(o, " | ") + "]";
  return u;
}

std::string help_text() {
  std::string t = usage_line() + "\n";
  t +=
      "Linear static analysis of a plane frame or truss. Reads corvane_inp.txt and writes\n"
      "corvane_out.txt (and, when the input asks, corvane_ini.dat, corvane_def.dat and\n"
      "corvane_xls.xls; with --results also corvane_res.json and corvane_res_nodes.csv,\n"
      "corvane_res_members.csv, corvane_res_stations.csv) in the folder of -C, else\n"
      "$CORVANE_DIR when set, else the current folder. Existing output files are never\n"
      "overwritten. Waits for Enter at its start and end unless --batch is given.\n"
      "Options:\n";
  for (const Option& o : kOptions) {
    std::string form = "  " + written(o, ", ");
    form.resize(std::max<std::size_t>(form.size() + 1, 18), ' ');
    t += form + std::string(o.help) + "\n";
  }
  t +=
      "Exit status: 0 done; 1 stopped (an error in the model, a file missing or in the way,\n"
      "a singular or indefinite stiffness); 2 fatal error or refused argument.\n"
      "See man corvane, docs/input-format.md; draw the result with corvane-plot.\n";
  return t;
}

}  // namespace corvane
