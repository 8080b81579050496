#include "render/egl_offscreen.h"
#include "render/system_gl.h"
#include "support/recording_gl.h"

#include <gtest/gtest.h>

namespace surfaces {

namespace {

// Real GL keeps its matrices in single precision; every entry here is below 3
// in magnitude.
constexpr double kMatrixTolerance = 1e-6;

// Translations, rotations, scalings and a perspective on both stacks, the
// kind of sequence resize and mouse navigation produce.
void TransformSequence(GlApi& gl)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(45.0, 4.0 / 3.0, 0.1f, 200.0);
    gl.Scaled(1.0, 1.0, 0.8);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Translatef(0.0f, 0.0f, -4.0f);
    gl.Rotated(37.0, 1.0, 0.0, 0.0);
    gl.Rotated(-12.5, 0.3, 1.0, 0.2);
    gl.Scaled(1.1, 1.1, 1.1);
    gl.Translatef(0.5f, -0.25f, 1.0f);
}

TEST(RecordingGl, MultipliesEachTransformationOnTheRight)
{
    RecordingGl gl;
    gl.Translatef(1.0f, 0.0f, 0.0f);
    gl.Rotated(90.0, 0.0, 0.0, 2.0); // the axis is normalised

    // The rotation acts first: x goes to y, and the translation stays last.
    const RecordingGl::Matrix& m = gl.ModelView();
    EXPECT_NEAR(m[0], 0.0, 1e-15);
    EXPECT_NEAR(m[1], 1.0, 1e-15);
    EXPECT_NEAR(m[4], -1.0, 1e-15);
    EXPECT_EQ(m[12], 1.0);
    EXPECT_EQ(m[13], 0.0);
}

TEST(RecordingGl, MatricesAgreeWithRealGl)
{
    // Given a real GL context and the recorder
    EglOffscreen target;
    if (!target.Create(16, 16))
        GTEST_SKIP() << "No OpenGL through EGL here: " << target.Error();
    SystemGl real;
    real.SetContextCurrent(true);
    RecordingGl recorded;

    // When both receive the same transformations
    TransformSequence(real);
    TransformSequence(recorded);

    // Then both stacks read back alike
    GLdouble modelView[16], projection[16];
    real.GetDoublev(GL_MODELVIEW_MATRIX, modelView);
    real.GetDoublev(GL_PROJECTION_MATRIX, projection);
    real.SetContextCurrent(false);
    GLdouble recordedModelView[16];
    recorded.GetDoublev(GL_MODELVIEW_MATRIX, recordedModelView);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(recordedModelView[i], modelView[i], kMatrixTolerance) << "model-view " << i;
        EXPECT_NEAR(recorded.Projection()[i], projection[i], kMatrixTolerance)
            << "projection " << i;
    }
}

} // namespace

} // namespace surfaces
