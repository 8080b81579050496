#pragma once

#include "render/gl_view.h"
#include "render/net_picking.h"
#include "render/scene.h"
#include "surfaces/surface_commands.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_kinds.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QUndoStack;

namespace surfaces {
class ProbePage;
class RadioGroup;
class TabControl;
class ViewWindow;

// The viewer's single main window. It owns all state: the grids and the
// surface parameters it inherits from SurfaceEngine, the mouse state, the
// controls, and the OpenGL view with the frame routine.
//
// Client area, 792 x 554 below the menu bar at the start and least size (the
// layout for the 800 x 600 outer size; on a resize the view takes the new
// room, the side panel keeps its width and the bars their height):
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
    // classic metrics (the real frame is the window manager's). The window
    // starts at this size and is never smaller.
    static constexpr int kOuterWidth = 800;
    static constexpr int kOuterHeight = 600;
    // The classic frame around the client area: the outer size is the
    // client's plus these.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 46;
    // The outer size the layout is computed for now, from the client area.
    int OuterWidth() const;
    int OuterHeight() const;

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
    QCheckBox* Antialias = nullptr; // "Antialiased lines"
    // The analysis controls: "Show span joints" on the Surfaces page,
    // "Headlight" and the "Curvature range :" box on the OpenGL page.
    QCheckBox* Joints = nullptr;
    QCheckBox* Headlight = nullptr;
    QLabel* RangeLabel = nullptr;
    QLineEdit* RangeEdit = nullptr;
    // Surfaces > "Continuity report..." and the window it shows, kept up to
    // date with every frame while it is open.
    QAction* ContinuityReport1 = nullptr;
    QDialog* ContinuityWindow = nullptr;
    QPlainTextEdit* ContinuityText = nullptr;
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
    // File > "Reset settings"; View: the views along the axes, the start
    // view and the fitted one; "Help" on the menu bar.
    QAction* ResetSettings1 = nullptr;
    QAction* FrontView1 = nullptr;
    QAction* RightView1 = nullptr;
    QAction* TopView1 = nullptr;
    QAction* StartView1 = nullptr;
    QAction* Fit1 = nullptr;
    QAction* Help1 = nullptr;
    // The Surfaces menu's entries in kind order (checkable, one checked).
    std::array<QAction*, kSurfaceKinds.size()> SurfaceEntries {};

    // Editing the net: the command layer, undo and redo, the edit mode and
    // net files (form1_undo.cpp, form1_edit.cpp, form1_netfiles.cpp).
    QPushButton* ReEval = nullptr; // "Re-evaluate"
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* ReEvaluate1 = nullptr;
    QUndoStack* UndoStack = nullptr;
    // The most steps Undo goes back.
    static constexpr int kUndoLimit = 1000;
    // Consecutive changes of the same key merge into one undo step (typing a
    // number key by key, moving the scroll bar); kNoMerge never merges.
    enum MergeKey : int { kNoMerge = -1, kMergeTension = 1, kMergeBeta1, kMergeBeta2 };

    SurfaceCommands& Commands() { return commands_; }
    const SurfaceCommands& Commands() const { return commands_; }
    // Makes change as one undo step, re-evaluates and draws once; a change
    // that changes nothing only evaluates again and draws.
    void ChangeSurface(const SurfaceChange& change, int mergeKey = kNoMerge);
    // Records a change that is already made (a finished drag) as one step.
    void RecordStep(const SurfaceState& before);
    // The density of the box applied to the current net.
    void ReEvalClick();
    void UndoClick();
    void RedoClick();
    // The probe (form1_probe.cpp): its tool button, its page (the fourth
    // tab) and the readout of the probed point on that page.
    QToolButton* ProbeBut = nullptr;
    ProbePage* ProbeControls = nullptr;
    QLabel* ProbeInfo = nullptr;
    static constexpr int kProbeTab = 3;

