#include "bench_engine.h"
#include "render/drawing_models.h"
#include "render/egl_offscreen.h"
#include "render/offscreen_frame.h"
#include "render/scene.h"
#include "render/system_gl.h"
#include "support/counting_gl.h"
#include "support/recording_gl.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <string>

namespace surfaces {

// Redraw/<dotted|wire>/<density>: one frame with Recalc clear (the stored
// Bezier grid redrawn, as after a rotation, with the control points shown as
// by default), through a GL layer that draws nothing.
// RedrawRecording/...: the same frame on RecordingGl, which keeps every call.
// RedrawGL/<model>/<density>: the same frame on a real GL context
// through EGL, finished with glFinish so the rendering itself is counted.
// RedrawGLPlainLines/...: the same with "Antialiased lines" unticked.

namespace {

// An engine whose Bezier grid has been evaluated once, so every frame redraws.
std::unique_ptr<SurfaceEngine> EvaluatedEngine(int density)
{
    auto engine = bench_engine::MakeEngine(density, kBezier);
    engine->EvaluateSurface();
    engine->Recalc = false;
    return engine;
}

void RedrawFrames(benchmark::State& state, Scene& scene, const std::function<void()>& afterFrame)
{
    for (auto _ : state) {
        scene.DrawScene();
        afterFrame();
    }
}

void Redraw(benchmark::State& state, SurfaceModel model, int density)
{
    auto engine = EvaluatedEngine(density);
    CountingGl gl;
    Scene scene(*engine, gl, [] {});
    scene.Options.Model = model;
    RedrawFrames(state, scene, [] {});
    state.counters["calls/frame"] = static_cast<double>(gl.Calls) / state.iterations();
}

void RedrawRecording(benchmark::State& state, SurfaceModel model, int density)
{
    auto engine = EvaluatedEngine(density);
    RecordingGl gl;
    Scene scene(*engine, gl, [] {});
    scene.Options.Model = model;
    RedrawFrames(state, scene, [&] { gl.Reset(); });
}

void RedrawGLWith(benchmark::State& state, SurfaceModel model, int density, bool smoothLines)
{
    const FrameRequest view; // the viewer's start view at the view panel's size
    EglOffscreen target;
    if (!target.Create(view.Width, view.Height) || !target.MakeCurrent()) {
        state.SkipWithError(("no OpenGL through EGL: " + target.Error()).c_str());
        return;
    }
    SystemGl gl;
    gl.SetContextCurrent(true);
    SetUpFrameView(gl, view);

    auto engine = EvaluatedEngine(density);
    Scene scene(*engine, gl, [] { glFinish(); });
    scene.Options.Model = model;
    scene.Options.SmoothLines = smoothLines;
    RedrawFrames(state, scene, [] {});
    gl.SetContextCurrent(false);
    target.ReleaseCurrent();
}

void RedrawGL(benchmark::State& state, SurfaceModel model, int density)
{
    RedrawGLWith(state, model, density, true);
}

void RedrawGLPlainLines(benchmark::State& state, SurfaceModel model, int density)
{
    RedrawGLWith(state, model, density, false);
}

using RedrawBenchmark = void (*)(benchmark::State&, SurfaceModel, int);

const bool kRegistered = [] {
    const std::pair<const char*, RedrawBenchmark> layers[]
        = { { "Redraw/", Redraw }, { "RedrawRecording/", RedrawRecording },
              { "RedrawGL/", RedrawGL }, { "RedrawGLPlainLines/", RedrawGLPlainLines } };
    for (const auto& [prefix, run] : layers)
        for (const DrawingModelTraits& model : kDrawingModels)
            for (int density : bench_engine::kDensities)
                benchmark::RegisterBenchmark(
                    (std::string(prefix) + std::string(model.name) + "/" + std::to_string(density))
                        .c_str(),
                    run, model.model, density)
                    ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

} // namespace surfaces
