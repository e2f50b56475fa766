// The check of an input file, section by section as the readers walk it, then over the model.
#include "input/lint.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include <cmath>
#include <cstdio>

#include "elements/member_axes.h"
#include "input/fields.h"
#include "input/load_lines.h"
#include "input/line_reader.h"
#include "input/load_cases.h"
#include "io/files.h"
#include "solver/ordering.h"

namespace corvane {

namespace {

// A word of a line (a run of non-blank characters, a view into the line) and its columns.
struct Word {
  std::string_view text;
  int first;
  int last;
};

// The words of `line` into `words`; they view `line`, which must outlive them.
void words_of(const std::string& line, std::vector<Word>& words) {
  words.clear();
  std::size_t end = std::min<std::size_t>(kLineWidth, line.size());
  while (end > 0 && line[end - 1] == ' ') --end;  // a line is blank-padded to 80 columns
  for (std::size_t c = 0; c < end; ++c) {
    if (line[c] == ' ') continue;
    const std::size_t first = c;
    while (c + 1 < end && line[c + 1] != ' ') ++c;
    words.push_back({std::string_view(line).substr(first, c - first + 1), static_cast<int>(first) + 1,
                     static_cast<int>(c) + 1});
  }
}

std::string trimmed(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

bool all_digits(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// A number that ends in its exponent letter, as "2.0E" of "2.0E 6".
bool ends_in_exponent_letter(std::string_view w) {
  if (w.size() < 2 || !is_exponent_letter(w.back())) return false;
  w.remove_suffix(1);
  if (w.front() == '+' || w.front() == '-') w.remove_prefix(1);
  bool digit = false;
  for (char c : w) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.') return false;
  }
  return digit;
}

// An exponent written on its own: digits with an optional sign.
bool is_exponent(std::string_view w) {
  if (!w.empty() && (w.front() == '+' || w.front() == '-')) w.remove_prefix(1);
  return all_digits(w);
}

// A group of three digits as the rest of a number written with a blank for its thousands,
// as "000.0" of "10 000.0": three digits, then the end, a point or an exponent.
bool is_thousands_group(std::string_view w) {
  if (w.size() < 3 || !all_digits(w.substr(0, 3))) return false;
  return w.size() == 3 || w[3] == '.' || is_exponent_letter(w[3]);
}

std::string quoted(std::string_view w) {
  std::string q(1, '"');
  q += w;
  q += '"';
  return q;
}

// The six-character keywords of (SYSTEM) that set a field, besides ELE_LIB and CODE.
bool known_keyword(const std::string& keyword) {
  static const char* const keywords[] = {"MENTS ", "NODES ", "NSECTS", "INPNEQ", "INWAIT",
                                         "IPELEK", "IPSYSK", "IPPVEC", "IPSOLV", "IPHIDN",
                                         "ICGINI", "ICGDEF", "ICGXLS", "NCGDEF", "SCGDEF"};
  return std::find(std::begin(keywords), std::end(keywords), keyword) != std::end(keywords);
}

// A line as the findings name it.
struct Place {
  std::int64_t line = 0;
  std::string text;
};

// The rows of a table of the model that its reader has created (none before (SYSTEM) closed).
std::size_t rows_of(std::int64_t rows) { return static_cast<std::size_t>(std::max<std::int64_t>(rows, 0)); }

class Walk {
 public:
  /// With `before` above 0 the walk ends before that line and leaves out the findings of the
  /// whole model; with `partial` it leaves them out too (the file ended early).
  Walk(Session& s, std::int64_t before = 0, bool partial = false, bool numbering = true)
      : s_(s), m_(s.m), in_(s.io, kInputFile), silent_(s.io), quiet_(silent_),
        before_(before), partial_(partial || before > 0), numbering_(numbering) {
    if (s.keep_input) in_.read_from(&s.input_bytes);
  }

  std::vector<Finding> run() {
    if (in_.open() != 0) return {};  // read_input has read it just now
    // read_input has checked every header and closing line; the walk takes them as they come.
    try {
      memo();
      section(&Walk::system_line);
      node_line_.resize(rows_of(m_.XYNODE.rows()) + 1);
      ele_line_.resize(rows_of(m_.IENODE.rows()) + 1);
      dof_ele_line_.resize(ele_line_.size());
      sectyp_line_.resize(rows_of(m_.EAEI.rows()) + 1);
      dof_line_.resize(rows_of(m_.NEQNOD.rows()) + 1);
      section(&Walk::node_line);
      section(&Walk::ele_line);
      section(&Walk::sectyp_line);
      section(m_.INPNEQ == 1 ? &Walk::dof_element_line : &Walk::dof_node_line, &dof_header_);
      section(&Walk::load_line);
      further_sections();  // (RELEASE) ... (COMBO), when there, then (QUIT)
    } catch (const Stop&) {
      // Only a line the run has not read can stop a parser; the walk ends there.
      partial_ = true;
    }
    in_.close();
    if (!partial_) {
      const std::size_t before_model = found_.size();
      model();
      texts_of_model_findings(before_model);
    }
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(found_);
  }

  /// How a stop whose plain text is `stop` follows from the lines walked: a count of
  /// (SYSTEM) that it names and that no line has set, with the line of an unknown keyword
  /// spelt like it. Call after run().
  std::string cause_of(const std::string& stop) const {
    struct Count {
      const char* name;
      int value;
      const char* kind;  // the start of a range stop about it
    };
    const Count counts[] = {{"MENTS", m_.MENTS, "(ELE) section: element "},
                            {"NODES", m_.NODES, "(ELE) section: node "},
                            {"NSECTS", m_.NSECTS, "(ELE) section: section type "}};
    for (const auto& [count, value, kind] : counts) {
      const std::string named = std::string(count) + " = " + std::to_string(value);
      const bool in_range_stop = stop.rfind(kind, 0) == 0 &&
                                 stop.find(" is not in 1 ... " + std::to_string(value)) !=
                                     std::string::npos;
      if (set_.count(count) != 0) continue;
      if (stop.find(named) == std::string::npos && !in_range_stop) continue;
      const Unknown* like = nullptr;
      std::size_t nearest = 3;  // at most two letters apart
      for (const Unknown& u : unknown_) {
        const std::size_t d = letters_apart(u.keyword, count);
        if (d < nearest) {
          nearest = d;
          like = &u;
        }
      }
      if (like == nullptr) return named + ": no line of (SYSTEM) sets " + count;
      return named + ": line " + std::to_string(like->place.line) + " " +
             quoted(like->place.text) + " sets no keyword";
    }
    return {};
  }

 private:
  // A (SYSTEM) line whose keyword is none of the known ones.
  struct Unknown {
    std::string keyword;
    Place place;
  };

  // The edit distance of two words, letters compared without regard to case.
  static std::size_t letters_apart(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t up = row[j];
        const bool same = std::toupper(static_cast<unsigned char>(a[i - 1])) ==
                          std::toupper(static_cast<unsigned char>(b[j - 1]));
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[b.size()];
  }

  // Reads the next non-comment line; notes characters past column 80 that no comment covers.
  // A walk that ends before a line reads nothing from it on.
  bool next() {
    if (ended_) return false;
    if (!next_line(in_, line_)) return false;
    if (before_ > 0 && in_.line_number() >= before_) {
      ended_ = true;
      return false;
    }
    if (in_.last_line_was_cut() && in_.last_line().find('!') == std::string::npos) {
      note("characters past column 80 are not read (the line is cut there)");
    }
    return true;
  }

  Place here() const { return {in_.line_number(), trimmed(in_.last_line())}; }
  // A finding on line `line` that the model shows once it is read; its text is looked up by
  // texts_of_model_findings, since most lines are never named.
  void note_line(std::int64_t line, std::string message) {
    found_.push_back({line, "", std::move(message)});
  }
  void note(std::string message) { note(here(), std::move(message)); }
  void note(const Place& p, std::string message) {
    found_.push_back({p.line, p.text, std::move(message)});
  }

  void memo() {
    next();  // (MEMO)
    while (next() && !contains(line_, "END      ")) {
    }
  }

  // A section: its header line (noted in `header` when given), then `each` on every body
  // line up to the closing line.
  void section(void (Walk::*each)(), Place* header = nullptr) {
    next();
    if (header != nullptr) *header = here();
    while (next() && !contains(line_, "END")) {
      read_.clear();
      (this->*each)();
    }
  }

  // The fields a reader takes, noted by their last columns.
  std::string after(const std::string& l, std::string_view mark, int& iend) {
    std::string w = field_after(quiet_, l, mark, iend);
    read_.push_back(iend);
    return w;
  }
  std::string following(const std::string& l, int& iend) {
    std::string w = next_field(quiet_, l, iend);
    read_.push_back(iend);
    return w;
  }

  // The words after the line's first "=" that no reader takes, and a read number that a
  // blank seems to have split from its next word. `keys` are words that are read as keys.
  void unread_words(std::initializer_list<std::string_view> keys = {}) {
    const int eq = index_of(line_, "=");
    words_of(line_, words_);
    const std::vector<Word>& words = words_;
    std::string unread;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const Word& w = words[i];
      if (w.last <= eq || w.text == ":") continue;
      if (is_read(w) && i + 1 < words.size()) split_number(w, words[i + 1], words);
      if (is_read(w)) continue;
      bool key = false;
      for (std::string_view k : keys) key = key || w.text.find(k) != std::string::npos;
      if (key) continue;
      if (!unread.empty()) unread += ' ';
      unread += w.text;
    }
    if (!unread.empty()) note("words after the values the line needs are not read: " + quoted(unread));
  }

  bool is_read(const Word& w) const {
    return std::find(read_.begin(), read_.end(), w.last) != read_.end();
  }

  // A number read from `w` that seems to go on in `next`: an exponent letter and then its
  // digits ("2.0E 6"), or up to three digits and then a group of three ("10 000.0") where
  // the group is not read as a value of its own, or words that are not read follow, or it
  // begins with 0.
  void split_number(const Word& w, const Word& next, const std::vector<Word>& words) {
    if (ends_in_exponent_letter(w.text) && is_exponent(next.text)) {
      const std::string a(w.text), b(next.text);
      note(quoted(a + " " + b) + " is read as two numbers, " + a + " (exponent 0) and " + b +
           ": write the exponent without a blank, as " + a + b);
      return;
    }
    std::string_view sign_less = w.text;
    if (!sign_less.empty() && (sign_less[0] == '+' || sign_less[0] == '-')) sign_less.remove_prefix(1);
    // A value shifted by the split leaves a word at the end of the line unread; words after
    // the group that are read (the ": 2" of "ELE= 7 : 997 998 : 2") say nothing of it.
    const bool unread_left = std::any_of(words.begin(), words.end(), [&](const Word& u) {
      return u.last > next.last && u.text != ":" && !is_read(u);
    });
    if (all_digits(sign_less) && sign_less.size() <= 3 && is_thousands_group(next.text) &&
        (unread_left || !is_read(next) || next.text[0] == '0')) {
      const std::string a(w.text), b(next.text);
      note(quoted(a + " " + b) + " is read as two numbers, " + a + " and " + b + ": write " + a +
           b + " without the blank");
    }
  }

  void system_line() {
    const int e = index_of(line_, "=");
    int iend = 0;
    if (contains(line_, "ELE_LIB")) return;  // all the rest of the line is the family
    if (contains(line_, "CODE")) {
      // The whole line is searched for XY and then for PL.
      if (contains(line_, "XY") && contains(line_, "PL")) {
        note("the line holds both XY and PL: CODE is PL (angle and radius)");
      }
      after(line_, "=", iend);
      unread_words({"XY", "PL"});
      return;
    }
    const std::string name = trimmed(get_name_eq(quiet_, line_, e));
    const std::string keyword = get_name_eq(quiet_, line_, e).substr(0, 6);
    if (known_keyword(keyword)) set_.insert(trimmed(keyword));
    if (!known_keyword(keyword)) {
      unknown_.push_back({trimmed(keyword), here()});
      std::string why = "(SYSTEM) has no keyword " + trimmed(keyword) + ": the line sets nothing";
      if (std::any_of(keyword.begin(), keyword.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        why += " (keywords are written in capitals)";
      }
      note(why);
    } else if (name != trimmed(keyword)) {
      note("the name " + quoted(name) + " is read as the keyword " + trimmed(keyword) +
           " (only its first six characters count)");
    }
    after(line_, "=", iend);
    unread_words();
  }

  void node_line() {
    int iend = 0;
    const int n = get_int(quiet_, after(line_, "=", iend));
    after(line_, ":", iend);
    following(line_, iend);
    if (n >= 1 && static_cast<std::size_t>(n) < node_line_.size()) {
      node_line_[static_cast<std::size_t>(n)] = in_.line_number();
    }
    unread_words();
  }

  void ele_line() {
    int iend = 0;
    const int e = get_int(quiet_, after(line_, "=", iend));
    after(line_, ":", iend);
    following(line_, iend);
    blanked_ = line_;
    blank_through(blanked_, iend);
    after(blanked_, ":", iend);
    if (e >= 1 && static_cast<std::size_t>(e) < ele_line_.size()) {
      ele_line_[static_cast<std::size_t>(e)] = in_.line_number();
    }
    unread_words();
  }

  void sectyp_line() {
    int iend = 0;
    const int t = get_int(quiet_, after(line_, "=", iend));
    const std::string ea = trimmed(after(line_, ":", iend));
    const std::string ei = trimmed(following(line_, iend));
    if (t >= 1 && static_cast<std::size_t>(t) < sectyp_line_.size()) {
      sectyp_line_[static_cast<std::size_t>(t)] = {here(), ea, ei};
    }
    unread_words();
  }

  void dof_node_line() {
    int iend = 0;
    const int n = get_int(quiet_, after(line_, "=", iend));
    const std::string code = after(line_, ":", iend);
    if (n >= 1 && static_cast<std::size_t>(n) < dof_line_.size()) {
      dof_line_[static_cast<std::size_t>(n)] = in_.line_number();
    }
    for (int k = 0; k < 3; ++k) {
      const char c = code[static_cast<std::size_t>(k)];
      if (c == '0' || c == '1' || c == 'A' || c == 'B' || c == 'C') continue;
      const std::string ch = quoted(std::string(1, c));
      if (c >= 'a' && c <= 'z') {
        note("the DOF code character " + ch + " (" + kSlotNames[k] +
             ") is a lower-case letter and means nothing (links are A, B, C in capitals): "
             "the slot stays restrained");
      } else {
        note("the DOF code character " + ch + " (" + kSlotNames[k] +
             ") is none of 0, 1, A, B, C and means nothing: the slot stays restrained");
      }
    }
    unread_words();
  }

  void dof_element_line() {
    int iend = 0;
    const int e = get_int(quiet_, after(line_, "=", iend));
    // The run takes a number's last line; its count check cannot see a number named twice.
    if (e >= 1 && static_cast<std::size_t>(e) < ele_line_.size()) {
      std::int64_t& first = dof_ele_line_[static_cast<std::size_t>(e)];
      if (first != 0 && dof_repeat_.line == 0) {
        dof_repeat_ = here();
        dof_repeat_of_ = e;
        dof_repeat_first_ = first;
      }
      first = in_.line_number();
    }
    iend = index_of(line_, ":");
    for (int j = 1; j <= m_.NDOFEL; ++j) following(line_, iend);
    unread_words();
  }

  // A load line whose words are those of an earlier one: a line pasted twice doubles its load.
  void same_load_as_before() {
    words_of(line_, words_);
    std::string key;
    for (const Word& w : words_) {
      if (!key.empty()) key += ' ';
      key += w.text;
    }
    const auto [it, fresh] = load_lines_.emplace(std::move(key), in_.line_number());
    if (!fresh) {
      note("the same load as line " + std::to_string(it->second) +
           ": both are applied, so the load counts twice (a line pasted twice?)");
    }
  }

  void load_line() {
    same_load_as_before();
    int iend = 0;
    const bool ele = contains(line_, "ELE"), node = contains(line_, "NODE"),
               neq = contains(line_, "NEQ");
    if (ele && (contains(line_, "GBL") || contains(line_, "LCL"))) {
      after(line_, "=", iend);
      iend = index_of(line_, ":");
      for (int j = 1; j <= 4; ++j) following(line_, iend);
      unread_words({"GBL", "LCL"});
    } else if (neq && m_.INPNEQ == 1) {
      const int eq = get_int(quiet_, after(line_, "=", iend));
      after(line_, ":", iend);
      if (eq < 1 || eq > m_.NDOFS) {
        note("the load is dropped: equation " + std::to_string(eq) + " is not in 1 ... NDOFS = " +
             std::to_string(m_.NDOFS));
      }
      unread_words();
    } else if (node && m_.INPNEQ == 0) {
      const int n = get_int(quiet_, after(line_, "=", iend));
      const int k = get_int(quiet_, after(line_, ":", iend));
      blanked_ = line_;
      blank_through(blanked_, iend);
      after(blanked_, ":", iend);
      if (m_.NEQNOD(n, k) == 0) {
        note("the load is dropped: slot " + std::string(kSlotNames[k - 1]) + " of node " +
             std::to_string(n) + " is restrained (it has no equation)");
      }
      unread_words();
    } else if (!ele && !node && !neq) {
      member_load_line();
    }
  }

  // A point load at a member's end, which stays on the member rather than on the node, and
  // a partial load of no length.
  void member_load_line() {
    const std::string k = line_keyword(line_);
    const bool point = k == "PNT=" || k == "PNTG=", partial = k == "PAT=" || k == "PATG=";
    if (!point && !partial) return;
    int iend = 0;
    const int e = get_int(quiet_, after(line_, "=", iend));
    const double a = get_real(quiet_, after(line_, ":", iend));
    const double b = partial ? get_real(quiet_, following(line_, iend)) : a;
    if (e < 1 || e > m_.MENTS) return;
    const MemberAxes g = member_axes(m_, m_.IENODE(e, 1), m_.IENODE(e, 2));
    if (point && (a == 0.0 || a == g.L)) {
      note(std::string("a point load at end ") + (a == 0.0 ? "A" : "B") + " of element " +
           std::to_string(e) +
           ": it stays a load on the member (an end released there carries none of it); a "
           "load on the node is given with NODE=");
    }
    if (partial && a == b) note("a partial load of no length (a = b): it carries nothing");
  }

  // The optional sections after (LOAD): the load lines of the cases are checked as those of
  // (LOAD); the headings of the cases and the lines of (COMBO) are checked on the model; a
  // skew that turns nothing, and weights that no GRAV= line applies.
  void further_sections() {
    while (next() && !contains(line_, "(QUIT)")) {
      const bool cases = contains(line_, "(LCASE)"), support = contains(line_, "(SUPPORT)"),
                 weight = contains(line_, "(WEIGHT)");
      const Place header = here();
      while (next() && !closes_new_section(line_)) {
        if (support) skew_line();
        const std::size_t first = line_.find_first_not_of(' ');
        if (!cases) continue;
        if (line_.compare(first == std::string::npos ? 0 : first, 4, "CASE") == 0) {
          load_lines_.clear();  // the same load in another case is no line pasted twice
          continue;
        }
        read_.clear();
        load_line();
      }
      if (weight && std::none_of(m_.STATES.begin(), m_.STATES.end(),
                                 [](const LoadState& ls) { return !ls.GRAVITY.empty(); })) {
        note(header, "weights are given but no GRAV= line applies them");
      }
    }
  }

  void skew_line() {
    if (line_keyword(line_) != "SKEW=") return;
    int iend = 0;
    after(line_, "=", iend);
    const double d = get_real(quiet_, after(line_, ":", iend));
    if (std::fmod(d, 360.0) == 0.0) {
      note("a skew of " + degrees_text(d) +
           " degrees turns nothing: the node's slots are the global ones");
    }
  }

  static std::string degrees_text(double d) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", d);
    return b;
  }

  // Findings on the load cases and their combinations.
  void combinations() {
    std::vector<bool> used(static_cast<std::size_t>(m_.NCASES) + 1, false);
    for (std::size_t i = static_cast<std::size_t>(m_.NCASES); i < m_.STATES.size(); ++i) {
      const LoadState& c = m_.STATES[i];
      bool nonzero = false;
      for (const CombinationTerm& term : c.terms) {
        used[static_cast<std::size_t>(term.load_case)] = true;
        nonzero = nonzero || term.factor != 0.0;
      }
      if (!nonzero) {
        note_line(c.line, "combination " + std::to_string(c.number) +
                              " has only factors of 0: it is zero everywhere");
        continue;
      }
      for (const CombinationTerm& term : c.terms) {
        if (term.factor == 0.0) {
          note_line(c.line, "the factor of case " + std::to_string(term.load_case) +
                                " is 0: the term adds nothing to combination " +
                                std::to_string(c.number));
        }
      }
    }
    for (const Envelope& env : m_.ENVELOPES) {
      if (env.combinations.size() == 1) {
        note_line(env.line, "envelope " + std::to_string(env.number) +
                                " lists one combination only: it is that combination");
      }
    }
    for (int k = 1; k <= m_.NCASES; ++k) {
      const LoadState& ls = m_.STATES[static_cast<std::size_t>(k - 1)];
      if (k > 1 && ls.load_lines == 0) {
        note_line(ls.line, "case " + std::to_string(k) + " has no load lines: it is zero everywhere");
      }
      if (m_.COMBO_READ && !used[static_cast<std::size_t>(k)]) {
        note_line(ls.line, "case " + std::to_string(k) + " is used by no combination");
      }
    }
  }

  // The texts of the lines of found_[from] on, read from the file once more. A line number 0
  // (a node or element that no line named) has no text.
  void texts_of_model_findings(std::size_t from) {
    std::vector<Finding*> wanted;
    for (std::size_t i = from; i < found_.size(); ++i) {
      if (found_[i].line >= 1) wanted.push_back(&found_[i]);
    }
    if (wanted.empty()) return;
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Finding* a, const Finding* b) { return a->line < b->line; });
    InputFile again(s_.io, kInputFile);
    if (s_.keep_input) again.read_from(&s_.input_bytes);
    if (again.open() != 0) return;
    std::string line;
    std::size_t k = 0;
    while (k < wanted.size() && again.read_a80(line)) {
      for (; k < wanted.size() && wanted[k]->line == again.line_number(); ++k) {
        wanted[k]->text = trimmed(line);
      }
    }
    again.close();
  }

