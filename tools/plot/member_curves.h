// The curves of a member between its stations, from their closed forms: N, V and M from the
// statics of its end forces at A and its distributed loads (linear loads: N and V of degree
// 2, M of degree 3), and the deflection off the chord as the polynomial of degree 5 that the
// cubic of the ends and a linear load's deflection make, fitted to the stations. Each is
// checked against every station the file lists; one that misses them falls back to straight
// lines between the stations. The stations stay what the file lists: the curves only add
// points between them for a smooth line.
#pragma once

#include <array>
#include <vector>

#include "plot/results_file.h"
#include "plot/scene.h"
#include "results/internal_forces.h"

namespace corvane::plot {

/// A point where a member's curves are drawn: at distance x from A, the fraction t of the way
/// from station `from` to the next (t = 0 at the station itself, so that two stations at one
/// x, where a point load makes the curve jump, are two points).
struct DrawPoint {
  double x = 0.0;
  std::size_t from = 0;
  double t = 0.0;
};

class MemberCurves {
 public:
  /// The closed forms of N, V and M, and with `deflection` that of the deflection.
  MemberCurves(const Results& res, const ElementResult& e, const Magnitudes& sizes,
               bool deflection);
  /// The value of diagram d at the point p.
  double value(Diagram d, const DrawPoint& p) const;
  /// The deflection off the chord at the point p.
  double deflection(const DrawPoint& p) const;
  /// Whether the closed forms hold (else the values are interpolated between the stations).
  bool statics_hold() const { return statics_; }
  bool deflection_holds() const { return fitted_; }

 private:
  double interpolated(const DrawPoint& p, int what) const;
  const ElementResult& e_;
  corvane::MemberStatics st_;
  bool statics_ = false;
  bool fitted_ = false;
  std::array<double, 6> c_{};  // deflection = Σ c_k t^k, t = 2x/L − 1
};

/// Where to draw the curves of member e whose page length is `page_length`: its stations,
/// and between them enough points that no step is longer than about 3 page units (a truss
/// bar, straight, has its two stations alone).
std::vector<DrawPoint> drawing_points(const Results& res, const ElementResult& e,
                                      double page_length);

}  // namespace corvane::plot
