// The window description: every control of the main window with its name,
// text, place, start state and the command it runs.
#include "app/form1.h"
#include "app/plain_entry_edit.h"
#include "app/program_text_start.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/tool_pictures.h"
#include "app/view_panel.h"
#include "app/view_window.h"
#include "app/window_keys_first.h"
#include "render/drawing_models.h"
#include "surfaces/parameter_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace surfaces {

namespace {

// The window colour, RGB 168, 172, 200.
const QColor kWindowColour(168, 172, 200);
// Sizes in pixels of a fixed layout. The tool bar (41), the view (470) and the info panel (41)
// fill 552 of the 554 rows. Several rectangles below hold literal positions that follow from
// these, such as the info panel's top at 511 = 41 + 470, so a change here must be carried over to
// them.
constexpr int kClientWidth = 792;
constexpr int kClientHeight = 554;
constexpr int kBarHeight = 41;
constexpr int kSidePanelWidth = 191;

// A size in pixels, not points, does not grow with the screen's resolution setting, so the texts
// keep fitting the fixed rectangles.
QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression.
template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A panel with a single one-pixel border.
QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* MakeButton(
    QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = Named(new QPushButton(text, parent), name);
    button->setGeometry(geometry);
    return button;
}

// The label is sized once, for the text and the font it has at this moment. CreateControls
// therefore sets the window's font before any label is made.
QLabel* MakeLabel(QWidget* parent, const QString& text, QPoint position)
{
    auto* label = new QLabel(text, parent);
    label->move(position);
    label->adjustSize();
    return label;
}

// A label in the 12-pixel heading font.
QLabel* MakeHeading(QWidget* parent, const QString& text, QPoint position)
{
    // The font and the text must both be set before adjustSize, which measures them.
    auto* label = new QLabel(parent);
    label->setFont(PixelFont(QStringLiteral("Courier New"), 12));
    label->setText(text);
    label->move(position);
    label->adjustSize();
    return label;
}

// An edit box with black text in its own font, named for screen readers by
// the label beside it. The texts the window writes into it show from their
// start, and the window's command shortcuts work while it has the focus.
template <typename Edit = QLineEdit>
Edit* MakeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
    const QFont& font, const QString& accessibleName = {})
{
    // The callers connect textChanged only after this returns, so the start text set here does not
    // run a command.
    auto* edit = Named(new Edit(parent), name);
    edit->setFont(font);
    edit->setText(text);
    edit->setGeometry(geometry);
    if (!accessibleName.isEmpty())
        edit->setAccessibleName(accessibleName);
    ShowProgramTextsFromStart(edit);
    LetWindowShortcutsThrough(edit);
    return edit;
}

QFont EditFont()
{
    return PixelFont(QStringLiteral("Courier New"), 13);
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QIcon& picture,
    const QString& hint, const QRect& geometry)
{
    auto* button = Named(new QToolButton(parent), name);
    // Without keyboard focus a click here leaves the focus where it was, for example in an edit
    // box, and PressDefaultButton goes on seeing that control. The Tab key does not reach these
    // buttons either.
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(picture);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    // The button shows only a picture, so the hint also serves as its name for screen readers.
    button->setAccessibleName(hint);
    button->setGeometry(geometry);
    return button;
}

// A two-pixel ring in the highlight colour around control while it has the
// keyboard focus, for controls that the style draws alike with and without.
void ShowFocusRing(QWidget* control)
{
    // The ring is a sibling of the control, because a child would be clipped to the control's own
    // area. Its place is computed once, so the control needs its geometry first: a bar at 24, 32
    // of size 121 x 16 gets a ring at 22, 30 of size 125 x 20.
    auto* ring = new QFrame(control->parentWidget());
    ring->setGeometry(control->geometry().adjusted(-2, -2, 2, 2));
    ring->setStyleSheet(QStringLiteral("QFrame { border: 2px solid palette(highlight); }"));
    // Kept below the control, the ring shows only at the edges and does not take the control's
    // clicks.
    ring->stackUnder(control);
    ring->hide();
    // Passing the ring as the context ends the connection when the ring is destroyed. The signal
    // comes from the application, so it reports focus changes in other windows too, and those hide
    // the ring.
    QObject::connect(qApp, &QApplication::focusChanged, ring,
        [ring, control](QWidget*, QWidget* now) { ring->setVisible(now == control); });
}

