/*
 * Checks the form's view from construction to teardown in two ways. The fixture tests press the
 * surface button and count coloured pixels in a screen grab, so they cover what is really
 * displayed. The others build the form on a recording GL and a fake window system, then read the
 * logged calls, since what they check happens during construction or in FormDestroy, before or
 * without any picture.
 */
#include "form_fixtures.h"
#include "view_pixels.h"

namespace surfaces {

namespace {

// A 36 x 36 dotted grid with 2-pixel dots covers well over this many pixels.
constexpr int kEnoughSurfacePixels = 500;

using RealView = ShownForm;

TEST_F(RealView, IsBlackUntilASurfaceIsChosen)
{
    const QImage view = GrabView(*form);
    // A null image has no pixels, so the count below would compare 0 with 0 and pass.
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(CountPixels(view, Dark), view.width() * view.height());
}

TEST_F(RealView, ShowsTheYellowBezierSurface)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    EXPECT_GT(CountPixels(GrabView(*form), Yellow), kEnoughSurfacePixels);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RealView, RedrawsTheSurfaceWhenShownAgain)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    form->hide();
    // Handles the events pending from the hide before the form is shown again.
    QApplication::processEvents();
    ShowAndWait(*form);
    // The frame follows the exposure asynchronously, later on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return CountPixels(GrabView(*form), Yellow) > kEnoughSurfacePixels; }, 5000));
}

TEST(ViewStartUp, SwitchesTheLightOnAndDrawsNothing)
{
    MessageCapture messages;
    RecordingGl gl;
    FakeWindowSystem windowSystem;
    TForm1 form(gl, windowSystem);

    // The context set-up comes first (its last call is the perspective hint),
    // then lighting and light 1.
    const std::vector<std::string> names = gl.CallNames();
    // If no Hint was recorded, this is names.size() and the assertion below stops the test before
    // the indexing.
    const auto hint = std::find(names.begin(), names.end(), "Hint") - names.begin();
    ASSERT_LT(hint + 2, static_cast<long>(names.size()));
    EXPECT_EQ(names[hint + 1], "Enable");
    EXPECT_EQ(gl.Calls[hint + 1].args, (std::vector<double> { GL_LIGHTING }));
    EXPECT_EQ(names[hint + 2], "Enable");
    EXPECT_EQ(gl.Calls[hint + 2].args, (std::vector<double> { GL_LIGHT1 }));
    // The renderer's warm-up draws, but clears what it drew after the last
    // primitive, and nothing is shown.
    const auto lastClear = std::find(names.rbegin(), names.rend(), "Clear");
    const auto lastDraw = std::find_if(names.rbegin(), names.rend(),
        [](const std::string& name) { return name == "Begin" || name == "DrawArrays"; });
    // Both iterators run backwards, so the smaller one is the later call: the last Clear follows
    // the last draw.
    EXPECT_LT(lastClear, lastDraw);
    EXPECT_EQ(std::count(windowSystem.calls.begin(), windowSystem.calls.end(), "SwapBuffers"), 0);
    // The viewport matches the view panel before anything is shown.
    ASSERT_GE(gl.CountCalls("Viewport"), 1);
    const auto viewport = std::find(names.rbegin(), names.rend(), "Viewport");
    // Turns the reverse iterator into a forward index: with 10 names and the last Viewport at
    // index 7, rend() - viewport is 8, less 1 gives 7.
    EXPECT_EQ(
        gl.Calls.at(names.rend() - viewport - 1).args, (std::vector<double> { 0, 0, 600, 470 }));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(ViewStartUp, AFailedContextLeavesAWorkingWindow)
{
    MessageCapture messages;
    RecordingGl gl;
    FakeWindowSystem windowSystem;
    // Must be set before the form is built, because the constructor already asks for the context.
    windowSystem.failAt = FakeWindowSystem::CreateRc;
    auto form = std::make_unique<TForm1>(gl, windowSystem);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
        (ShownMessage {
            "Can't Create A GL Rendering Context.", "ERROR", MessageIcon::Exclamation }));
    EXPECT_EQ(gl.CountCalls("Enable"), 2);
    EXPECT_EQ(form->View().ViewRC, nullptr);

    ShowAndWait(*form);
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    EXPECT_EQ(form->SurfKind, kBezier);
    EXPECT_FALSE(form->Recalc);

    // Drops the start-up calls, so that the check below sees only what FormDestroy does.
    windowSystem.calls.clear();
    form->FormDestroy();
    EXPECT_EQ(form->Net, nullptr);
    EXPECT_EQ(form->Samp, nullptr);
    EXPECT_TRUE(windowSystem.calls.empty());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(ViewShutdown, ReleasesTheContextTheNetAndTheGridOnce)
{
    MessageCapture messages;
    RecordingGl gl;
    FakeWindowSystem windowSystem;
    auto form = std::make_unique<TForm1>(gl, windowSystem);
    windowSystem.calls.clear();

    form->FormDestroy();
    EXPECT_EQ(windowSystem.calls,
        (std::vector<std::string> { "MakeCurrent(null)", "DeleteContext", "ReleaseDC" }));
    EXPECT_EQ(form->Net, nullptr);
    EXPECT_EQ(form->Samp, nullptr);

    // Destroying the form after FormDestroy must release nothing again: the count stays at three.
    form.reset();
    EXPECT_EQ(windowSystem.calls.size(), 3u);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace

} // namespace surfaces