  // Findings the model shows once it is read.
  void model() {
    std::vector<bool> used(static_cast<std::size_t>(m_.NODES) + 1, false);
    std::map<std::pair<int, int>, std::int64_t> pairs;
    for (std::int64_t e = 1; e <= m_.MENTS; ++e) {
      const int a = m_.IENODE(e, 1), b = m_.IENODE(e, 2);
      used[static_cast<std::size_t>(a)] = used[static_cast<std::size_t>(b)] = true;
      const std::int64_t at = ele_line_[static_cast<std::size_t>(e)];
      if (a == b) {
        note_line(at, "element " + std::to_string(e) + " runs from node " + std::to_string(a) +
                     " to itself: it has no length, and the run stops at it");
      } else if (m_.XYNODE(a, 1) == m_.XYNODE(b, 1) && m_.XYNODE(a, 2) == m_.XYNODE(b, 2)) {
        note_line(at, "the end nodes " + std::to_string(a) + " and " + std::to_string(b) +
                     " of element " + std::to_string(e) +
                     " lie at the same point: it has no length, and the run stops at it");
      }
      const auto key = std::minmax(a, b);
      const auto [it, fresh] = pairs.emplace(key, e);
      if (!fresh) {
        note_line(at, "element " + std::to_string(e) + " joins the same two nodes as element " +
                     std::to_string(it->second));
      }
    }
    for (std::int64_t n = 1; n <= m_.NODES; ++n) {
      if (!used[static_cast<std::size_t>(n)]) {
        note_line(node_line_[static_cast<std::size_t>(n)],
             "node " + std::to_string(n) + " is used by no element");
      }
    }
    free_slots_no_element_stiffens();
    stiffnesses();
    combinations();
    if (numbering_) numbering_profile();
    if (dof_repeat_.line != 0) {
      std::string why = "element " + std::to_string(dof_repeat_of_) + " stands on lines " +
                        std::to_string(dof_repeat_first_) + " and " +
                        std::to_string(dof_repeat_.line) + " of (DOF): the later line counts";
      for (std::int64_t e = 1; e <= m_.MENTS; ++e) {
        if (dof_ele_line_[static_cast<std::size_t>(e)] == 0) {
          why += ", and element " + std::to_string(e) + ", on no line, has every DOF restrained";
          break;
        }
      }
      note(dof_repeat_, why);
    }
  }

