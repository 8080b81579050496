#pragma once

#include "app/form1.h"
#include "app/view_window.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace surfaces {

using GlMatrix = std::array<GLdouble, 16>;

// Mesa keeps its matrices in single precision.
constexpr double kMatrixTolerance = 1e-6;

// What ResizeView leaves in the model-view matrix: a translation by -4 along z.
inline GlMatrix StartModelView()
{
    GlMatrix m {};
    m[0] = m[5] = m[10] = m[15] = 1;
    m[14] = -4;
    return m;
}

inline void ExpectNear(const GlMatrix& actual, const GlMatrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], kMatrixTolerance) << "element " << i;
}

// Shows the window and waits until it and its GL view are on the screen.
inline void ShowAndWait(TForm1& form)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.PerspectiveWindow));
}

// The real window with the system's OpenGL on the test display. Message
// boxes are captured, never shown.
class ShownForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        ShowAndWait(*form);
    }

    GlMatrix Matrix(GLenum which)
    {
        GlMatrix m {};
        form->View().Gl().GetDoublev(which, m.data());
        return m;
    }

    MessageCapture messages;
    std::unique_ptr<TForm1> form;
};

// The window drawing through a recording GL layer and a fake window system,
// so the GL calls and the frames (buffer swaps) of a command can be counted.
class RecordedForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(gl, windowSystem);
        ShowAndWait(*form);
        QApplication::processEvents();
        Forget();
    }

    // Forgets the calls so far; the GL matrices stay.
    void Forget()
    {
        gl.Reset();
        windowSystem.calls.clear();
    }
    int Frames() const
    {
        return static_cast<int>(
            std::count(windowSystem.calls.begin(), windowSystem.calls.end(), "SwapBuffers"));
    }

    MessageCapture messages;
    RecordingGl gl;
    FakeWindowSystem windowSystem;
    std::unique_ptr<TForm1> form;
};

} // namespace surfaces
