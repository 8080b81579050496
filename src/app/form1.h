#pragma once

#include "render/gl_view.h"
#include "render/scene.h"
#include "surfaces/surface_engine.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace surfaces {
class ProbePage;
class RadioGroup;
class TabControl;
class ViewWindow;

// The viewer's single main window. It owns all state: the grids and the
// surface parameters it inherits from SurfaceEngine, the mouse state, the
// controls, and the OpenGL view with the frame routine.
//
// Client area, 792 x 554 below the menu bar (layout for the 800 x 600 outer
// size):
//
//   0,0   ToolBar (RotBut, MagBut, ResetBut)                         792 x 41
//   0,41  Perspective (the GL view) 600 x 470 | 602,41 Oldalpanel 191 x 470
//   0,511 Infopanel ("Grid density :" Edit1, SeedLabel, status Label2) 792 x 41
class TForm1 : public QMainWindow, public SurfaceEngine {
    Q_OBJECT
public:
    // The view draws through the system's OpenGL and Qt's OpenGL windows.
    explicit TForm1(QWidget* parent = nullptr);
    // The view draws through the given GL layer and window system (tests).
    TForm1(GlApi& gl, WindowSystem& windowSystem, QWidget* parent = nullptr);
    ~TForm1() override;

    // The outer size of the window the layout is computed for: the client
    // area plus the single fixed border, the caption and the menu bar in the
    // classic metrics (the real frame is the window manager's).
    static constexpr int kOuterWidth = 800;
    static constexpr int kOuterHeight = 600;

    int MouseX = 0;
    int MouseY = 0;
    bool RotateMode = false;
    bool ZoomMode = false;
    bool ProbeMode = false; // a click on the view sets the probe

    // Controls, named as in the window description.
    QFrame* ToolBar = nullptr;
    QToolButton* RotBut = nullptr;
    QToolButton* MagBut = nullptr;
    QToolButton* ResetBut = nullptr; // "Reset view"
    QFrame* Perspective = nullptr;
    ViewWindow* PerspectiveWindow = nullptr; // the native GL window inside Perspective
    QFrame* Oldalpanel = nullptr;
    TabControl* Tab = nullptr;
    QFrame* Surface = nullptr;
    QPushButton* BezBut = nullptr;
    QPushButton* TriBez = nullptr;
    QPushButton* Card = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BSpline = nullptr;
    QPushButton* CoonsButton = nullptr;
    QPushButton* gen = nullptr;
    QCheckBox* vertex = nullptr;
    QCheckBox* poly = nullptr;
    QFrame* Func = nullptr;
    QFrame* Panel1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QFrame* Panel2 = nullptr;
    QScrollBar* ScrollA = nullptr;
    QLineEdit* Edit4 = nullptr;
    QFrame* OpenGL = nullptr;
    RadioGroup* Model = nullptr;
    RadioGroup* Shader = nullptr;
    QFrame* Infopanel = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* SeedLabel = nullptr; // "seed N" of the current net
    QLabel* Label2 = nullptr;
    QAction* ExportSurface1 = nullptr;
    QAction* SavePicture1 = nullptr;
    QAction* GenerateFromSeed1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* jkjdf = nullptr; // Surfaces > "B-Spline"
    QAction* About1 = nullptr;
    // The probe (form1_probe.cpp): its tool button, its page (the fourth
    // tab) and its line in the info panel.
    QToolButton* ProbeBut = nullptr;
    ProbePage* ProbeControls = nullptr;
    QLabel* ProbeInfo = nullptr;
    static constexpr int kProbeTab = 3;

    GlView& View() { return view_; }
    Scene& Frame() { return scene_; }

    // Places the four top-level panels from the outer size; run once.
    void LayoutPanels();
    // Selects the surface kind and enables its parameter controls only.
    void SetSurfKind(SurfaceKind kind);
    // Draws one frame with the display options the controls show.
    void DrawScene();

    // Commands of the controls and menus.
    void BezButClick();
    void TriBezClick();
    void CardClick();
    void Button2Click();
    void BSplineClick();
    void CoonsButtonClick();
    void genClick();
    void vertexClick();
    void polyClick();
    void ModelClick();
    void ShaderClick();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void ScrollAChange();
    void TabChange();
    void Exit1Click();
    void About1Click();

    // Files and reproducible nets (File menu).
    void ExportSurfaceClick();
    void SavePictureClick();
    void GenerateFromSeedClick();

    // Mouse navigation on the view.
    void RotButClick();
    void MagButClick();
    void PerspectiveMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PerspectiveMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void PerspectiveMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    // The wheel turned by angleDelta eighths of a degree (120 per notch,
    // positive away from the user): zooms by about 1.063 per notch, and a
    // notch back undoes a notch exactly.
    void PerspectiveMouseWheel(int angleDelta);
    // The start orientation and zoom again, as a resize leaves them; draws.
    void ResetButClick();
    // The probe mouse mode; a click in it sets the probe to the sample
    // drawn nearest the click.
    void ProbeButClick();
    void ProbeClick(int X, int Y);
    // The six-up view over the frame (the "Six up" box of the Probe page).
    void DrawSixUp(GlApi& gl);

    // View hooks.
    void FormResize();
    void FormDestroy();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SystemViewBackend;

    TForm1(GlApi& gl, WindowSystem& windowSystem, std::unique_ptr<SystemViewBackend> owned,
        QWidget* parent);
    TForm1(SystemViewBackend* backend, QWidget* parent);

    // The window description: every control with its start state and binding.
    void CreateControls();
    void CreateToolBar(QWidget* client);
    void CreatePerspective(QWidget* client);
    void CreateSidePanel(QWidget* client);
    void CreateSurfacePage();
    void CreateFuncPage();
    void CreateOpenGLPage();
    void CreateInfoPanel(QWidget* client);
    void CreateProbePage();
    void CreateMenus();
    void SetTabOrder();
    // Moves the window's outer frame to the middle of the screen.
    void CentreOnScreen();
    // Creates the GL context on the view, switches the light on and draws
    // the first frame.
    void StartView();
    // Sets Recalc, selects kind and draws: the six surface commands.
    void ChooseSurface(SurfaceKind kind);
    // A new 6 x 6 net and sample grid, seeded with seed or else from the
    // clock, shown in SeedLabel; evaluates the chosen surface and draws.
    void RebuildNet(std::optional<std::uint32_t> seed);
    void ShowSeed();
    // One zoom step for a vertical move of dy pixels (positive upward).
    void ZoomStep(double dy);
    // Whether a surface is chosen; if not, tells the user there is nothing
    // to save yet. Evaluates a pending change first, so that what is saved
    // is what the view then shows.
    bool ReadyToSave(const char* what);
    // Pressing Enter clicks the focused push button, or else the default one.
    void PressDefaultButton();

    std::unique_ptr<SystemViewBackend> ownedBackend_;
    GlView view_;
    Scene scene_;
    bool destroyed_ = false;
};

// The one main window.
extern TForm1* Form1;
// A mouse button went down on the view and has not come up yet.
extern bool ButtonDown;

} // namespace surfaces
