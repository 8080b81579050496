#pragma once

#include "geometry/net_data.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/sample_layout.h"
#include "surfaces/solid_mesh.h"
#include "surfaces/surface_kind.h"

namespace surfaces {

// The numerical core of the viewer: the grids, the surface parameters and the
// six evaluators. An evaluator reads Net and fills Samp (the triangular one
// only its triangle); it draws nothing and leaves Recalc alone. The frame
// routine evaluates when Recalc is set and clears it afterwards.
//
// Parameters of a sample: u = row / (SampRows - 1) along the first net index,
// v = column / (SampCols - 1) along the second, or the same per net span for
// the span-by-span schemes (Cardinal, Beta-spline).
class SurfaceEngine : public NetData {
public:
    SurfaceKind SurfKind = kNoSurface;
    bool Recalc = false;
    float TensionA = kDefaultTension; // Cardinal tension a, in [0, 1]
    float Beta1 = kDefaultBeta1; // Beta-spline bias, > 0
    float Beta2 = kDefaultBeta2; // Beta-spline tension, >= 0

    // What the drawing derives from Samp (the solid model's faces and
    // normals), kept from frame to frame; released by every evaluation and
    // with the grid.
    SampleMeshes Meshes;

    // Clamped uniform cubic knot vectors, alive only during MyBSpline.
    double* KnotU = nullptr;
    double* KnotV = nullptr;

    // Runs the evaluator of SurfKind; does nothing for kNoSurface or when a
    // grid is missing. Returns whether an evaluator ran. Releases Meshes, the
    // samples' derived data, either way.
    bool EvaluateSurface();
    // The samples the evaluator of SurfKind fills: the whole grid, or its
    // triangle for the triangular patch.
    SampleLayout Layout() const;

    // Tensor-product Bezier patch of the whole net (two de Casteljau passes).
    void MyBezier();
    // Degree-5 triangular Bezier patch over Net[i][j], i + j <= 5, evaluated
    // where i/(SampRows-1) + j/(SampCols-1) <= 1; other samples are untouched.
    void TrianBez();
    // Interpolating Cardinal spline surface with tension TensionA.
    void Kardinal();
    // Uniform cubic Beta-spline surface with bias Beta1 and tension Beta2.
    void BetaSpline();
    // Cubic B-spline surface over clamped uniform knots.
    void MyBSpline();
    // Bicubically blended Coons patch of the net's four border curves.
    void Coons();

    // Cox-de Boor basis N(i,k)(t) over KnotU (KoefNu) and KnotV (KoefNv).
    double KoefNu(int k, int i, double t) const;
    double KoefNv(int k, int i, double t) const;
    // R = M * G * M^T for the Beta-spline basis matrix M and a 4 x 4 patch G.
    void PatchMatrix(const double M[4][4], const Point3 G[4][4], Point3 R[4][4]) const;
    // Cubic Hermite segment of points = {P0, T0, T1, P1} at t, written into
    // result and returned.
    Point3& Hermit(const Point3 points[4], double t, Point3& result) const;

protected:
    void SampReleased() override { Meshes.Release(); }
};

} // namespace surfaces
