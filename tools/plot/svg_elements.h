// The SVG elements the diagram pictures are made of: numbers, texts, arrows and circles.
#pragma once

#include <string>

#include "plot/page_geometry.h"

namespace corvane::plot {

/// A page coordinate with two decimals ("-0.00" written as "0.00").
void num(std::string& out, double v);
/// A point as "x y".
void pt(std::string& out, P p);
/// A short general form for data attributes and the legend.
std::string general(double v);
/// Full precision, for the numbers a reader takes back to the model.
std::string exact(double v);

/// A text element anchored at `at` ("middle", "start" or "end").
void text(std::string& out, P at, const std::string& body, const char* anchor = "middle",
          const char* fill = nullptr);

/// The head of an arrow at `tip` pointing along the unit vector `u` (`n` its normal), as
/// two strokes that continue a path's data.
void arrow_head(std::string& out, P tip, P u, P n);
/// An arrow from `tail` to `tip` as one open path: the shaft and a head of two strokes.
void arrow(std::string& out, P tail, P tip, const char* extra = "");
/// A curved arrow around `c` of radius r, counter-clockwise on the page when `ccw` (the
/// sense of a positive moment), with its head at the end of the arc.
void moment_arrow(std::string& out, P c, double r, bool ccw, double start_deg);
/// A white circle (a roller).
void circle(std::string& out, P c, double r);

}  // namespace corvane::plot
