#pragma once
// "Probability Analysis": the roughness probability plot with its four region limits (typed or
// dragged), the calculation method, Re-Calculate, and the results Rpq, Rvq and Rmq. It works on
// its own copies of the curves and its own fit state; the command takes the state back on OK.
#include "analysis/params/ProbabilityFit.h"
#include "interfaces/CommandDialogs.h"
#include "dialogs/DialogKit.h"
#include "dialogs/ProbabilityFitGraph.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <memory>
#include <vector>

namespace rg {

class QtProgressWindow;

namespace probability_ids {
inline constexpr int kDialog = 115;
inline constexpr int kPlotFrame = 1000;
inline constexpr int kUpl = 1003;
inline constexpr int kLpl = 1004;
inline constexpr int kUvl = 1005;
inline constexpr int kLvl = 1006;
inline constexpr int kRpq = 1007;
inline constexpr int kRvq = 1008;
inline constexpr int kRmq = 1009;
inline constexpr int kMethodText = 1010;
inline constexpr int kRpqLabel = 1011;
inline constexpr int kRvqLabel = 1012;
inline constexpr int kRmqLabel = 1013;
inline constexpr int kIsoRegions = 1145;
inline constexpr int kUserRegions = 1146;
inline constexpr int kMethodIso = 1159;
inline constexpr int kMethodCursors = 1160;
inline constexpr int kMethodValley = 1161;
inline constexpr int kConfigure = 1162;
inline constexpr int kRecalculate = 1163;
} // namespace probability_ids

class CProbabilityDlg : public ExchangeDialog {
public:
    explicit CProbabilityDlg(QWidget* parent = nullptr);
    ~CProbabilityDlg() override;

    // Takes the data's curves (they become the dialog's own) and its fit state, method choices,
    // plot range and unit flag.
    void TakeData(ProbabilityDialogData& data);
    // After OK: the fit state (without curve pointers) and the two choices.
    void GiveData(ProbabilityDialogData& data) const;

    const ProbabilityFitState& Fit() const { return fit_; }
    CProbabilityFitGraph& Plot() { return *plot_; }
    bool FitLinesValid() const { return linesValid_; }
    int ManualFit() const { return manualFit_; }

    void Recalculate();
    void Configure();

protected:
    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

private:
    void ReadChoices();
    bool ReadLimits(FieldReader& reader);
    void ShowResults();
    void ShowLimit(int cursor, double percent);
    void LimitTyped(int cursor, const QString& text);
    void UpdateConfigure();
    double& Limit(int cursor);
    double& Quantile(int cursor);

    std::vector<double> heights_, sortedHeights_, quantiles_;
    ProbabilityFitState fit_;
    ProbabilityFitWork work_;
    bool linesValid_ = false;
    int manualFit_ = 0;
    bool metric_ = false;
    double plotMaximum_ = 10.0, plotMinimum_ = -20.0;
    int regionDetection_ = -1;
    int method_ = 0;

    CProbabilityFitGraph* plot_;
    std::array<QLineEdit*, 4> limits_{};
    QLineEdit* rpq_;
    QLineEdit* rvq_;
    QLineEdit* rmq_;
    QLineEdit* methodText_;
    QLabel* rpqLabel_;
    QLabel* rvqLabel_;
    RadioGroup regions_;
    RadioGroup methods_;
    QPushButton* configure_;
    std::unique_ptr<QtProgressWindow> progress_;
};

} // namespace rg
