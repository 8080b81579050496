#pragma once

#include <QFrame>

namespace surfaces {

// The black view panel. It hosts the native GL window over its whole area,
// bevel included, so that the view, its viewport and the mouse all use the
// panel's own coordinates and size.
class ViewPanel : public QFrame {
public:
    explicit ViewPanel(QWidget* parent);

    // Embeds window; the panel keeps it at its own size.
    void setView(QWindow* window);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* container_ = nullptr;
};

} // namespace surfaces
