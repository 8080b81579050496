#include "app/tab_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QToolButton>
#include <algorithm>

namespace surfaces {

namespace {

// The tabs' colours in each state, every text at least 4.5 : 1 against its
// background: white on a dark shade of the window colour, lighter under the
// mouse and darker while pressed; the selected tab dark on white, like a
// page in front. The keyboard focus is a dashed frame in the text colour.
const QString kTabColours = QStringLiteral(R"(
QToolButton {
    color: white;
    background: rgb(66, 70, 110);
    border: 1px solid rgb(66, 70, 110);
    padding: 2px 4px;
}
QToolButton:hover { background: rgb(92, 97, 146); border-color: rgb(92, 97, 146); }
QToolButton:pressed { background: rgb(40, 42, 70); border-color: rgb(40, 42, 70); }
QToolButton:checked { color: rgb(24, 26, 52); background: white; border-color: white; }
QToolButton:checked:hover { background: rgb(226, 228, 242); border-color: rgb(226, 228, 242); }
QToolButton:checked:pressed { background: rgb(200, 203, 226); border-color: rgb(200, 203, 226); }
QToolButton:focus { border: 1px dashed white; }
QToolButton:checked:focus { border: 1px dashed rgb(24, 26, 52); }
)");

// The text without its mnemonic marks: "&&" is a literal "&".
QString WithoutMnemonic(QString text)
{
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1))
        text.remove(at, 1);
    return text;
}

// What assistive tools see of a tab: a page tab named by its text (rather
// than the check box a checkable tool button is), selected while its page
// is the one shown, whose press action selects it as a click does.
class TabAccessible : public QAccessibleWidget {
public:
    explicit TabAccessible(QToolButton* tab)
        : QAccessibleWidget(tab, QAccessible::PageTab)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutMnemonic(tab()->text());
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tab()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (tab()->isEnabled())
            tab()->click();
    }

private:
    QToolButton* tab() const { return static_cast<QToolButton*>(widget()); }
};

// Gives the tab buttons of every TabControl their page-tab interface.
QAccessibleInterface* TabAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QToolButton"))
        return nullptr;
    auto* tab = qobject_cast<QToolButton*>(object);
    if (!tab || !qobject_cast<TabControl*>(tab->parentWidget()))
        return nullptr;
    return new TabAccessible(tab);
}

} // namespace

TabControl::TabControl(const QStringList& tabs, QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    static const bool tabsAccessible = (QAccessible::installFactory(TabAccessibleFactory), true);
    Q_UNUSED(tabsAccessible);
    for (const QString& text : tabs) {
        auto* tab = new QToolButton(this);
        tab->setText(text);
        tab->setAutoRaise(true);
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::StrongFocus);
        tab->setStyleSheet(kTabColours);
        group_->addButton(tab, static_cast<int>(tabs_.size()));
        // Tells assistive tools that the tab became, or stopped being, the
        // selected one.
        connect(tab, &QToolButton::toggled, tab, [tab] {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(tab, changed);
            QAccessible::updateAccessibility(&event);
        });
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

void TabControl::selectTab(int index)
{
    setCurrentIndex(index);
    emit currentChanged(index);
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

} // namespace surfaces