  // Section types whose stiffness cannot be meant: EA not above 0, or in a beam model EI
  // below 0. Such members make the stiffness matrix singular or indefinite.
  void stiffnesses() {
    const bool beam = m_.family() == Family::beam;
    for (std::int64_t t = 1; t <= m_.NSECTS; ++t) {
      const SectionLine& at = sectyp_line_[static_cast<std::size_t>(t)];
      if (at.place.line == 0) continue;
      const std::string type = " of section type " + std::to_string(t);
      if (!(m_.EAEI(t, 1) > 0.0)) {
        note(at.place, "EA = " + at.ea + type +
                           " is not above 0: its members have no axial stiffness, or a negative "
                           "one (the run meets a zero or negative pivot)");
      }
      if (beam && m_.EAEI(t, 2) < 0.0) {
        note(at.place, "EI = " + at.ei + type +
                           " is below 0: its members bend against the load (the run meets "
                           "negative pivots)");
      }
    }
  }

  // A numbering whose profile is many times that of the order --reorder takes, on a model
  // whose decomposition takes long enough for it to matter.
  void numbering_profile() {
    const NumberingCost c = numbering_cost(m_);
    if (c.worth) note(dof_header_, c.sentence() + ": run with --reorder");
  }

  // An equation that no element's DOFs take has nothing on its diagonal: the decomposition
  // meets a zero pivot there.
  void free_slots_no_element_stiffens() {
    std::vector<bool> taken(static_cast<std::size_t>(std::max(m_.NDOFS, 0)) + 1, false);
    for (std::int64_t e = 1; e <= m_.MENTS; ++e) {
      for (int j = 1; j <= m_.NDOFEL; ++j) {
        const int q = m_.NEQELE(e, j);
        if (q >= 1 && q <= m_.NDOFS) taken[static_cast<std::size_t>(q)] = true;
      }
    }
    const std::string end = ", so the run stops with a zero pivot (restrain it with 0, or add "
                            "the member that holds it)";
    if (m_.INPNEQ == 1) {
      for (int q = 1; q <= m_.NDOFS; ++q) {
        if (!taken[static_cast<std::size_t>(q)]) {
          note(dof_header_, "equation " + std::to_string(q) + " is taken by no element" + end);
        }
      }
      return;
    }
    std::set<int> named;  // an equation shared by linked slots is named once
    for (std::int64_t n = 1; n <= m_.NODES; ++n) {
      std::string slots, equations;
      int count = 0;
      for (int k = 1; k <= 3; ++k) {
        const int q = m_.NEQNOD(n, k);
        if (q < 1 || taken[static_cast<std::size_t>(q)] || !named.insert(q).second) continue;
        if (count++ > 0) {
          slots += ", ";
          equations += ", ";
        }
        slots += kSlotNames[k - 1];
        equations += std::to_string(q);
      }
      if (count == 0) continue;
      note_line(dof_line_[static_cast<std::size_t>(n)],
           (count == 1 ? "the free slot " : "the free slots ") + slots + " of node " +
               std::to_string(n) + (count == 1 ? " (equation " : " (equations ") + equations +
               (count == 1 ? ") is" : ") are") + " stiffened by no element" + end);
    }
  }