// The page is made without a parent; CreateSidePanel hands it to Tab.
QFrame* MakePage(const char* name)
{
    auto* page = Named(new QFrame, name);
    page->setFrameStyle(QFrame::NoFrame);
    return page;
}

} // namespace

// The order of the steps matters. The palette and the font come first so that the controls inherit
// them, and SetTabOrder comes after the steps that create the controls it lists.
void TForm1::CreateControls()
{
    setWindowTitle(QStringLiteral("Surfaces"));
    // CustomizeWindowHint turns off the default title bar hints, so each wanted button has to be
    // listed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setFont(PixelFont(QStringLiteral("Courier New"), 11));

    auto* client = Named(new QWidget(this), "Client");
    // The client area starts at, and never goes below, its classic size.
    client->setMinimumSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    CreateToolBar(client);
    CreatePerspective(client);
    CreateSidePanel(client);
    CreateInfoPanel(client);
    CreateMenus();
    CreateUndoControls();
    CreateViewMenu();
    CreateHelpEntries();
    CreateToolTips();
    PrepareStateMarks();
    CreateNetFileControls();
    CreateEditControls();
    SetTabOrder();
    CreateProbePage();

    // Qt lets Enter press a default button only in dialogs. In this window the two shortcuts below
    // do that work through PressDefaultButton.
    BezBut->setDefault(true);
    // Return on the main keyboard and Enter on the number pad are different keys in Qt, so each
    // needs its own shortcut.
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) })
        connect(new QShortcut(key, this), &QShortcut::activated, this, &TForm1::PressDefaultButton);

    // The menu bar takes its height from the window, so it is added to leave the client area its
    // full 554 rows. This must follow CreateMenus, since the hint depends on the bar's entries.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void TForm1::CreateToolBar(QWidget* client)
{
    ToolBar = MakePanel(client, "ToolBar", QRect(0, 0, kClientWidth, kBarHeight));
    RotBut = MakeSpeedButton(
        ToolBar, "RotBut", RotatePicture(), QStringLiteral("Rotate"), QRect(3, 3, 32, 32));
    MagBut = MakeSpeedButton(
        ToolBar, "MagBut", ZoomPicture(), QStringLiteral("Zoom"), QRect(35, 3, 33, 32));
    ResetBut = MakeSpeedButton(ToolBar, "ResetBut", ResetViewPicture(),
        QStringLiteral("Reset view"), QRect(101, 3, 32, 32));
    connect(RotBut, &QToolButton::clicked, this, &TForm1::RotButClick);
    connect(MagBut, &QToolButton::clicked, this, &TForm1::MagButClick);
    connect(ResetBut, &QToolButton::clicked, this, &TForm1::ResetButClick);
    // Home resets the view too, except in an edit box, which keeps the key
    // for its cursor.
    connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, this,
        &TForm1::ResetButClick);
}

// The black view panel; the native GL window fills it, so the mouse and the
// viewport share the panel's coordinates.
void TForm1::CreatePerspective(QWidget* client)
{
    auto* panel = Named(new ViewPanel(client), "Perspective");
    // The view begins right under the tool bar and ends at row 41 + 470 = 511, where the info
    // panel starts.
    panel->setGeometry(0, kBarHeight, 600, 470);
    PerspectiveWindow = new ViewWindow;
    PerspectiveWindow->setObjectName(QStringLiteral("PerspectiveWindow"));
    panel->setView(PerspectiveWindow);
    Perspective = panel;

    // The window reports a point, while the mouse commands take x and y apart; the lambdas here
    // and below only split it.
    connect(PerspectiveWindow, &ViewWindow::mousePressed, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
            PerspectiveMouseDown(button, shift, at.x(), at.y());
        });
    connect(PerspectiveWindow, &ViewWindow::mouseMoved, this,
        [this](Qt::KeyboardModifiers shift, QPoint at) {
            PerspectiveMouseMove(shift, at.x(), at.y());
        });
    connect(PerspectiveWindow, &ViewWindow::mouseReleased, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
            PerspectiveMouseUp(button, shift, at.x(), at.y());
        });
    connect(PerspectiveWindow, &ViewWindow::wheelTurned, this,
        [this](int angleDelta, QPoint at) { PerspectiveMouseWheel(angleDelta, at.x(), at.y()); });
    // A repaint request redraws the stored grid rather than leaving the
    // window system's leftovers in the view.
    connect(PerspectiveWindow, &ViewWindow::exposed, this, &TForm1::DrawScene);
}

