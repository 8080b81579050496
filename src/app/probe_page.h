#pragma once

#include "render/gl_api.h"
#include "surfaces/surface_deviation.h"
#include "surfaces/surface_engine.h"

#include <QFrame>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace surfaces {

// The "Probe" page of the side panel: the parameters u and v of the probed
// point (a slider and a box each; for the triangular patch the barycentric
// u, v with u + v <= 1 and w shown), whether the probe is shown, the scheme
// to compare with and the deviation from it, and the six-up view.
//
// It keeps its own state, so the probe stays at its u, v through Generate,
// a change of kind or of a parameter; the compared scheme is evaluated again
// whenever the net, the kind, a parameter or the grid has changed.
class ProbePage : public QFrame {
    Q_OBJECT
public:
    ProbePage(SurfaceEngine& surface, QWidget* parent);
    ~ProbePage() override;

    QCheckBox* ShowProbe = nullptr; // "Show probe"
    QSlider* USlider = nullptr;
    QLineEdit* UEdit = nullptr;
    QSlider* VSlider = nullptr;
    QLineEdit* VEdit = nullptr;
    QLabel* WLabel = nullptr; // "w = 1 - u - v" for the triangular patch
    QComboBox* CompareWith = nullptr; // "Compare with": none or a kind
    QCheckBox* DeviationColours = nullptr; // "Show deviation": the solid model in deviation colours
    QLabel* DeviationLabel = nullptr; // "max D", "rms D"
    QLabel* ColourBar = nullptr; // the colours of the deviation, 0 to max
    QCheckBox* SixUp = nullptr; // "Six up"

    double U() const { return u_; }
    double V() const { return v_; }
    // The parameters the probe is drawn at: u, v, for the triangular patch
    // with v cut to 1 - u.
    std::array<double, 2> ShownParameters() const;
    // Sets u and v (clamped to [0, 1]), shows them, and asks for a frame.
    void SetParameters(double u, double v);
    bool ProbeShown() const;
    SurfaceKind Compared() const;

    // The deviation of the surface from the compared scheme (evaluated again
    // when stale); null without a compared scheme or a surface.
    const Deviation* CurrentDeviation();
    const SurfaceEngine* ComparedSurface();
    // The six schemes of the surface's net for the six-up view, in kind
    // order, evaluated again when the net, a parameter or the grid changed.
    std::array<SurfaceEngine*, 6> SixUpSurfaces();
    bool SixUpShown() const;

    // The probe and the compared scheme over the frame; the deviation
    // colours when solid is set (the solid model) and asked for.
    void DrawOverlay(GlApi& gl, bool solid);
    // The probed point's readout: u, v (w), the point, its normal and its
    // curvatures, a line each.
    QString InfoText() const;
    // Brings the controls up to date with the surface's kind (w, the
    // triangle) and the deviation label with the compared scheme.
    void Refresh();

signals:
    // Something the frame shows changed.
    void changed();
    void sixUpChanged(bool on);

private:
    struct CompareCache;
    void ReadBox(QLineEdit* box, bool isU);
    void ShowValues();
    // Whether the net, kind, parameters or grid differ from those the
    // compared scheme was evaluated for.
    bool CompareStale(const CompareCache& cache, SurfaceKind with, SurfaceKind kind) const;
    // Fills cache with the net, parameters and grid of the surface and the
    // scheme with evaluated over them.
    void Evaluate(CompareCache& cache, SurfaceKind with, SurfaceKind kind);

    SurfaceEngine& surface_;
    double u_ = 0.5;
    double v_ = 0.25;
    bool updating_ = false;
    std::unique_ptr<CompareCache> cache_;
    std::unique_ptr<CompareCache> sixUpCache_[6];
};

} // namespace surfaces
