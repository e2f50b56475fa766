// READ_LCASE and READ_COMBO: the further load cases and their combinations.
#include "input/load_cases.h"

#include <algorithm>
#include <vector>

#include "input/fields.h"
#include "input/line_reader.h"
#include "input/load.h"

namespace corvane {

namespace {

// The blank-separated words of `text`.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> w;
  // Only the character ' ' separates words. "1.2 1  1.6 2" gives four words, since a run of blanks
  // counts as one separator.
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Trailing blanks bring start to the end of the text, and this test keeps them from adding an
    // empty word, which would upset the pair count in lin_line.
    if (i > start) w.push_back(text.substr(start, i - start));
  }
  return w;
}

// Whether the line begins (after blanks) with `key` and then, blanks allowed, "=".
bool keyed(const std::string& line, std::string_view key) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos || line.compare(first, key.size(), key) != 0) return false;
  // The next non-blank after the key must be "=", so "CASE = 2" matches while "CASES= 2" and a
  // bare "CASE" do not.
  const std::size_t after = line.find_first_not_of(' ', first + key.size());
  return after != std::string::npos && line[after] == '=';
}

// The number after the line's first "=", up to a blank or ":".
int number_after_equals(Session& s, const std::string& line) {
  // Callers test the line with keyed first, so an "=" is there to find. When nothing follows it, i
  // is npos, the loop below does not run and the empty word leads to the stop. "CASE= : title"
  // ends the same way, because the colon ends the word at once.
  const std::size_t eq = line.find('=');
  std::size_t i = line.find_first_not_of(' ', eq + 1);
  std::string word;
  while (i < line.size() && line[i] != ' ' && line[i] != ':') word += line[i++];
  if (word.empty()) {
    stop(s, std::string(" error: number missed/") + s.section,
         std::string(s.section) + " section: the number after \"=\" is missing");
  }
  return get_int(s, word);
}

// The text between the first colon and the second (or the end of the line); npos-safe.
std::string between_colons(const std::string& line, std::size_t& second) {
  const std::size_t first = line.find(':');
  if (first == std::string::npos) {
    second = std::string::npos;
    return "";
  }
  second = line.find(':', first + 1);
  // For "LIN= 1 : 1.2 1 1.6 2 : Wind" this returns " 1.2 1 1.6 2 " and leaves second at the colon
  // before the title. Without a second colon the rest of the line is returned and the callers give
  // an empty title.
  return line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

[[noreturn]] void out_of_order(Session& s, const char* kind, int given, int wanted) {
  stop(s, std::string(" error: ") + kind + "# out of order/" + s.section,
       std::string(s.section) + " section: " + kind + " " + std::to_string(given) +
           " where " + kind + " " + std::to_string(wanted) + " comes next (" + kind +
           "s are numbered in order, each once)");
}

void lin_line(Session& s, const std::string& line, int number) {
  Model& m = s.m;
  std::size_t second = 0;
  const std::vector<std::string> w = words(between_colons(line, second));
  // An even, nonzero count is what lets the loop below read w[i + 1] without a bounds test.
  if (w.empty() || w.size() % 2 != 0) {
    stop(s, " error: factor/case# pairs missed/(COMBO)",
         w.empty() ? "(COMBO) section: the combination has no terms (write \"LIN= c : f1 k1 f2 k2 ...\")"
                   : "(COMBO) section: a factor without its case number (the terms are pairs "
                     "\"factor case\")");
  }
  std::vector<CombinationTerm> terms;
  for (std::size_t i = 0; i < w.size(); i += 2) {
    const double factor = get_real(s, w[i]);
    const int k = get_int(s, w[i + 1]);
    // A linear combination is stored in STATES too but does not raise NCASES, so this range admits
    // load cases only and a combination cannot be a term of another.
    if (k < 1 || k > m.NCASES) {
      stop(s, " error: case# out of range/(COMBO)",
           "(COMBO) section: case " + std::to_string(k) + " does not exist (the cases are 1 ... " +
               std::to_string(m.NCASES) + ")");
    }
    for (const CombinationTerm& t : terms) {
      if (t.load_case == k) {
        stop(s, " error: case# repeated/(COMBO)",
             "(COMBO) section: case " + std::to_string(k) +
                 " appears twice in the combination (a case at most once a line)");
      }
    }
    terms.push_back({factor, k});
  }
  // The state is added once the line is read whole, so that a stop leaves none half made.
  LoadState& ls = m.STATES.emplace_back();
  ls.number = number;
  ls.line = s.input->line_number();
  ls.title = second == std::string::npos ? "" : title_after_colon(line, second);
  ls.terms = std::move(terms);
}

void env_line(Session& s, const std::string& line, int number) {
  Model& m = s.m;
  std::size_t second = 0;
  const std::vector<std::string> w = words(between_colons(line, second));
  if (w.empty()) {
    stop(s, " error: combination#s missed/(COMBO)",
         "(COMBO) section: the envelope lists no combination (write \"ENV= c : c1 c2 ...\")");
  }
  // The envelope is built aside and enters ENVELOPES only after its last number has passed the
  // checks, so a stop adds nothing to the model.
  Envelope env;
  env.number = number;
  env.line = s.input->line_number();
  env.title = second == std::string::npos ? "" : title_after_colon(line, second);
  for (const std::string& word : w) {
    const int c = get_int(s, word);
    const bool envelope = std::any_of(m.ENVELOPES.begin(), m.ENVELOPES.end(),
                                      [&](const Envelope& e) { return e.number == c; });
    // Tested before the existence check so that naming an envelope gets its own message. With LIN
    // 1, LIN 2 and ENV 3 given, "ENV= 4 : 1 3" stops here at 3.
    if (envelope) {
      stop(s, " error: ENV of an ENV/(COMBO)",
           "(COMBO) section: combination " + std::to_string(c) +
               " is an envelope; an envelope lists linear (LIN) combinations only");
    }
    // The envelope in hand is not in ENVELOPES yet, so its own number passes the test above and is
    // judged here.
    if (m.combination(c) == nullptr) {
      stop(s, " error: combination# out of range/(COMBO)",
           "(COMBO) section: combination " + std::to_string(c) +
               " does not exist before this line (an envelope lists LIN combinations given "
               "above it)");
    }
    if (std::find(env.combinations.begin(), env.combinations.end(), c) != env.combinations.end()) {
      stop(s, " error: combination# repeated/(COMBO)",
           "(COMBO) section: combination " + std::to_string(c) + " appears twice in the envelope");
    }
    env.combinations.push_back(c);
  }
  m.ENVELOPES.push_back(std::move(env));
}

}  // namespace

