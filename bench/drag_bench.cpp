#include "render/gl_view.h"
#include "render/net_picking.h"
#include "render/scene.h"
#include "support/counting_gl.h"
#include "support/fake_window_system.h"
#include "surfaces/surface_commands.h"
#include "surfaces/surface_kinds.h"

#include <benchmark/benchmark.h>
#include <string>

namespace surfaces {

// Drag/<kind>/99: one move of a drag in the edit mode, as the window makes
// it: the new place of the picked point from the cursor (the view's
// matrices, an unprojection), the change through the command layer, a new
// evaluation at density 99 and a frame on a GL layer that draws nothing.

namespace {

void Drag(benchmark::State& state, SurfaceKind kind)
{
    SurfaceEngine engine;
    CountingGl gl;
    Scene scene(engine, gl, [] {});
    SurfaceCommands commands(engine, [&] { scene.DrawScene(); });
    SurfaceState start;
    start.net = GeneratedNet(20240501);
    start.kind = kind;
    start.density = 99;
    commands.Restore(start);

    FakeWindowSystem windows;
    GlView view(windows, gl);
    view.ResizeView(600, 470);
    view.Turn(20, -55);
    ScreenView screen;
    view.ViewMatrices(screen.projection, screen.modelView);
    screen.width = 600;
    screen.height = 470;

    const Point3 picked = start.net[2][3];
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        const Point3 moved = DragInScreenPlane(screen, picked, step - 20, 20 - step);
        commands.Apply(SetNetPoint { 2, 3, moved });
    }
    benchmark::DoNotOptimize(engine.Samp[0][0]);
}

const bool kRegistered = [] {
    for (const SurfaceKindTraits& kind : kSurfaceKinds)
        benchmark::RegisterBenchmark(
            ("Drag/" + std::string(kind.name) + "/99").c_str(), Drag, kind.kind)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

} // namespace surfaces
