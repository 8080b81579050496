#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace surfaces {

// A classic tab control: the tabs are flat buttons, highlighted under the
// mouse and wrapped onto further rows when the width runs out, above a page
// area. The pages added here are kept filling that area, one over the other;
// which of them shows is left to the owner's currentChanged handler. The
// tabs keep readable colours in every state, and assistive tools see them
// as page tabs, the selected one marked, whose press action is a click.
class TabControl : public QWidget {
    Q_OBJECT
public:
    TabControl(const QStringList& tabs, QWidget* parent);

    int currentIndex() const;
    // Selects a tab without emitting currentChanged, as a program change of
    // the selection does not count as the user's.
    void setCurrentIndex(int index);
    // Selects a tab as a click on it does, so its page shows.
    void selectTab(int index);
    QToolButton* tabButton(int index) const { return tabs_.at(index); }
    void addPage(QWidget* page);

signals:
    // The user selected another tab.
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the tab buttons row by row and the pages below the last row.
    void arrange();

    QButtonGroup* group_;
    QList<QToolButton*> tabs_;
    QList<QWidget*> pages_;
};

} // namespace surfaces
