// The distributed loads of a beam element, varying linearly from node A to node B: their
// fixed-end forces (PUT_EQV_GBL, PUT_EQV_LCL), and their intensities in member axes.
#pragma once

#include "elements/member_axes.h"
#include "model/model.h"

namespace corvane {

/// Adds to row e of the state's EQVLOAD the fixed-end forces of a load PA, QA, PB, QB in global axes: PA,
/// PB the X intensity per unit of the member's projection on Y, QA, QB the Y intensity per
/// unit of its projection on X. The share of the load along the member is split between
/// the ends as PUT_EQV_LCL splits an axial load. Nothing for a member of length 0.
void put_eqv_gbl(const Model& m, LoadState& ls, int e, double PA, double QA, double PB, double QB);
/// Adds to row e of the state's EQVLOAD the fixed-end forces of a load pa, qa, pb, qb in member axes:
/// along the axis and across it, per unit of the member's length. Nothing for a member of
/// length 0.
void put_eqv_lcl(const Model& m, LoadState& ls, int e, double pa, double qa, double pb, double qb);

/// Adds to row e of the EQVLOAD of `ls` the fixed-end forces of the loads along the member
/// (point and partial loads and the self-weight, ls.spans(e)). Nothing for a member of
/// length 0.
void put_eqv_spans(const Model& m, LoadState& ls, int e);
/// When member e has releases, condenses its fixed-end forces in row e of the EQVLOAD of
/// `ls` for them (a released end force is zero whatever the loads), keeping those before
/// the condensation in member axes in ls.EQVHELD for the recovery of the released
/// displacements.
void condense_released_loads(const Model& m, LoadState& ls, int e);

/// The intensities of a distributed load in member axes, per unit of the member's length:
/// along the axis (pa at node A, pb at node B) and across it (qa, qb).
struct MemberLoad {
  double pa = 0.0, qa = 0.0, pb = 0.0, qb = 0.0;
};

/// The whole distributed load of beam element e in load state `ls`, in member axes: LCLLOAD
/// plus GBLLOAD resolved onto the axes `g` of the element.
MemberLoad member_load(const LoadState& ls, int e, const MemberAxes& g);
/// The same from the four global intensities PA, QA, PB, QB and the four local ones pa, qa,
/// pb, qb of a member whose axis has the direction (cos, sin).
MemberLoad member_load(const double gbl[4], const double lcl[4], double cos, double sin);

}  // namespace corvane
