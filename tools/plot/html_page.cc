// Writing the results page: the header, the picture, the data block and the assets.
#include "plot/html_page.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "plot/diagrams.h"
#include "plot/member_curves.h"
#include "plot/text.h"
#include "results/numbers.h"

namespace corvane::plot {
namespace {

// Everything taken from the run that lands in markup (memo lines, family, stop text) goes through
// here. The data block escapes its text with json_string instead, because HTML entities are not
// decoded inside a script element.
void html_text(std::string& out, std::string_view s) { out += xml_escaped(s); }

/// A JSON string that may stand inside a script element: "<", ">" and "&" are escaped too.
void json_string(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    // Where char is signed, a byte from 0x80 up would be negative: it would pass for a control
    // character below 0x20 and index hex before its start.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 text stays UTF-8, which is the charset the
      // page declares.
      out += ch;
    }
  }
  out += '"';
}

void json_number(std::string& out, double v) { append_json_number(out, v); }

// An absent value still takes its place as null, so that entry i of a column goes on meaning item
// i.
void json_number(std::string& out, const std::optional<double>& v) {
  if (v) {
    json_number(out, *v);
  } else {
    out += "null";
  }
}

/// `"key":[v0,v1,…]` for the values that `get(i)` gives for i = 0 … n − 1.
template <class Get>
void column(std::string& out, const char* key, std::size_t n, Get get) {
  // The key is written without escaping, so it must be plain text. For n = 0 the result is an
  // empty array. The column ends in exactly two characters, a comma and a line feed, and
  // data_block cuts them off after the last column of each object.
  out += '"';
  out += key;
  out += "\":[";
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ',';
    // The type get returns picks the overload: a double is written as a number, an optional may
    // become null.
    json_number(out, get(i));
  }
  out += "],\n";
}