void TForm1::CreateSidePanel(QWidget* client)
{
    Oldalpanel = MakePanel(client, "Oldalpanel", QRect(602, kBarHeight, kSidePanelWidth, 470));
    // The order of the titles fixes the tab numbers that TabChange compares with: 0 for Surface, 1
    // for Func and 2 for OpenGL.
    Tab = Named(new TabControl({ QStringLiteral("Surfaces"), QStringLiteral("Special funct."),
                                   QStringLiteral("OpenGL"), QStringLiteral("Probe") },
                    Oldalpanel),
        "Tab");
    Tab->setCursor(Qt::PointingHandCursor);
    auto* fill = new QVBoxLayout(Oldalpanel);
    // The one-pixel margin keeps Tab from covering the panel's border.
    fill->setContentsMargins(1, 1, 1, 1);
    fill->addWidget(Tab);

    Surface = MakePage("Surface");
    Func = MakePage("Func");
    OpenGL = MakePage("OpenGL");
    // The pages are added in the order of the titles above; another order would put a page under
    // the wrong tab.
    for (QFrame* page : { Surface, Func, OpenGL })
        Tab->addPage(page);
    CreateSurfacePage();
    CreateFuncPage();
    CreateOpenGLPage();
    // This sets the state TabChange would give for tab 0, as the signal is not connected yet.
    // Hidden pages are disabled as well, just as TabChange does it.
    Func->setVisible(false);
    Func->setEnabled(false);
    OpenGL->setVisible(false);
    OpenGL->setEnabled(false);
    connect(Tab, &TabControl::currentChanged, this, &TForm1::TabChange);
}

