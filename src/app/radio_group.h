#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace surfaces {

// A titled group of radio items of which one is selected, addressed by index
// (0 for the first item).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

signals:
    // The user clicked an item.
    void clicked(int index);

private:
    QButtonGroup* group_;
};

} // namespace surfaces