bool closes_new_section(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  // END must be a whole word: "END" and "  END of cases" close the section, "ENDS" and a blank
  // line do not. On a line shorter than the key, compare gives a nonzero result rather than
  // reading past the end.
  return first != std::string::npos && line.compare(first, 3, "END") == 0 &&
         (first + 3 == line.size() || line[first + 3] == ' ');
}

std::string title_after_colon(const std::string& line, std::size_t from) {
  const std::size_t colon = line.find(':', from);
  if (colon == std::string::npos) return "";
  const std::size_t first = line.find_first_not_of(' ', colon + 1);
  if (first == std::string::npos) return "";
  // A non-blank after the colon was found above, so last cannot be npos here and is at least
  // first. "CASE= 2 :  Wind left  " gives "Wind left"; further colons stay in the title.
  const std::size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

void read_lcase(Session& s, InputFile& in) {
  Model& m = s.m;
  s.con.list({"(LCASE) being processed"});
  std::string line;
  LoadState* ls = nullptr;  // the case in hand
  for (read_line(in, line); !closes_new_section(line); read_line(in, line)) {
    if (keyed(line, "CASE")) {
      const int k = number_after_equals(s, line);
      // Checked before the state is added, so a wrong number leaves STATES and NCASES as they
      // were. With NCASES at 1, only "CASE= 2" is accepted.
      if (k != m.NCASES + 1) out_of_order(s, "case", k, m.NCASES + 1);
      // The pointer is taken anew from the element just added at each CASE= line, so no load line
      // is written through a pointer from before STATES grew.
      ls = &m.STATES.emplace_back();
      ++m.NCASES;
      ls->number = k;
      ls->line = in.line_number();
      ls->title = title_after_colon(line, 0);
      // Sizing comes before the first add_load_line for this case, and it is done here so that a
      // case without load lines is sized as well.
      ls->size_loads(m);
      ls->size_solution(m);
    } else if (ls == nullptr) {
      stop(s, " error: \"CASE=\" missed/(LCASE)",
           "(LCASE) section: a load line before the first \"CASE= k : title\" line");
    } else {
      add_load_line(s, line, *ls, "(LCASE)");
    }
  }
  // The sections before (LCASE) are read: the cases' loads are completed as case 1's are.
  for (std::size_t i = 1; i < m.STATES.size(); ++i) {
    // The loop starts at index 1 because complete_loads handles case 1. Converting a state a
    // second time would subtract its fixed-end forces from PVEC twice.
    check_self_weight(s, m.STATES[i]);
    add_equivalent_loads(m, m.STATES[i]);
  }
}

void read_combo(Session& s, InputFile& in) {
  Model& m = s.m;
  // Set before the first line is read, so a section that holds nothing but END also counts as
  // read.
  m.COMBO_READ = true;
  s.con.list({"(COMBO) being processed"});
  std::string line;
  for (read_line(in, line); !closes_new_section(line); read_line(in, line)) {
    const bool lin = keyed(line, "LIN"), env = keyed(line, "ENV");
    if (!lin && !env) {
      stop(s, " error: \"LIN=\"or\"ENV=\"missed/(COMBO)",
           "(COMBO) section: a line that is neither \"LIN= c : ...\" nor \"ENV= c : ...\" "
           "(a blank line, or END missing)");
    }
    const int c = number_after_equals(s, line);
    // One sequence runs over both kinds: after LIN= 1, LIN= 2 and ENV= 3, the next line must carry
    // 4, whether it is LIN or ENV.
    if (c != m.last_combination() + 1) out_of_order(s, "combination", c, m.last_combination() + 1);
    if (lin) {
      lin_line(s, line, c);
    } else {
      env_line(s, line, c);
    }
  }
}

}  // namespace corvane