    // No lost work: while there is unsaved work the net is kept in a
    // recovery file of the user's data folder, written after every change
    // and removed on a save or a clean exit (form1_recovery.cpp). Off until
    // enabled, so that only the program's own window keeps one.
    void EnableRecovery();
    // Offers to restore the net a viewer that did not exit cleanly left;
    // whether it was restored.
    bool OfferRecovery();
    // The recovery file of this process, empty while recovery is off.
    const QString& RecoveryPath() const { return recoveryPath_; }
    // The start of the program's window once it shows: recovery on, the net
    // a viewer that did not exit cleanly left offered first, and, declined
    // or absent, the net file named at start opened (none when empty).
    void Start(const QString& netFile);

    // The third mouse mode: picking and dragging control points.
    bool EditMode = false;
    QToolButton* EditBut = nullptr; // "Edit"
    QLabel* PointLabel = nullptr; // row, column and x, y, z of the picked point
    // The picked control point, if any.
    std::optional<std::pair<int, int>> Picked;
    void EditButClick();
    // Typed coordinates of the picked point ("Control point :" on the
    // Special funct. page): Enter applies a box as one undo step; a text
    // that is not a finite number within the coordinate limit is marked and
    // changes nothing.
    QFrame* Panel3 = nullptr;
    QLineEdit* EditX = nullptr;
    QLineEdit* EditY = nullptr;
    QLineEdit* EditZ = nullptr;
    void CoordinateEntered(QLineEdit* box);
    // What the view shows, for picking: its matrices and size in pixels.
    ScreenView PickingView() const;

    // Net files (File menu) and the window's file.
    QAction* OpenNet1 = nullptr;
    QAction* SaveNet1 = nullptr;
    QAction* SaveNetAs1 = nullptr;
    void OpenNetClick();
    // Saves to the window's file, or asks for one; whether it was saved.
    bool SaveNetClick();
    bool SaveNetAsClick();
    // Opens the net file at path as the window's file: the state it holds,
    // a fresh history. A file that cannot be read is reported, naming the
    // field at fault, and changes nothing. Whether it was opened.
    bool OpenNetFile(const QString& path);
    // The file the net was opened from or saved to; empty for none.
    const QString& NetPath() const { return netPath_; }
    // The user's work that would be lost on closing: any change since the
    // net was opened or saved; without a file, a net with moved points (a
    // generated one is had again from its seed).
    bool HasUnsavedWork() const;
    // With unsaved work, asks whether to save it first: false when the user
    // cancels or the save fails.
    bool MaySetWorkAside(const QString& action);

    GlView& View() { return view_; }
    Scene& Frame() { return scene_; }

    // Places the four top-level panels from the outer size; runs at
    // construction and on every resize.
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
    void AntialiasClick();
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
    // The wheel turned over the view at X, Y: zooms as above, toward the
    // point under the cursor.
    void PerspectiveMouseWheel(int angleDelta, int X, int Y);
    // The start orientation, zoom and pan again, as the first resize leaves
    // them; draws.
    void ResetButClick();
    // The probe mouse mode; a click in it sets the probe to the sample
    // drawn nearest the click.
    void ProbeButClick();
    void ProbeClick(int X, int Y);
    // The six-up view over the frame (the "Six up" box of the Probe page).
    void DrawSixUp(GlApi& gl);

    // Views along the axes (keys 1, 3, 7) and the view that frames the net
    // (F); each keeps the view state exact and draws.
    void FrontViewClick();
    void RightViewClick();
    void TopViewClick();
    void FitClick();

    // What the window shows of its state: the marked surface button and
    // menu entry, the pressed mode button, the info text (scheme,
    // parameters, grid size and seed) and the status hint.
    void ShowState();
    // The info panel's text, e.g. "B-spline, 86 x 86 samples, seed 1766400123".
    QString InfoText() const;

    // Help: the usage section of the README; About: the author, the version
    // and the six schemes.
    void Help1Click();
    static QString AboutText();

