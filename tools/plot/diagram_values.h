// The values of the diagrams at the stations of a member, and the side they are drawn on.
#pragma once

#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

/// The value of diagram `d` at a station.
double value_of(const Station& s, Diagram d);
/// The file's extremes of diagram `d` on a member.
const Extreme& extreme_of(const ElementResult& e, Diagram d);
/// The side a positive value is drawn on, in member axes: +y for N and V, −y for M.
double side(Diagram d);
/// The largest |value| a station list gives for one diagram.
double peak_of(const ElementResult& e, Diagram d);

}  // namespace corvane::plot