// Appends one JSON object piece by piece, so the commas depend on the order of the parts: each
// part before "checks" ends with its own comma and "checks" closes the object. `sc` must be the
// scene the picture was drawn with, or the page numbers here would not match it. `states` is
// inserted verbatim and must already be a JSON value that may stand inside a script element.
void data_block(std::string& out, const Results& res, const Scene& sc, const std::string& states) {
  out += "<script type=\"application/json\" id=\"corvane-data\">{\n\"page\":{\"xmin\":";
  json_number(out, sc.xmin);
  out += ",\"ymax\":";
  json_number(out, sc.ymax);
  out += ",\"left\":";
  json_number(out, sc.left);
  out += ",\"top\":";
  json_number(out, sc.top);
  out += ",\"scale\":";
  json_number(out, sc.scale);
  out += ",\"width\":";
  json_number(out, sc.width);
  out += ",\"height\":";
  json_number(out, sc.height);
  out += ",\"magnification\":";
  json_number(out, sc.deformation);
  out += "},\n\"sizes\":{\"force\":";
  json_number(out, sc.sizes.force);
  out += ",\"moment\":";
  json_number(out, sc.sizes.moment);
  out += ",\"displacement\":";
  json_number(out, sc.sizes.displacement);
  out += ",\"rotation\":";
  json_number(out, sc.sizes.rotation);
  out += ",\"length\":";
  json_number(out, sc.sizes.length);
  out += ",\"round_off\":";
  json_number(out, kRoundOff);
  out += "},\n\"family\":";
  json_string(out, res.family);
  out += ",\"stopped\":";
  out += res.stopped ? "true" : "false";
  out += ",\n";

  const auto& ns = res.node_list;
  out += "\"nodes\":{\n";
  column(out, "n", ns.size(), [&](std::size_t i) { return static_cast<double>(ns[i].node); });
  column(out, "x", ns.size(), [&](std::size_t i) { return ns[i].x; });
  column(out, "y", ns.size(), [&](std::size_t i) { return ns[i].y; });
  // In slot order, so k = 0, 1, 2 picks the same direction in both lists: X, Y, then the rotation
  // or the moment.
  const char* disp[3] = {"ux", "uy", "rz"};
  const char* reac[3] = {"fx", "fy", "mz"};
  for (std::size_t k = 0; k < 3; ++k) {
    column(out, disp[k], ns.size(), [&](std::size_t i) { return ns[i].displacement[k]; });
  }
  for (std::size_t k = 0; k < 3; ++k) {
    column(out, reac[k], ns.size(), [&](std::size_t i) { return ns[i].reaction[k]; });
  }
  // Drops the last column's comma and line feed, since JSON allows no comma before a closing
  // brace. This holds only while column() ends with exactly those two characters.
  out.resize(out.size() - 2);
  out += "},\n";

  const auto& es = res.element_list;
  out += "\"elements\":{\n";
  column(out, "e", es.size(), [&](std::size_t i) { return static_cast<double>(es[i].element); });
  column(out, "a", es.size(), [&](std::size_t i) { return static_cast<double>(es[i].a); });
  column(out, "b", es.size(), [&](std::size_t i) { return static_cast<double>(es[i].b); });
  column(out, "L", es.size(), [&](std::size_t i) { return es[i].length; });
  column(out, "cos", es.size(), [&](std::size_t i) { return es[i].cos; });
  column(out, "sin", es.size(), [&](std::size_t i) { return es[i].sin; });
  // End forces in member axes, six a member (a truss's four are fx and fy of each end, its
  // moments null).
  const bool beams = res.beams();
  // One flat array with a fixed stride of six, so member m starts at 6 m whatever its kind.
  column(out, "f", es.size() * 6, [&](std::size_t i) -> std::optional<double> {
    const ElementResult& e = es[i / 6];
    const std::size_t k = i % 6;
    // For a truss k = 0, 1, 3, 4 become 0, 1, 2, 3, and the moment places k = 2 and 5 become 99,
    // past the end of its four forces. So i = 16 is member 2, k = 4, and reads force 3, the fy of
    // end B.
    const std::size_t at = beams ? k : (k % 3 == 2 ? 99 : k / 3 * 2 + k % 3);
    // Also covers a member whose end forces are absent: its six places become null instead of
    // being read past the end.
    if (at >= e.end_forces_local.size()) return std::nullopt;
    return e.end_forces_local[at];
  });
  // The extremes: N, V, M, deflection, each max, at max, min, at min.
  column(out, "ext", es.size() * 16, [&](std::size_t i) -> std::optional<double> {
    // Example: i = 22 is member 1 with remainder 6; 6 / 4 = 1 picks V and 22 % 4 = 2 picks its
    // min.
    const ElementResult& e = es[i / 16];
    // A member without extremes still fills its sixteen places with nulls, which keeps the stride
    // for the members after it.
    if (!e.has_extremes) return std::nullopt;
    const Extreme* ex[4] = {&e.N, &e.V, &e.M, &e.deflection};
    const Extreme& x = *ex[(i % 16) / 4];
    const double v[4] = {x.max, x.at_max, x.min, x.at_min};
    return v[i % 4];
  });
  out.resize(out.size() - 2);
  out += "},\n";

  // The points of the deformed shape, member by member: x and the deflection off the chord, at
  // the stations and between them from the closed form, as the pictures draw it.
  std::vector<double> sx, sd;
  // One entry more than there are members: the points of member m run from offsets[m] up to, not
  // including, offsets[m + 1]. Two members with 5 and 3 points give 0, 5, 8.
  std::vector<double> offsets = {0.0};
  for (const ElementResult& e : es) {
    const MemberCurves curves(res, e, sc.sizes, true);
    // The length passed is the member's length on the page, model length times the scene's scale.
    for (const DrawPoint& p : drawing_points(res, e, e.length * sc.scale)) {
      sx.push_back(p.x);
      sd.push_back(curves.deflection(p));
    }
    offsets.push_back(static_cast<double>(sx.size()));
  }
  out += "\"curve\":{\n";
  column(out, "o", offsets.size(), [&](std::size_t i) { return offsets[i]; });
  column(out, "x", sx.size(), [&](std::size_t i) { return sx[i]; });
  column(out, "d", sd.size(), [&](std::size_t i) { return sd[i]; });
  out.resize(out.size() - 2);
  out += "},\n";

  // The further load states and envelopes of the selector, when the run has any.
  if (!states.empty()) out += "\"states\":" + states + ",\n";
  // Always written, as null when the run has no checks, and always last, so no comma follows it.
  out += "\"checks\":";
  if (res.checks.present) {
    const Checks& c = res.checks;
    out += "{\"equilibrium\":";
    json_number(out, c.eq_relative);
    out += ",\"fx\":";
    json_number(out, c.eq_fx);
    out += ",\"fy\":";
    json_number(out, c.eq_fy);
    out += ",\"mz\":";
    json_number(out, c.eq_mz);
    out += ",\"closure\":";
    json_number(out, c.closure);
    out += ",\"residual\":";
    json_number(out, c.residual);
    out += ",\"within_tolerance\":";
    out += c.within_tolerance ? "true" : "false";
    out += "}";
  } else {
    out += "null";
  }
  out += "\n}</script>\n";
}