void TForm1::CreateSurfacePage()
{
    // The surface buttons share one column and size and differ only in their top, which grows by
    // 32 pixels from one to the next.
    const auto surfaceButton = [this](const char* name, const QString& text, int top) {
        return MakeButton(Surface, name, text, QRect(32, top, 109, 24));
    };
    BezBut = surfaceButton("BezBut", QStringLiteral("&Bezier surface"), 24);
    TriBez = surfaceButton("TriBez", QStringLiteral("&Triang. Bezier"), 56);
    Card = surfaceButton("Card", QStringLiteral("&Cardinal surf."), 88);
    Button2 = surfaceButton("Button2", QStringLiteral("Be&ta Spline S."), 120);
    BSpline = surfaceButton("BSpline", QStringLiteral("B-&Spline"), 152);
    CoonsButton = surfaceButton("CoonsButton", QStringLiteral("C&oonses surface"), 184);
    gen = MakeButton(Surface, "gen", QStringLiteral("Generate"), QRect(53, 327, 70, 23));

    vertex = Named(new QCheckBox(QStringLiteral("Show vertices"), Surface), "vertex");
    vertex->move(12, 359);
    vertex->adjustSize();
    // The vertices are shown from the start. A check set by code does not emit clicked, so nothing
    // is drawn here.
    vertex->setChecked(true);
    poly = Named(new QCheckBox(QStringLiteral("Show control polygon"), Surface), "poly");
    poly->move(11, 381);
    poly->adjustSize();

    // clicked also comes from the click() call in PressDefaultButton, so Enter, the Alt letters
    // and the mouse all end in the same commands.
    connect(BezBut, &QPushButton::clicked, this, &TForm1::BezButClick);
    connect(TriBez, &QPushButton::clicked, this, &TForm1::TriBezClick);
    connect(Card, &QPushButton::clicked, this, &TForm1::CardClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(BSpline, &QPushButton::clicked, this, &TForm1::BSplineClick);
    connect(CoonsButton, &QPushButton::clicked, this, &TForm1::CoonsButtonClick);
    connect(gen, &QPushButton::clicked, this, &TForm1::genClick);
    connect(vertex, &QCheckBox::clicked, this, &TForm1::vertexClick);
    connect(poly, &QCheckBox::clicked, this, &TForm1::polyClick);
}

void TForm1::CreateFuncPage()
{
    Panel1 = MakePanel(Func, "Panel1", QRect(6, 15, 166, 114));
    MakeHeading(Panel1, QStringLiteral("Set beta`s :"), QPoint(8, 6));
    MakeLabel(Panel1, QStringLiteral("Beta 1"), QPoint(16, 37));
    MakeLabel(Panel1, QStringLiteral("Beta 2"), QPoint(16, 69));
    Edit2 = MakeEdit(Panel1, "Edit2", QString::number(kDefaultBeta1), QRect(80, 32, 33, 24),
        EditFont(), QStringLiteral("Beta 1"));
    Edit3 = MakeEdit(Panel1, "Edit3", QString::number(kDefaultBeta2), QRect(80, 64, 33, 24),
        EditFont(), QStringLiteral("Beta 2"));
    // The beta boxes start disabled; SetSurfKind enables them when the chosen surface uses the
    // betas.
    Edit2->setEnabled(false);
    Edit3->setEnabled(false);

    Panel2 = MakePanel(Func, "Panel2", QRect(5, 136, 167, 97));
    MakeHeading(Panel2, QStringLiteral("Set a :"), QPoint(8, 8));
    ScrollA = Named(new QScrollBar(Qt::Horizontal, Panel2), "ScrollA");
    ScrollA->setGeometry(24, 32, 121, 16);
    ScrollA->setRange(0, 100);
    ScrollA->setSingleStep(1);
    // A click beside the thumb moves it by one position, the same 0.01 of tension as an arrow key.
    ScrollA->setPageStep(1);
    // Position p stands for the tension p / 100.
    ScrollA->setValue(qRound(kDefaultTension * 100));
    ScrollA->setAccessibleName(QStringLiteral("Set a :"));
    // Reached by Tab and by a click; the arrow keys then move it a step,
    // Right and Up toward 100 as the thumb moves (a scroll bar's keys are
    // otherwise inverted, which suits only vertical ones).
    ScrollA->setFocusPolicy(Qt::StrongFocus);
    // This must stay false for the keys to work as described above.
    ScrollA->setInvertedControls(false);
    ShowFocusRing(ScrollA);
    Edit4 = MakeEdit(Panel2, "Edit4", QString::number(kDefaultTension), QRect(24, 59, 121, 24),
        EditFont(), QStringLiteral("Tension a"));
    // Read-only rather than disabled, so the value can still be focused, selected and copied,
    // while only ScrollA changes the tension.
    Edit4->setReadOnly(true);

    // Connected last, so that the start texts and the start position set above do not run commands
    // that change the surface.
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(ScrollA, &QScrollBar::valueChanged, this, &TForm1::ScrollAChange);
}

// The page is laid out from the top down, each group placed from the height of the one before, so
// one more entry in kDrawingModels moves everything below it by 22 pixels.
void TForm1::CreateOpenGLPage()
{
    QStringList models;
    // The length is passed along with the pointer, so the label does not have to end in a zero
    // byte.
    for (const DrawingModelTraits& model : kDrawingModels)
        models.append(QString::fromUtf8(model.label.data(), qsizetype(model.label.size())));
    Model = Named(new RadioGroup(QStringLiteral("Model select"), models, OpenGL), "Model");
    // One 22-pixel row per item below the title.
    const int modelHeight = 30 + 22 * static_cast<int>(kDrawingModels.size());
    Model->setGeometry(8, 8, 170, modelHeight);
    Model->setItemIndex(0);
    // The order of the items is fixed by ShaderClick, which takes item 0 as flat and the other as
    // smooth.
    Shader = Named(new RadioGroup(QStringLiteral("Shading type"),
                       { QStringLiteral("Flat"), QStringLiteral("Smooth") }, OpenGL),
        "Shader");
    // With five models, say, the first group is 30 + 5 * 22 = 140 pixels high and ends at 148, so
    // this one starts at 160, after a gap of 12.
    Shader->setGeometry(8, 20 + modelHeight, 170, 72);
    // Both groups get their start item before the connections below, so neither choice runs a
    // command while the window is being built.
    Shader->setItemIndex(1);
    connect(Model, &RadioGroup::clicked, this, &TForm1::ModelClick);
    connect(Shader, &RadioGroup::clicked, this, &TForm1::ShaderClick);

    // On a software renderer smoothed lines cost most of a wire frame.
    Antialias = Named(new QCheckBox(QStringLiteral("Antialiased lines"), OpenGL), "Antialias");
    // QRect::bottom() is the last row inside the rectangle: a group at 160 of height 72 has its
    // bottom at 231, which puts this box at 239.
    Antialias->move(12, Shader->geometry().bottom() + 8);
    Antialias->adjustSize();
    Antialias->setChecked(true);
    Antialias->setAccessibleName(QStringLiteral("Antialiased lines"));
    Antialias->setToolTip(QStringLiteral("Smooth the edges of the wire and the control polygon; "
                                         "untick for faster drawing on a slow renderer"));
    connect(Antialias, &QCheckBox::clicked, this, &TForm1::AntialiasClick);

    // Must come after Antialias has been moved and sized, since the analysis controls are placed
    // below its bottom edge.
    CreateAnalysisControls();
}

void TForm1::CreateInfoPanel(QWidget* client)
{
    Infopanel = MakePanel(client, "Infopanel", QRect(0, 511, kClientWidth, kBarHeight));
    Label1 = Named(MakeLabel(Infopanel, QStringLiteral("Grid density :"), QPoint(7, 12)), "Label1");
    Edit1 = MakeEdit<PlainEntryEdit>(Infopanel, "Edit1", QString::number(kDefaultDensity),
        QRect(96, 8, 25, 22), PixelFont(QStringLiteral("Arial"), 11),
        QStringLiteral("Grid density :"));
    // Three characters limit a typed density to 999; Edit1Change still passes each number through
    // DensityFromValue.
    Edit1->setMaxLength(3);
    Label1->setBuddy(Edit1);
    SeedLabel = Named(new QLabel(Infopanel), "SeedLabel");
    // The label has no text yet, so there is nothing to measure and it gets a fixed place instead
    // of adjustSize. Label2 is handled the same way.
    SeedLabel->setGeometry(140, 12, 200, 16);
    Label2 = Named(new QLabel(Infopanel), "Label2");
    Label2->setGeometry(653, 12, 130, 16);
    // Connected after the start text is in place, because Edit1Change draws the scene.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
}

void TForm1::CreateMenus()
{
    // The menus keep the desktop's own look, not the window's colours.
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setPalette(QApplication::palette());
    bar->setFont(QApplication::font());

    // Alt with the underlined letter opens a menu, F10 the first one; the
    // letters are none of the surface buttons' (B, T, C, t, S, o).
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // The first menu is looked up when the key is pressed, not here, where the bar has only the
    // File entry.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, bar,
        [bar] { bar->setActiveAction(bar->actions().constFirst()); });
    // An entry made without keys gets an empty sequence, which means no shortcut, as for Exit.
    const auto fileEntry = [this, file](const char* name, const QString& text,
                               void (TForm1::*command)(), const QKeySequence& keys = {}) {
        QAction* action = Named(file->addAction(text), name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    ExportSurface1 = fileEntry("ExportSurface1", QStringLiteral("Export surface..."),
        &TForm1::ExportSurfaceClick, QKeySequence(Qt::CTRL | Qt::Key_E));
    SavePicture1 = fileEntry("SavePicture1", QStringLiteral("Save picture..."),
        &TForm1::SavePictureClick, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    GenerateFromSeed1 = fileEntry("GenerateFromSeed1", QStringLiteral("Generate from seed..."),
        &TForm1::GenerateFromSeedClick, QKeySequence(Qt::CTRL | Qt::Key_G));
    file->addSeparator();
    Exit1 = fileEntry("Exit1", QStringLiteral("&Exit"), &TForm1::Exit1Click);

    // The menu runs the same commands as the surface buttons.
    QMenu* surfaces = bar->addMenu(QStringLiteral("S&urfaces"));
    // Each entry is stored in SurfaceEntries under its position in the menu: the first call sees
    // one action and writes slot 0, the sixth writes slot 5. Nothing else may be added to this
    // menu before or between these calls, or the slots would shift; at() throws if a slot lies
    // beyond the array.
    const auto entry = [this, surfaces](const QString& text, void (TForm1::*command)()) {
        QAction* action = surfaces->addAction(text);
        connect(action, &QAction::triggered, this, command);
        SurfaceEntries.at(static_cast<std::size_t>(surfaces->actions().size() - 1)) = action;
        return action;
    };
    entry(QStringLiteral("Bezier"), &TForm1::BezButClick);
    entry(QStringLiteral("Triang. Bezier"), &TForm1::TriBezClick);
    entry(QStringLiteral("Card. surface"), &TForm1::CardClick);
    entry(QStringLiteral("Beta Spline Surface"), &TForm1::Button2Click);
    // The only entry here that also gets an object name and a member of its own; the others are
    // reached through SurfaceEntries.
    jkjdf = Named(entry(QStringLiteral("B-Spline"), &TForm1::BSplineClick), "jkjdf");
    entry(QStringLiteral("Coonses surface"), &TForm1::CoonsButtonClick);
    CreateContinuityEntry(surfaces);

    // An action placed directly on the bar, so choosing it runs the command at once without
    // opening a menu.
    About1 = Named(bar->addAction(QStringLiteral("&About")), "About1");
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
}

// Infopanel, ToolBar, Oldalpanel, Perspective; within the side panel the
// tabs, then the pages in the order of their controls.
void TForm1::SetTabOrder()
{
    // One chain serves all pages, because Tab skips controls that are hidden or disabled.
    QList<QWidget*> order { Edit1 };
    // Only the first three tab buttons are put into the chain, although Tab has four titles.
    for (int index = 0; index < 3; ++index)
        order.append(Tab->tabButton(index));
    // This is not the order on the screen: the Bezier button comes first, then Generate and the
    // check boxes, and the other five surface buttons follow at the end.
    order.append(
        { BezBut, gen, ReEval, poly, vertex, Joints, TriBez, Card, Button2, BSpline, CoonsButton });
    order.append({ Edit2, Edit3, ScrollA, Edit4, EditX, EditY, EditZ });
    // The count comes from the same table that filled the group, so each index has an item.
    for (std::size_t index = 0; index < kDrawingModels.size(); ++index)
        order.append(Model->item(static_cast<int>(index)));
    order.append({ Shader->item(0), Shader->item(1), Antialias, Headlight, RangeEdit });
    // Each call places one control right after its predecessor, so the pairs must be linked from
    // the front: first to second, then second to third.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// In the density box, Enter applies the density to the net shown (with no
// surface shown yet it chooses the default surface, as elsewhere).
void TForm1::PressDefaultButton()
{
    // With no surface chosen the test fails and the code runs on to the end, where the Bezier
    // button is pressed because an edit box is not a push button.
    if (focusWidget() == Edit1 && SurfKind != kNoSurface)
        return ReEvalClick();
    // The test for null is needed: with no box and no focused control both pointers would be null
    // and compare equal, and CoordinateEntered would get a null box.
    for (QLineEdit* box : { EditX, EditY, EditZ })
        if (box && focusWidget() == box)
            return CoordinateEntered(box);
    // The cast gives null when nothing has the focus or when the focused control is not a push
    // button, and then BezBut is clicked. With the focus on Generate, Enter generates a new net.
    // click() does nothing on a disabled button.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused ? focused : BezBut)->click();
}

} // namespace surfaces
