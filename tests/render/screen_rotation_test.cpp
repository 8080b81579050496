#include "render/screen_rotation.h"
#include "support/recording_gl.h"

#include <gtest/gtest.h>

namespace surfaces {

namespace {

// Rounding of a few products of rotations, whose entries are at most 1.
constexpr double kRotationTolerance = 1e-14;

struct Turn {
    double aboutVertical;
    double aboutHorizontal;
};

TEST(ScreenRotation, TurnsTheStateAsGlTurnsTheModelView)
{
    // Given turns after which the screen axes are no longer the model's
    // axes, so that rows and columns of the rotation differ
    const Turn turns[] = { { 30, 0 }, { 0, -50 }, { 12.5, 40 }, { -170, 7 }, { 0, 0 } };
    Rotation3 state = kNoRotation;
    RecordingGl gl;
    gl.Translatef(0.0f, 0.0f, -4.0f);

    for (const Turn& turn : turns) {
        // When the state and GL's model-view are turned alike
        RotateAboutScreenAxes(state, turn.aboutVertical, turn.aboutHorizontal);
        RotateAboutScreenAxes(gl, turn.aboutVertical, turn.aboutHorizontal);

        // Then the state is the model-view's rotation block
        const RecordingGl::Matrix& m = gl.ModelView();
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(state[column * 3 + row], m[column * 4 + row], kRotationTolerance)
                    << "after " << turn.aboutVertical << ", " << turn.aboutHorizontal << ": row "
                    << row << ", column " << column;
    }
}

} // namespace

} // namespace surfaces
