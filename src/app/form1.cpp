/*
 * Builds, lays out and takes down the main window. The public constructors lead to one private
 * constructor, which differs for them only in whether the window owns its OpenGL backend. That
 * constructor makes the controls, then sets the engine's defaults, restores kept settings, creates
 * the net and starts the view last.
 */
#include "app/form1.h"

#include "app/window_centre.h"
#include "render/qt_window_system.h"
#include "render/system_gl.h"
#include "surfaces/parameter_rules.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>

namespace surfaces {

TForm1* Form1 = nullptr;

namespace {

void SetWidth(QWidget* widget, int width)
{
    widget->resize(width, widget->height());
}

void SetHeight(QWidget* widget, int height)
{
    widget->resize(widget->width(), height);
}

void SetLeft(QWidget* widget, int left)
{
    widget->move(left, widget->y());
}

void SetTop(QWidget* widget, int top)
{
    widget->move(widget->x(), top);
}

} // namespace

// The real view: the system's libGL behind Qt's OpenGL windows and contexts.
struct TForm1::SystemViewBackend {
    // Must stay declared before windowSystem, which is built from it.
    SystemGl gl;
    QtWindowSystem windowSystem { gl };
};

TForm1::TForm1(QWidget* parent)
    : TForm1(new SystemViewBackend, parent)
{
}

// Takes a raw pointer because one call both reads references out of the backend and hands over its
// ownership; the arguments may be evaluated in any order.
TForm1::TForm1(SystemViewBackend* backend, QWidget* parent)
    : TForm1(
        backend->gl, backend->windowSystem, std::unique_ptr<SystemViewBackend>(backend), parent)
{
}

TForm1::TForm1(GlApi& gl, WindowSystem& windowSystem, QWidget* parent)
    : TForm1(gl, windowSystem, nullptr, parent)
{
}

// With a null owned, gl and windowSystem belong to the caller and must outlive the window.
// Otherwise ownedBackend_, declared ahead of view_ and scene_, is destroyed after them.
TForm1::TForm1(GlApi& gl, WindowSystem& windowSystem, std::unique_ptr<SystemViewBackend> owned,
    QWidget* parent)
    : QMainWindow(parent)
    , ownedBackend_(std::move(owned))
    , view_(windowSystem, gl)
    , scene_(*this, gl, [this] { view_.SwapBuffers(); })
    , commands_(*this, [this] { ShowSurfaceState(); })
{
    Form1 = this;
    CreateControls();

    RotateMode = false;
    ZoomMode = false;
    // A window closed with a button still held leaves no drag behind.
    ButtonDown = false;
    SurfKind = kNoSurface;
    Density = kDefaultDensity;
    TensionA = kDefaultTension;
    Beta1 = kDefaultBeta1;
    Beta2 = kDefaultBeta2;
    SeedRandom();
    NetRows = kNetRows;
    NetCols = kNetCols;
    Net = nullptr;
    LayoutPanels();
    ScrollA->setEnabled(false);
    CentreOnScreen();
    // A kept size and place replace the centred start size.
    RestoreSettings();
    // Needs the seed, size and density set above.
    CreateNet(NetRows, NetCols);
    Commands().Adopt();
    ShowSeed();
    StartView();
}

TForm1::~TForm1()
{
    FormDestroy();
    // The history goes before the engine it restores into: no step, and no
    // signal of the stack, may reach a half-destroyed window.
    if (UndoStack) {
        UndoStack->disconnect(this);
        delete UndoStack;
        UndoStack = nullptr;
    }
    // A window constructed later may have taken the pointer over; it is then left alone.
    if (Form1 == this)
        Form1 = nullptr;
}

int TForm1::OuterWidth() const
{
    return centralWidget()->width() + kFrameWidth;
}

int TForm1::OuterHeight() const
{
    return centralWidget()->height() + kFrameHeight;
}

void TForm1::LayoutPanels()
{
    const int W = OuterWidth();
    const int H = OuterHeight();
    SetWidth(ToolBar, W - 8);
    SetWidth(Infopanel, W - 8);
    // At the start size H is 554 + 46 = 600, giving 600 - 41 - 41 - 48 = 470.
    const int viewHeight = H - ToolBar->height() - Infopanel->height() - 48;
    SetHeight(Perspective, viewHeight);
    SetHeight(Oldalpanel, viewHeight);
    SetLeft(Perspective, 0);
    // The side panel keeps its width and the view takes the rest: 800 - 191 - 9 = 600, with the
    // panel starting at 800 - 191 - 7 = 602.
    SetWidth(Perspective, W - Oldalpanel->width() - 9);
    SetLeft(Oldalpanel, W - Oldalpanel->width() - 7);
    SetTop(Infopanel, H - 89);
    LayoutInfoPanel();
}

void TForm1::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize screenSize = screen->geometry().size();
    // Uses the fixed start size, not the current one, so it has to run before a kept size and
    // place are restored.
    move(CentredOrigin(screenSize.width(), kOuterWidth),
        CentredOrigin(screenSize.height(), kOuterHeight));
}

} // namespace surfaces
