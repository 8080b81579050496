/*
 * Allocates, fills and frees the control net and the sample grid of one object. Heights come from
 * the shared generator, so a repeatable net needs SeedRandom before CreateNet. The release
 * functions free as many rows as the size fields say, so those fields must not change while their
 * grid exists; CreateNet therefore releases both grids before it sets new sizes.
 */
#include "geometry/net_data.h"

#include <algorithm>
#include <ctime>
#include <new>

namespace surfaces {

namespace {

// z = draw * (1 / 65534) - 0.25 maps the draws 0..32767 onto [-0.25, 0.25].
constexpr double kHeightScale = 1.0 / 65534;

// Allocates rows x cols zero points as row pointers; null when any allocation
// fails (nothing is left allocated then).
Point3** AllocateGrid(int rows, int cols)
{
    Point3** grid = new (std::nothrow) Point3*[rows];
    if (grid == nullptr)
        return nullptr;
    for (int i = 0; i < rows; ++i) {
        grid[i] = new (std::nothrow) Point3[cols];
        if (grid[i] == nullptr) {
            for (int k = 0; k < i; ++k)
                delete[] grid[k];
            delete[] grid;
            return nullptr;
        }
    }
    return grid;
}

void ReleaseGrid(Point3**& grid, int rows)
{
    if (grid == nullptr)
        return;
    for (int i = 0; i < rows; ++i)
        delete[] grid[i];
    delete[] grid;
    grid = nullptr;
}

} // namespace

NetData::~NetData()
{
    // The derived part is already destroyed here, so DelSamp reaches this class's empty
    // SampReleased, not an override.
    DelNet();
    DelSamp();
}

void NetData::SeedRandom()
{
    SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
}

void NetData::SeedRandom(std::uint32_t seed)
{
    Seed = seed;
    random_.Seed(seed);
}

int NetData::CreateNet(int rows, int cols)
{
    DelNet();
    DelSamp();
    NetRows = rows;
    NetCols = cols;
    CreateSamp();

    Net = AllocateGrid(NetRows, NetCols);
    if (Net == nullptr)
        return 1;

    // One draw per point, row by row: another loop order would give the same seed a different net.
    for (int i = 0; i < NetRows; ++i) {
        for (int j = 0; j < NetCols; ++j) {
            Point3& p = Net[i][j];
            p.x = static_cast<double>(i * 2) / (NetRows - 1) - 1;
            p.y = static_cast<double>(j * 2) / (NetCols - 1) - 1;
            p.z = random_.Draw() * kHeightScale - 0.25;
        }
    }
    return 0;
}

void NetData::DelNet()
{
    ReleaseGrid(Net, NetRows);
}

void NetData::CreateSamp()
{
    // With Density 36 and 6 net rows: 36 / 6 + 2 = 8 points per span, then 7 * 5 + 1 = 36 sample
    // rows, because neighbouring spans share their end point.
    SpanPtsU = Density / NetRows + 2;
    SpanPtsV = Density / NetCols + 2;
    SampRows = (SpanPtsU - 1) * (NetRows - 1) + 1;
    SampCols = (SpanPtsV - 1) * (NetCols - 1) + 1;
    Samp = AllocateGrid(SampRows, SampCols);
}

void NetData::DelSamp()
{
    ReleaseGrid(Samp, SampRows);
    SampReleased();
}

Point3 NetData::FantomV(int i, int j) const
{
    i = std::clamp(i, 0, NetRows - 1);
    j = std::clamp(j, 0, NetCols - 1);
    return Net[i][j];
}

} // namespace surfaces