    // Settings kept between runs (QSettings): window size and place, the
    // folders of the file dialogs, model, shading and the two switches.
    void SaveSettings();
    // Forgets every kept setting and shows the defaults at once.
    void ResetSettingsClick();
    // The path a file dialog proposes: name in the folder the dialog of
    // that kind last saved to, or name alone.
    QString ProposedPath(const QString& dialog, const QString& name) const;
    // Keeps the folder of path as the last one of that kind of dialog.
    void RememberFolder(const QString& dialog, const QString& path);

    // View hooks.
    void FormResize();
    void FormDestroy();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asks about unsaved work first (MaySetWorkAside).
    void closeEvent(QCloseEvent* event) override;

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
    // The analysis controls (form1_analysis.cpp), placed below the others.
    void CreateAnalysisControls();
    // Their state into the display options of the next frame.
    void ReadAnalysisOptions(DisplayOptions& options) const;
    void CreateContinuityEntry(QMenu* menu);
    // Shows the continuity report of the current surface.
    void ContinuityReportClick();
    // Writes the report into its window when that is open.
    void UpdateContinuityReport();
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
    // The Edit menu, the Re-evaluate button and the undo stack.
    void CreateUndoControls();
    // After the command layer changed the engine: the controls show the new
    // state (kind, boxes, scroll bar, seed) and the frame is drawn.
    void ShowSurfaceState();
    // The status line and the info text follow the panel's width.
    void LayoutInfoPanel();
    // The View menu, the Help entry, "Reset settings" and the tool tips.
    void CreateViewMenu();
    void CreateHelpEntries();
    void CreateToolTips();
    // The surface buttons and menu entries and the mode buttons become
    // checkable, so that the current ones show marked.
    void PrepareStateMarks();
    // No mouse mode is active: a drag then starts the rotate mode, and the
    // status says how to start one.
    bool NoMouseMode() const;
    // Makes *mode the one mouse mode, with status in the status line, and
    // shows it; false (nothing changes) while no surface is chosen.
    bool ChooseMouseMode(bool TForm1::*mode, const QString& status);
    // The start view for the view's size now (what ResizeView gives).
    void SetStartView();
    // The viewport for the view's size now, in device pixels.
    QSize ViewportSize() const;
    // A pan step for a move to X, Y; false when the move is no pan.
    bool PanStep(Qt::KeyboardModifiers shift, int X, int Y);
    // Restores the kept settings over the defaults; whether the window's
    // size and place were among them.
    bool RestoreSettings();
    // The controls' default display options, as at a first start.
    void ShowDefaultDisplayOptions();
    // The Edit button, its key and the point read-out.
    void CreateEditControls();
    // A press, move and release in the edit mode; a drag is one undo step.
    void EditMouseDown(Qt::KeyboardModifiers shift, int X, int Y);
    void EditMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void EditMouseUp();
    // The picked point in the read-out and the frame's highlight.
    void ShowPicked();
    // The File menu's net entries.
    void CreateNetFileControls();
    // "net.json* - Surfaces": the file's name and a mark for unsaved work.
    void UpdateTitle();
    // Runs after every change of the history: the title, the recovery file.
    void HistoryChanged();
    bool SaveNetTo(const QString& path);

    std::unique_ptr<SystemViewBackend> ownedBackend_;
    GlView view_;
    Scene scene_;
    bool destroyed_ = false;
    SurfaceCommands commands_;
    // The first resize sets the start view; later ones keep the view.
    bool startViewSet_ = false;
    // The drag going on was started with the middle button: it pans.
    bool panButtonDown_ = false;
    QActionGroup* surfaceEntryGroup_ = nullptr;
    QString netPath_;
    // A net restored from a recovery file is work to keep, even one that a
    // seed could make again, until it is saved or another net is opened.
    bool restoredWork_ = false;
    QString recoveryPath_;
    void WriteRecovery();
    void RemoveRecovery();
    // The drag in the edit mode: the state when it began and where the
    // point and the cursor were then.
    std::optional<SurfaceState> dragStart_;
    Point3 dragPoint_;
    int dragX_ = 0;
    int dragY_ = 0;
};

// The one main window.
extern TForm1* Form1;
// A mouse button went down on the view and has not come up yet.
extern bool ButtonDown;

} // namespace surfaces
