#pragma once
// The two-level pane layout of the main frame: an outer splitter of two rows, the upper row
// split into the profile and bearing-ratio panes, the lower row into the parameter table and the
// spectrum; the arithmetic of the wanted sizes and restore percentages, the splitter that
// restores its split on a double click of its bar, and the factory of the panes besides the
// profile view.
#include <QSplitter>
#include <QSplitterHandle>
#include <functional>

namespace rg {

class CRugolithDoc;

// Wanted sizes of one layout (integer arithmetic, truncated), for a client area W x H.
struct PaneLayoutPlan {
    int upperRowHeight = 0;        // a = H x upper% / 100
    int profileWidth = 0;          // W - a when the upper row is split, else W
    int mainRestorePercent = 50;   // the outer splitter's row 0
    int upperRestorePercent = 50;  // (W - a) x 100 / W
    int lowerRestorePercent = 50;  // the parameter pane's width percent
    int parameterWidth = 0;        // W x param% / 100 when the lower row is split, else W
    int lowerRowHeight = 0;        // H x (100 - upper%) / 100
};
PaneLayoutPlan PlanPaneLayout(int width, int height, int upperRowPercent, int paramPanePercent, bool upperIsSplit,
                              bool lowerIsSplit);

// A splitter that remembers where its first pane belongs; a double click on its bar puts it
// back there (a percentage of the main window's client area).
class CLockableSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    CLockableSplitterWnd(bool columns, std::function<QSize()> clientSize, QWidget* parent = nullptr);
    bool m_bColumns = true;
    int m_nRestorePercent = 50;
    // What the double click does: the first pane to m_nRestorePercent of the client extent.
    void RestoreSplit();
    // The first pane gets `first` pixels of the splitter's extent `total` (the bar and the second
    // pane the rest); from then on the splitter keeps that share when it is resized, and the share
    // a drag of its bar leaves.
    void SetFirstPaneSize(int first, int total);
    double FirstPaneShare() const { return firstShare_; }

    // Every pane keeps at least this size, whatever the window's size.
    static constexpr int kMinPaneWidth = 100;
    static constexpr int kMinPaneHeight = 60;

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyShare();
    std::function<QSize()> clientSize_;
    double firstShare_ = -1.0;  // the first pane's part of the room of both; < 0 unknown
};

enum class PaneKind { BearingRatio, ParameterTable, Spectrum };

// Makes the pane of the given kind. The views of the bearing-ratio curves, the parameter table
// and the spectrum are not part of the shell yet: until they land the factory gives an empty
// pane of the background colour, with the kind's name as object name.
using PaneFactory = std::function<QWidget*(PaneKind, CRugolithDoc&, QWidget* parent)>;
QWidget* CreateDefaultPane(PaneKind kind, CRugolithDoc& doc, QWidget* parent);

} // namespace rg
