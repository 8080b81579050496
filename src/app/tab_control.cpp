#include "app/tab_control.h"

#include <QButtonGroup>
#include <QToolButton>
#include <algorithm>

TabControl::TabControl(const QStringList& tabs, QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    for (const QString& text : tabs) {
        auto* tab = new QToolButton(this);
        tab->setText(text);
        tab->setAutoRaise(true);
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::StrongFocus);
        group_->addButton(tab, static_cast<int>(tabs_.size()));
        tabs_.append(tab);
    }
    if (!tabs_.isEmpty())
        tabs_.first()->setChecked(true);
    connect(
        group_, &QButtonGroup::idClicked, this, [this](int index) { emit currentChanged(index); });
    arrange();
}

int TabControl::currentIndex() const
{
    return group_->checkedId();
}

void TabControl::setCurrentIndex(int index)
{
    tabs_.at(index)->setChecked(true);
}

void TabControl::addPage(QWidget* page)
{
    page->setParent(this);
    pages_.append(page);
    arrange();
}

void TabControl::resizeEvent(QResizeEvent*)
{
    arrange();
}

void TabControl::arrange()
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QToolButton* tab : tabs_) {
        const QSize size = tab->sizeHint();
        if (x > 0 && x + size.width() > width()) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        tab->setGeometry(x, y, size.width(), size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    const QRect pageArea(0, y + rowHeight, width(), height() - y - rowHeight);
    for (QWidget* page : pages_)
        page->setGeometry(pageArea);
}
