// Moving the view: pans by dragging, the views along the axes, the start view
// and the view that frames the net, from the View menu and its keys. Every
// one changes the view's exact state (GlView::State), so steps there and back
// give the same matrices, and draws the stored grid.
#include "app/form1.h"
#include "render/standard_views.h"

#include <QActionGroup>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace surfaces {

// A drag begun with the middle button pans in every mode; in rotate mode a
// drag with Shift held pans too. The model follows the mouse at the depth
// of its origin.
bool TForm1::PanStep(Qt::KeyboardModifiers shift, int X, int Y)
{
    if (!ButtonDown || !(panButtonDown_ || (RotateMode && (shift & Qt::ShiftModifier))))
        return false;
    const int dx = X - MouseX;
    const int dy = Y - MouseY;
    MouseX = X;
    MouseY = Y;
    const double units = View().ModelUnitsPerPixel(Perspective->height());
    View().Pan(dx * units, -dy * units);
    DrawScene();
    return true;
}

void TForm1::FrontViewClick()
{
    View().SetRotation(kFrontView);
    DrawScene();
}

void TForm1::RightViewClick()
{
    View().SetRotation(kRightView);
    DrawScene();
}

void TForm1::TopViewClick()
{
    View().SetRotation(kTopView);
    DrawScene();
}

// The control points fill the view as seen now; the orientation stays.
void TForm1::FitClick()
{
    std::vector<Point3> points;
    if (Net)
        for (int i = 0; i < NetRows; ++i)
            for (int j = 0; j < NetCols; ++j)
                points.push_back(Net[i][j]);
    View().SetState(FitView(View().State.Rotation, View().Aspect(), points));
    DrawScene();
}

// The keys of common 3-D programs: 1, 3 and 7 (on the keypad too) for the
// front, right and top views, 0 (and Home, beside the reset button) for the
// start view, F to frame the net.
void TForm1::CreateViewMenu()
{
    QMenu* menu = new QMenu(QStringLiteral("&View"), this);
    menu->setObjectName(QStringLiteral("ViewMenu"));
    menu->setToolTipsVisible(true);
    menuBar()->insertMenu(About1, menu);
    const auto entry = [this, menu](const char* name, const QString& text, Qt::Key key,
                           const QString& tip, void (TForm1::*command)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts({ QKeySequence(key), QKeySequence(Qt::KeypadModifier | key) });
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    FrontView1 = entry("FrontView1", QStringLiteral("Fr&ont view"), Qt::Key_1,
        QStringLiteral("Look along the net's y axis, its heights up (key 1)"),
        &TForm1::FrontViewClick);
    RightView1 = entry("RightView1", QStringLiteral("&Right view"), Qt::Key_3,
        QStringLiteral("Look at the net from its right, along -x, its heights up (key 3)"),
        &TForm1::RightViewClick);
    TopView1 = entry("TopView1", QStringLiteral("&Top view"), Qt::Key_7,
        QStringLiteral("Look down on the net, along -z (key 7)"), &TForm1::TopViewClick);
    menu->addSeparator();
    StartView1 = entry("StartView1", QStringLiteral("&Start view"), Qt::Key_0,
        QStringLiteral("The orientation, zoom and place of the start (key 0 or Home)"),
        &TForm1::ResetButClick);
    Fit1 = entry("Fit1", QStringLiteral("&Fit"), Qt::Key_F,
        QStringLiteral("Zoom and move the view so that the net fills it (key F)"),
        &TForm1::FitClick);
}

} // namespace surfaces
