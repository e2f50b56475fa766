// The results page, corvane_res.html: one self-contained file (inline SVG, CSS and a small
// script, no network, no other file) with the memo and counts, the picture of the structure
// with its supports, loads, reactions, the deformed shape under a magnification control and
// switches for the N, V and M diagrams, the reactions, and sortable tables of the nodes, the
// members and the checks. Pointing at a member shows its values; clicking a table row
// highlights the member or node in the picture.
//
// The picture's groups are those of the diagram pictures (layers.h), drawn once here; the
// script only shows, hides and highlights them, builds the tables from the data block and
// redraws the deformed shape when the magnification changes. The data block holds every
// number of the tables exactly (shortest round-trip form), so what a table shows is the
// results file's number rounded for display, and its title the number itself.
#pragma once

#include <string>
#include <string_view>

#include "plot/results_file.h"

namespace corvane::plot {

/// Above this many members the diagrams are drawn as merged paths instead of one path a
/// member, so that a very large model still opens.
inline constexpr std::size_t kMembersDrawnOneByOne = 10000;

/// The whole page, lines ending with LF.
/// `states` is the state selector's data (page_states in state_tables.h), "" for none.
std::string html_page(const Results& res, const std::string& states = "");

/// The style sheet and the script of the page.
extern const std::string_view kPageStyle;
extern const std::string_view kPageScript;

}  // namespace corvane::plot
