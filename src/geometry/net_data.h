#pragma once

#include "geometry/lcg15.h"
#include "geometry/point3.h"

#include <cstdint>

namespace surfaces {

// The control net and the sample grid, with their sizes and their allocation.
//
//   Net:  NetRows x NetCols control points (always 6 x 6), Net[i][j].
//         i runs along u (x), j along v (y); x and y lie on a regular grid over
//         [-1, 1], z is random in [-0.25, 0.25].
//   Samp: SampRows x SampCols samples, Samp[l][k], filled by an evaluator.
//
//   net row p     <->  sample row    p * (SpanPtsU - 1)
//   net column q  <->  sample column q * (SpanPtsV - 1)
//
//        v (j, columns, y) ->
//   u  Samp[0][0] . . . Samp[0][SampCols-1]
//   |   .                   .
//   v  Samp[SampRows-1][0] . . Samp[SampRows-1][SampCols-1]
//
// Both grids are arrays of row pointers, each row a separate array of zero
// points; a null Net or Samp means that grid does not exist.
class NetData {
public:
    NetData() = default;
    virtual ~NetData();
    NetData(const NetData&) = delete;
    NetData& operator=(const NetData&) = delete;

    int NetRows = 0;
    int NetCols = 0;
    Point3** Net = nullptr;

    int Density = 0; // requested sample density, kept in 1..99 by its callers
    int SpanPtsU = 0; // samples per net span along u, both ends counted
    int SpanPtsV = 0;
    int SampRows = 0;
    int SampCols = 0;
    Point3** Samp = nullptr;

    // The seed the generator was last seeded with, so a net can be rebuilt.
    std::uint32_t Seed = 0;

    // Seeds the generator with the calendar time in whole seconds.
    void SeedRandom();
    // Seeds the generator with the given value (reproducible nets).
    void SeedRandom(std::uint32_t seed);

    // Rebuilds both grids for a rows x cols net with random heights.
    // Returns 0 on success, 1 when an allocation for the net failed (the net is
    // then left null). A failed sample-grid allocation leaves Samp null.
    int CreateNet(int rows, int cols);
    void DelNet();
    // Derives the span and grid sizes from Density and allocates a zero grid.
    // The caller has released the previous grid.
    void CreateSamp();
    void DelSamp();

    // The net point at (i, j) clamped into the net: the border rows and
    // columns repeat outward (phantom vertices). Any i and j are accepted.
    Point3 FantomV(int i, int j) const;

    // Both grids exist, so a surface can be evaluated and drawn.
    bool HasGrids() const { return Net != nullptr && Samp != nullptr; }

protected:
    // Called by DelSamp, also when CreateNet replaces the grid: what a
    // derived class keeps beside the samples goes with them.
    virtual void SampReleased() { }

private:
    Lcg15 random_;
};

} // namespace surfaces
