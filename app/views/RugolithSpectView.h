#pragma once
// The wavelength content pane: the amplitude spectrum of the form-removed profile against
// wavelength on a logarithmic axis, with the nominal transmission curves of the profile filters.
// The graph stays in cursor mode with the two X cursors only.
#include "analysis/numeric/LargeArray.h"
#include "graphics/ClickableProfileGraph.h"
#include "interfaces/AxisDialogs.h"
#include "app/views/GraphViewBase.h"

#include <array>
#include <functional>

namespace rg {

class CRugolithDoc;

// The Y-axis dialog (shared with the profile view's axis commands), shown on the values in
// display units; true on OK. Until the dialogs land, no hook: the scaling command does nothing.
using YAxisDialogHook = std::function<bool(QWidget* parent, YAxisDialogValues& values)>;

inline constexpr int kZoomHistoryDepth = 10;

class CRugolithSpectView : public CGraphViewBase {
    Q_OBJECT
public:
    CRugolithSpectView(CRugolithDoc& doc, QWidget* parent = nullptr);

    void SetYAxisDialog(YAxisDialogHook hook) { yAxisDialog_ = std::move(hook); }

    // Report flag: the temporary instance of the report page sets it (title font and position).
    bool report = false;

    // The static picture in r: frame and titles, axes, spectrum and transmission curves (no
    // cursors). Serves screen, printer and bitmap.
    void Draw(QPainter& painter, const QRect& r);

    // Steps of Draw, shared with the report page.
    void DrawSpectrumFrame(QPainter& painter, const QRect& r, bool titles);
    void DrawSpectrum(QPainter& painter);
    void DrawFilterTransmission(QPainter& painter);

    // Nominal transmissions (0 .. 1) at a wavelength in mm, as the curves show them.
    static double RoughnessTransmission(const CRugolithDoc& doc, double wavelengthMM);
    static double WavinessTransmission(const CRugolithDoc& doc, double wavelengthMM);

    void FillContextMenu(QMenu& menu) override;

    // Commands.
    void OnExpandSpectrumX();
    void OnContractSpectrumX();
    bool CanContractSpectrumX() const { return historyCount_ > 0; }
    void OnSpectrumScaling();

    CClickableProfileGraph& Graph() { return graph_; }
    int HistoryCount() const { return historyCount_; }

protected:
    void RenderPicture(QPainter& painter, const QRect& r) override;
    void DrawOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool OwnCommandState(int commandId, CommandState& state) const override;
    bool RunOwnCommand(int commandId) override;

private:
    void FullXRange(double& lo, double& hi) const;
    void PushHistory();

    CClickableProfileGraph graph_;
    YAxisDialogHook yAxisDialog_;
    int historyCount_ = 0;
    std::array<double, kZoomHistoryDepth> historyXMin_{}, historyXMax_{}, historyYMin_{}, historyYMax_{};
    // One value per spectrum line, grown only when needed: in huge pages where the system has
    // them, first written by the parts that compute it rather than zeroed by the window's thread.
    LargeArray<double> transmission_;
};

} // namespace rg
