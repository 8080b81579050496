/*
 * Stacks radio buttons whose ids in the button group are their list positions, so items are read,
 * set and found through the group.
 */
#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace surfaces {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent)
    , group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items.at(index), this);
        group_->addButton(button, index);
        layout->addWidget(button);
    }
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    // -1 while no item is checked, as after construction.
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // Checking from code emits no idClicked, so clicked stays silent.
    group_->button(index)->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    return static_cast<QRadioButton*>(group_->button(index));
}

} // namespace surfaces
