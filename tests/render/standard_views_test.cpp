#include "render/gl_view.h"
#include "render/standard_views.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {

namespace {

// Each axis view is a proper rotation: orthonormal rows, determinant 1.
TEST(StandardViews, AreRotations)
{
    for (const Rotation3& r : { kFrontView, kRightView, kTopView }) {
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double dot = 0;
                for (int c = 0; c < 3; ++c)
                    dot += r[c * 3 + a] * r[c * 3 + b];
                EXPECT_EQ(dot, a == b ? 1.0 : 0.0);
            }
        const double det = r[0] * (r[4] * r[8] - r[7] * r[5]) - r[3] * (r[1] * r[8] - r[7] * r[2])
            + r[6] * (r[1] * r[5] - r[4] * r[2]);
        EXPECT_EQ(det, 1.0);
    }
}

TEST(FitView, CentresASinglePointAtTheStartZoomAndLeavesNoPointsAlone)
{
    const ViewState none = FitView(kFrontView, 1.5, {});
    EXPECT_EQ(none.Rotation, kFrontView);
    EXPECT_EQ(none.ZoomLog2, 0.0);
    EXPECT_EQ(none.PanX, 0.0);
    // Seen from the front, model x is the eye's x and model z its y.
    const ViewState one = FitView(kFrontView, 1.5, { Point3(0.5, 0.2, -0.25) });
    EXPECT_EQ(one.ZoomLog2, 0.0);
    EXPECT_DOUBLE_EQ(one.PanX, -0.5);
    EXPECT_DOUBLE_EQ(one.PanY, 0.25);
}

class ViewSteps : public ::testing::Test {
protected:
    void SetUp() override { view.ResizeView(600, 470); }
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view { windows, gl };
};

TEST_F(ViewSteps, SetStateRoundsAndBoundsAsTheStepsDo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ViewState wild;
    wild.ZoomLog2 = 1000;
    wild.PanX = -1e9;
    wild.PanY = nan;
    view.SetState(wild);
    EXPECT_NEAR(view.DepthScale(), GlView::kMaxDepthScale, 1e-6 * GlView::kMaxDepthScale);
    EXPECT_LE(view.DepthScale(), GlView::kMaxDepthScale);
    EXPECT_EQ(view.State.PanX, -GlView::kMaxPan);
    EXPECT_EQ(view.State.PanY, 0.0);
    // A zoom step back from the bound it was set to zooms at once.
    const double atBound = view.DepthScale();
    view.Zoom(-1);
    EXPECT_NEAR(view.DepthScale(), atBound / 2, 1e-12 * atBound);

    // A pan of a third is kept as a whole multiple of 2^-32.
    view.SetState({});
    view.Pan(1.0 / 3, -1.0 / 3);
    EXPECT_EQ(std::ldexp(view.State.PanX, 32), std::round(std::ldexp(1.0 / 3, 32)));
    EXPECT_EQ(view.State.PanY, -view.State.PanX);
    view.Pan(-1.0 / 3, 1.0 / 3);
    EXPECT_EQ(view.State, ViewState {});
}

TEST_F(ViewSteps, AResizedViewportKeepsTheStateAndZoomAboutTheMiddleIsZoom)
{
    view.Turn(12, -7);
    view.Pan(0.25, 0.5);
    view.ZoomAbout(0.5, 0, 0);
    const ViewState state = view.State;
    EXPECT_EQ(state.PanX, 0.25);
    EXPECT_EQ(state.PanY, 0.5);

    // A height of 0 counts as 1, as for the start view.
    view.ResizeViewport(300, 0);
    EXPECT_EQ(view.State, state);
    EXPECT_EQ(view.Aspect(), 300.0);
    EXPECT_EQ(gl.Calls.at(gl.Calls.size() - 5).args, (std::vector<double> { 0, 0, 300, 1 }));
    EXPECT_EQ(gl.ModelView()[12], 0.25);
    EXPECT_EQ(gl.ModelView()[13], 0.5);
}

} // namespace

} // namespace surfaces
