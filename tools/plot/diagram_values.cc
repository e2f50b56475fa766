// The values of the diagrams at the stations of a member.
#include "plot/diagram_values.h"

#include <algorithm>
#include <cmath>

namespace corvane::plot {

double value_of(const Station& s, Diagram d) {
  switch (d) {
    case Diagram::N: return s.N;
    case Diagram::V: return s.V;
    case Diagram::M: return s.M;
  }
  return 0.0;
}

// The reference points into `e` and is valid only as long as `e` is.
const Extreme& extreme_of(const ElementResult& e, Diagram d) {
  switch (d) {
    case Diagram::N: return e.N;
    case Diagram::V: return e.V;
    case Diagram::M: return e.M;
  }
  return e.M;
}

// Multiplies the page direction of +y, so a positive M and its label go to the opposite side.
double side(Diagram d) { return d == Diagram::M ? -1.0 : 1.0; }

// Gives 0 for a member without stations; a NaN value is passed over, because std::max keeps `m`
// when the comparison fails.
double peak_of(const ElementResult& e, Diagram d) {
  double m = 0.0;
  for (const Station& s : e.stations) m = std::max(m, std::fabs(value_of(s, d)));
  return m;
}

const char* diagram_letter(Diagram d) {
  switch (d) {
    case Diagram::N: return "N";
    case Diagram::V: return "V";
    case Diagram::M: return "M";
  }
  return "M";
}

std::string diagram_file(Diagram d) {
  return std::string("corvane_plot_") + diagram_letter(d) + ".svg";
}

}  // namespace corvane::plot