/// The memo text and the counts of the model, each count in bold, its word after it:
/// "<b>1</b> member".
void page_counts(std::string& out, const Results& res) {
  out += "<pre id=\"memo\">";
  for (const std::string& l : res.memo) {
    html_text(out, l);
    out += '\n';
  }
  out += "</pre>\n<p id=\"counts\">";
  html_text(out, res.family);
  // Splits the text at its first blank. counted() must give one: without it find returns npos and
  // the second substr throws.
  auto bold = [](long long n, std::string_view word) {
    const std::string c = counted(n, word);
    const std::size_t blank = c.find(' ');
    return "<b>" + c.substr(0, blank) + "</b>" + c.substr(blank);
  };
  out += " model: " + bold(res.nodes, "node") + ", " + bold(res.elements, "member") + ", " +
         bold(res.section_types, "section type") + ", " + bold(res.equations, "equation") +
         "; units are those of the input.</p>\n";
}

}  // namespace

// Builds the page from top to bottom in one string: header, switches, picture, empty tables, data
// block, script. A single scene is planned for all diagrams and used by both the picture and the
// data block, so the two agree on scale and position.
std::string html_page(const Results& res, const std::string& states) {
  const Scene sc = plan_scene(res, 960.0, 640.0, {kDiagrams.begin(), kDiagrams.end()});
  const bool per_member = res.element_list.size() <= kMembersDrawnOneByOne;
  std::string out;
  // Room for 1 MiB at the start, to spare repeated reallocation while appending; it is no limit.
  out.reserve(1 << 20);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>corvane "
         "results";
  // front() on an empty memo would be undefined, so the title then stays without a suffix.
  if (!res.memo.empty()) {
    out += ": ";
    html_text(out, res.memo.front());
  }
  out += "</title>\n<style>\n";
  out += kPageStyle;
  out += "</style>\n</head>\n<body>\n<header>\n<h1>corvane results</h1>\n";
  // Tested apart from has_model: a run may have stopped with its model complete, and then this
  // notice stands above the memo and counts.
  if (res.stopped) {
    out += "<p id=\"stopped\" class=\"bad\">The run stopped: ";
    html_text(out, res.stop_text());
    out += ". Only what was computed before the stop is shown.</p>\n";
  }
  if (!res.has_model) {
    // No memo and no counts: there are none, not zero of each.
    out += "<p id=\"counts\">No model: the run stopped before its model was complete.</p>\n";
  } else {
    page_counts(out, res);
  }
  out += "</header>\n<main>\n<section id=\"view\">\n<div class=\"controls\">\n";
  for (Diagram d : kDiagrams) {
    const std::string l = diagram_letter(d);
    // A truss carries no shear or moment: those switches are there but cannot be set.
    const bool none = !res.beams() && d != Diagram::N;
    // The switch's data-group is "diagram-" and the same letter as in its id.
    out += "<label><input type=\"checkbox\" class=\"switch\" id=\"show-" + l + "\" data-group=\"diagram-" +
           l + "\"" + (none ? " disabled title=\"a truss carries no shear or moment\"" : "") + "> " + l +
           "</label>\n";
  }
  out += "<label><input type=\"checkbox\" class=\"switch\" id=\"show-loads\" data-group=\"loads\" "
         "checked> loads</label>\n"
         "<label><input type=\"checkbox\" class=\"switch\" id=\"show-reactions\" "
         "data-group=\"reactions\" checked> reactions</label>\n"
         "<label><input type=\"checkbox\" class=\"switch\" id=\"show-numbers\" "
         "data-group=\"numbers\" checked> numbers</label>\n"
         "<label><input type=\"checkbox\" id=\"show-deformed\" checked> deformed shape</label>\n"
         "<label>magnification <input type=\"range\" id=\"magnification\" min=\"-2\" max=\"2\" "
         "step=\"0.05\" value=\"0\"> <output id=\"magnification-value\"></output></label>\n"
         "<button type=\"button\" id=\"reset-view\">reset view</button>\n"
         "<label id=\"state-choice\" hidden>tables of <select id=\"state\"><option "
         "value=\"-1\">case 1</option></select></label>\n</div>\n"
         "<div id=\"frame\">\n";
  out += "<svg id=\"picture\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
  // Rounded up so that the view box never cuts off a fraction of the scene: a width of 960.4 gives
  // 961. The integer type keeps to_string from writing decimals.
  out += std::to_string(static_cast<long long>(std::ceil(sc.width))) + ' ' +
         std::to_string(static_cast<long long>(std::ceil(sc.height)));
  out += "\" font-family=\"sans-serif\">\n<rect id=\"background\" width=\"100%\" height=\"100%\" "
         "fill=\"white\"/>\n";
  // Each group has a label space of its own: the switches show them in any combination.
  // Labels cover no arrow and no support symbol.
  const LabelSpace taken = shapes_taken(sc, res);
  for (Diagram d : kDiagrams) {
    // A fresh copy for each diagram. With one shared space, labels would make way for those of a
    // group that is switched off.
    LabelSpace space = taken;
    put_diagram(out, sc, res, d, per_member, false, space);
  }
  // Left empty here; the points of the deformed shape are in the data block under "curve". SVG
  // paints in document order, so this group lies over the diagrams and under the members.
  out += "<g id=\"deformed\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"1.2\" "
         "stroke-dasharray=\"5 3\"></g>\n";
  put_members(out, sc, res, false);
  put_supports(out, sc, res);
  LabelSpace loads = taken, reactions = taken, numbers = taken;
  put_loads(out, sc, res, loads);
  put_reactions(out, sc, res, reactions);
  put_numbers(out, sc, res, numbers);
  // Last in the picture, so a highlight lies over everything else. Nothing shows at first: the
  // paths have no data and the circle has radius 0.
  out += "<g id=\"highlight\" fill=\"none\"><path id=\"hover-member\" stroke=\"#f39c12\" "
         "stroke-width=\"7\" stroke-opacity=\"0.6\" stroke-linecap=\"round\"/><path "
         "id=\"selected-member\" stroke=\"#0097b8\" stroke-width=\"7\" stroke-opacity=\"0.6\" "
         "stroke-linecap=\"round\"/><circle id=\"selected-node\" r=\"0\" stroke=\"#0097b8\" "
         "stroke-width=\"3\"/></g>\n</svg>\n<div id=\"info\" hidden></div>\n</div>\n<ul "
         "id=\"legend\">\n";
  // The legend covers all diagrams, since each has its switch on the page.
  for (const std::string& l : legend_lines(sc, res, {kDiagrams.begin(), kDiagrams.end()}, true)) {
    out += "<li>" + l + "</li>\n";
  }
  out += "</ul>\n</section>\n"
         "<section><h2>Checks</h2><table id=\"checks-table\"></table></section>\n"
         "<section><h2>Reactions</h2><table id=\"reactions-table\"></table></section>\n"
         "<section><h2>Nodes</h2><div class=\"pager\" id=\"nodes-pager\"></div>"
         "<div class=\"scroll\"><table id=\"nodes-table\"></table></div></section>\n"
         "<section><h2>Members</h2><p class=\"note\">End forces in member axes (x from A to B, "
         "y turned +90\u00b0), the forces the member ends receive; extremes of N, V, M and the "
         "deflection with where they occur (x from A).</p><div class=\"pager\" "
         "id=\"members-pager\"></div><div class=\"scroll\"><table "
         "id=\"members-table\"></table></div></section>\n</main>\n";
  // The data block and the tables stand before the script, because an inline script runs as soon
  // as it is parsed and finds only the elements above it.
  data_block(out, res, sc, states);
  out += "<script>\n";
  out += kPageScript;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace corvane::plot