  Session& s_;
  Model& m_;
  InputFile in_;
  std::string line_;
  std::vector<int> read_;  // last columns of the fields read from the line in hand
  std::vector<Word> words_;  // the words of the line in hand, kept for their storage
  std::string blanked_;      // the line in hand with the fields read blanked
  std::vector<Finding> found_;
  std::vector<std::int64_t> node_line_, ele_line_, dof_line_;  // line numbers by node, element, node
  Place dof_header_;
  // (SECTYP): each type's line and its EA and EI as written.
  struct SectionLine {
    Place place;
    std::string ea, ei;
  };
  std::vector<SectionLine> sectyp_line_;
  // (DOF) in the element form: each element's last line, and the first element named twice.
  std::vector<std::int64_t> dof_ele_line_;
  Place dof_repeat_;
  std::int64_t dof_repeat_of_ = 0, dof_repeat_first_ = 0;
  std::map<std::string, std::int64_t> load_lines_;  // every load line's words, with its line
  std::set<std::string> set_;                       // the count keywords (SYSTEM) sets
  std::vector<Unknown> unknown_;                    // its lines of unknown keywords
  // The parsers' platform: a parser that stops writes its message to no console (the lines
  // the walk takes have all been read by the run already).
  SilentPlatform silent_;
  Session quiet_;  // the session of the parsers: its console shows nothing
  std::int64_t before_;
  bool partial_;
  bool numbering_;      // the cost of the equations' numbering is looked at
  bool ended_ = false;  // the walk has reached line before_
};

}  // namespace

std::vector<Finding> check_input(Session& s, bool numbering) {
  return Walk(s, 0, false, numbering).run();
}

EarlyEnd check_read_part(Session& s, std::int64_t before, const std::string& stop) {
  Walk walk(s, before, true);
  EarlyEnd e;
  e.found = walk.run();
  if (!stop.empty()) e.cause = walk.cause_of(stop);
  return e;
}

std::string findings_note(const std::vector<Finding>& found) {
  if (found.empty()) return {};
  const std::string first = "line " + std::to_string(found[0].line) + ": " + found[0].message;
  if (found.size() == 1) {
    return "corvane: note: the input has 1 finding (" + first + "); run corvane --check";
  }
  return "corvane: note: the input has " + std::to_string(found.size()) + " findings (the first: " +
         first + "); run corvane --check";
}

}  // namespace corvane
