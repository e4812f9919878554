/*
 * Runs the probability analysis dialog over the fit the document passes in. TakeData moves in the
 * height arrays and the fit, LoadControls shows the limits, results, choices and plot, and
 * GiveData hands back the fit and the choices on OK. The four limit fields and the plot's cursors
 * drive each other through Limit, Quantile and the kept-number texts: typing moves a cursor, and
 * dragging a cursor rewrites its field. Re-Calculate refits with the chosen method and redraws,
 * while Configure only changes the valley settings held in fit_, without refitting.
 */
#include "dialogs/ProbabilityDlg.h"

#include "analysis/params/NormalDistribution.h"
#include "interfaces/DisplayUnits.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ValleyFitDlg.h"
#include "dialogs/rules/PercentageRules.h"
#include "dialogs/rules/ProbabilityPlotRules.h"
#include "platform/core/Numbers.h"
#include "platform/qt/QtProgressWindow.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rg {

CProbabilityDlg::CProbabilityDlg(QWidget* parent)
    : ExchangeDialog(parent), regions_(this), methods_(this), progress_(std::make_unique<QtProgressWindow>()) {
    using namespace probability_ids;
    SetControlId(this, kDialog);
    setWindowTitle(QStringLiteral("Probability Analysis"));

    auto* limitsRow = new QGridLayout;
    const char* limitNames[] = {"UPL (%)", "LPL (%)", "UVL (%)", "LVL (%)"};
    for (int k = 0; k < 4; ++k) {
        limitsRow->addWidget(new QLabel(QString::fromUtf8(limitNames[k]), this), 0, k, Qt::AlignCenter);
        // The four fields take consecutive ids starting at kUpl, in the order UPL, LPL, UVL, LVL,
        // which is the same order k gives to Limit and Quantile.
        QLineEdit* edit = MakeField(kUpl + k, FieldKind::Number, this);
        edit->setAlignment(Qt::AlignRight);
        limits_[static_cast<std::size_t>(k)] = edit;
        limitsRow->addWidget(edit, 1, k);
        // Only what the user types moves a cursor; texts the dialog writes do not.
        connect(edit, &QLineEdit::textEdited, this, [this, k](const QString& text) { LimitTyped(k, text); });
    }

    auto* frame = MakeControl<QFrame>(kPlotFrame, this);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    plot_ = new CProbabilityFitGraph(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(plot_);
    // onCursorText rewrites only the field's text and keeps Limit(k) as its value. onCursorDragged
    // first stores the cursor's exact limit, so the field then keeps that value behind its shown
    // text.
    plot_->onCursorText = [this](int k, double percent) { ShowLimit(k, percent); };
    plot_->onCursorDragged = [this](int k, double limit, double shown) {
        Limit(k) = limit;
        ShowLimit(k, shown);
    };

    // Results are written only by the dialog, so these fields take no input.
    const auto readOnly = [this](int id) {
        QLineEdit* edit = MakeControl<QLineEdit>(id, this);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    };
    rpq_ = readOnly(kRpq);
    rvq_ = readOnly(kRvq);
    rmq_ = readOnly(kRmq);
    methodText_ = readOnly(kMethodText);
    rpqLabel_ = MakeControl<QLabel>(kRpqLabel, QStringLiteral("Rpq (µm)"), this);
    rvqLabel_ = MakeControl<QLabel>(kRvqLabel, QStringLiteral("Rvq (µm)"), this);
    auto* results = new QGridLayout;
    results->addWidget(rpqLabel_, 0, 0, Qt::AlignCenter);
    results->addWidget(rvqLabel_, 0, 1, Qt::AlignCenter);
    results->addWidget(MakeControl<QLabel>(kRmqLabel, QStringLiteral("Rmq (%)"), this), 0, 2, Qt::AlignCenter);
    results->addWidget(new QLabel(QStringLiteral("Method"), this), 0, 3, Qt::AlignCenter);
    results->addWidget(rpq_, 1, 0);
    results->addWidget(rvq_, 1, 1);
    results->addWidget(rmq_, 1, 2);
    results->addWidget(methodText_, 1, 3);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("For subsequent profiles use:"), this), 0, 0);
    const std::pair<int, const char*> regionButtons[] = {{kIsoRegions, "ISO Region Detection"},
                                                         {kUserRegions, "User Settings (Fixed or Valley)"}};
    int column = 1;
    for (const auto& [id, text] : regionButtons) {
        auto* button = MakeControl<QRadioButton>(id, QString::fromUtf8(text), this);
        regions_.Add(button);
        choices->addWidget(button, 0, column++);
    }
    choices->addWidget(new QLabel(QStringLiteral("Calculation Method:"), this), 1, 0);
    const std::pair<int, const char*> methodButtons[] = {
        {kMethodIso, "ISO 13565"}, {kMethodCursors, "User Cursors"}, {kMethodValley, "Valley-based"}};
    column = 1;
    for (const auto& [id, text] : methodButtons) {
        auto* button = MakeControl<QRadioButton>(id, QString::fromUtf8(text), this);
        methods_.Add(button);
        choices->addWidget(button, 1, column++);
    }
    configure_ = MakeControl<QPushButton>(kConfigure, QStringLiteral("Configure"), this);
    configure_->setAutoDefault(false);
    choices->addWidget(configure_, 1, column);
    // A method click reads both choices at once, so the Configure button follows the method
    // without waiting for OK.
    methods_.OnClicked([this](int) {
        ReadChoices();
        UpdateConfigure();
    });
    connect(configure_, &QPushButton::clicked, this, [this] { Configure(); });

    auto* recalculate = MakeControl<QPushButton>(kRecalculate, QStringLiteral("Re-Calculate"), this);
    recalculate->setAutoDefault(false);
    connect(recalculate, &QPushButton::clicked, this, [this] { Recalculate(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(recalculate);
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(limitsRow);
    layout->addWidget(frame, 1);
    layout->addLayout(results);
    layout->addLayout(choices);
    layout->addLayout(buttons);
}

CProbabilityDlg::~CProbabilityDlg() = default;

// k must be 0 to 3. The array maps UPL, LPL, UVL and LVL to the fit's percent members, and
// Quantile maps the same order to their quantiles.
double& CProbabilityDlg::Limit(int k) {
    double* limits[] = {&fit_.UplPercent, &fit_.LplPercent, &fit_.UvlPercent, &fit_.LvlPercent};
    return *limits[k];
}

double& CProbabilityDlg::Quantile(int k) {
    double* quantiles[] = {&fit_.UplQuantile, &fit_.LplQuantile, &fit_.UvlQuantile, &fit_.LvlQuantile};
    return *quantiles[k];
}

void CProbabilityDlg::TakeData(ProbabilityDialogData& d) {
    // The three arrays are moved, so d no longer holds them. BindProbabilityCurves then points
    // fit_ at the dialog's arrays, and GiveData clears those pointers again.
    heights_ = std::move(d.roughness);
    sortedHeights_ = std::move(d.sortedHeights);
    quantiles_ = std::move(d.quantiles);
    fit_ = d.fit;
    BindProbabilityCurves(fit_, heights_, sortedHeights_, quantiles_);
    metric_ = d.metric;
    plotMaximum_ = d.yMaxUM;
    plotMinimum_ = d.yMinUM;
    regionDetection_ = d.fittingSwitch ? 1 : 0;
    // Example: a chosen method of 0 or 1 stays as it is, and any other value, negative ones
    // included, becomes 2, the valley-based method.
    method_ = d.chosenMethod == 0 ? 0 : d.chosenMethod == 1 ? 1 : 2;
    // The lines of the fit the document holds are shown from the start.
    linesValid_ = fit_.FitSucceeded;
}

void CProbabilityDlg::GiveData(ProbabilityDialogData& d) const {
    d.fit = fit_;
    d.fit.Heights = d.fit.SortedHeights = d.fit.Quantiles = nullptr;  // they point into this dialog
    d.fittingSwitch = regionDetection_ == 1;
    d.chosenMethod = method_;
}

void CProbabilityDlg::LoadControls() {
    // The plot source is set before PlaceCursors, both here and in Recalculate.
    plot_->SetSource({&fit_, metric_, plotMaximum_, plotMinimum_, linesValid_});
    regions_.SetIndex(regionDetection_);
    methods_.SetIndex(method_);
    UpdateConfigure();
    ShowResults();
    // At opening, the method text names the method the document's fit used; after a refit it names
    // the method chosen.
    methodText_->setText(QString::fromUtf8(ProbabilityMethodText(fit_.MethodUsed)));
    // Each field shows its limit to two decimals while keeping the exact value, so an unedited
    // field reads back unchanged.
    for (int k = 0; k < 4; ++k) ShowLimit(k, Limit(k));
    plot_->PlaceCursors();
}

void CProbabilityDlg::ReadChoices() {
    regionDetection_ = regions_.Index();
    method_ = methods_.Index();
}

bool CProbabilityDlg::ReadLimits(FieldReader& reader) {
    // A limit the dialog wrote gives back its own value (a dragged cursor's, not its rounded
    // text); a typed one is read whole, and nothing is taken while any of the four is refused.
    double read[4] = {};
    for (int k = 0; k < 4; ++k) {
        QLineEdit* field = limits_[static_cast<std::size_t>(k)];
        read[k] = Limit(k);
        reader.Number(field, read[k]);
        // 0 % and 100 % lie at no quantile of the curve.
        reader.Require(read[k] > 0.0 && read[k] < 100.0, "A limit is a percentage above 0 and below 100.", field);
    }
    if (!reader.Ok()) return false;
    for (int k = 0; k < 4; ++k) {
        if (HoldsKeptNumber(limits_[static_cast<std::size_t>(k)])) continue;
        Limit(k) = read[k];
        // Example: a typed 50 gives a quantile of InverseNormalCdf(0.5), which is 0.
        Quantile(k) = InverseNormalCdf(read[k] * 0.01);
    }
    return true;
}

void CProbabilityDlg::ReadControls(FieldReader& reader) {
    if (!ReadLimits(reader)) return;
    // Limits are read before the choices. The order rule below applies only to method 1, the
    // user's cursors, and stops at the first refusal with the focus on the later field; for
    // example, UPL 10 and LPL 5 refuse the LPL field.
    ReadChoices();
    // The user's cursors fit the curve between the limits as they stand: crossed ones would fit
    // nothing (Re-Calculate puts them in order first).
    if (method_ == 1)
        for (int k = 0; k + 1 < 4 && reader.Ok(); ++k)
            reader.Require(Limit(k) <= Limit(k + 1),
                           "For the user's cursors no limit may fall below the one before it (UPL, LPL, UVL, LVL); "
                           "Re-Calculate puts them in order.",
                           limits_[static_cast<std::size_t>(k + 1)]);
}

// Only the valley-based method, index 2, has settings to configure.
void CProbabilityDlg::UpdateConfigure() { configure_->setEnabled(method_ == 2); }

void CProbabilityDlg::ShowResults() {
    // The height labels follow the unit system the document passed; Rmq stays a percentage.
    rpqLabel_->setText(metric_ ? QStringLiteral("Rpq (µm)") : QStringLiteral("Rpq (µin)"));
    rvqLabel_->setText(metric_ ? QStringLiteral("Rvq (µm)") : QStringLiteral("Rvq (µin)"));
    // A fit that failed has no results: blank, as the parameter table and the results file leave them.
    const bool fitted = fit_.FitSucceeded;
    rpq_->setText(fitted ? ToQt(FormatRxqHeight(fit_.Rpq, metric_)) : QString());
    rvq_->setText(fitted ? ToQt(FormatRxqHeight(fit_.Rvq, metric_)) : QString());
    rmq_->setText(fitted ? ToQt(FormatRmq(fit_.Rmq)) : QString());
}

void CProbabilityDlg::ShowLimit(int k, double percent) {
    // ShowKeptNumberText pairs the two-decimal text with Limit(k), not with percent, so the value
    // kept is always the stored limit.
    ShowKeptNumberText(limits_[static_cast<std::size_t>(k)], ToQt(FormatC("%.2f", percent)), Limit(k));
}

void CProbabilityDlg::LimitTyped(int k, const QString& text) {
    // A field emptied or typed half way moves nothing until it holds a number again.
    double typed = 0.0;
    if (!ParseFieldNumber(text, typed)) return;
    // The typed value goes into the fit at once and the cursor follows it. The range check waits
    // for ReadLimits, on OK or Re-Calculate.
    Limit(k) = typed;
    Quantile(k) = InverseNormalCdf(Limit(k) * 0.01);
    plot_->MoveCursor(k, Quantile(k));
}

void CProbabilityDlg::Recalculate() {
    // The fit takes the limits as the fields show them: a field that holds no number is refused
    // with the focus on it, and nothing is fitted.
    FieldReader reader(this);
    if (!ReadLimits(reader)) return;
    ReadChoices();
    // A negative index means no method is chosen, so nothing is fitted.
    if (method_ < 0) return;
    // Refits fit_ with the chosen method index, the progress window and work_.
    manualFit_ = RecalculateProbability(fit_, method_, progress_.get(), &work_);
    // A failed fit hides the lines. For a failed automatic or valley fit, each limit is then set
    // to 100 times NormalCdf of its quantile; for example, a quantile of 0 gives 50 %.
    linesValid_ = fit_.FitSucceeded;
    // An automatic or valley fit that failed leaves the cursors at its provisional limits: the
    // fields say where they stand.
    if (!fit_.FitSucceeded && method_ != 1)
        for (int k = 0; k < 4; ++k) Limit(k) = 100.0 * NormalCdf(Quantile(k));
    methodText_->setText(QString::fromUtf8(ProbabilityMethodText(method_)));
    ShowResults();
    for (int k = 0; k < 4; ++k) ShowLimit(k, Limit(k));
    // The plot is given the new fit state, and its cursors are placed again from it.
    plot_->SetSource({&fit_, metric_, plotMaximum_, plotMinimum_, linesValid_});
    plot_->PlaceCursors();
}

void CProbabilityDlg::Configure() {
    CValleyFitDlg dialog(this);
    dialog.m_minimumValleys = fit_.MinValleyCount;
    // The threshold is shown in display units and converted back on OK; Cancel leaves every valley
    // setting as it was.
    dialog.m_threshold = units::HeightToDisplay(fit_.ValleyCountHeight, metric_);
    dialog.m_strUnit = units::HeightUnit(metric_);
    dialog.m_lowerPercent = fit_.LowerValleyCountPercent;
    dialog.m_upperPercent = fit_.UpperValleyCountPercent;
    if (!RunModal(dialog)) return;
    double threshold = units::HeightFromDisplay(dialog.m_threshold, metric_);
    // Example: an entered positive threshold becomes negative only if the user answers Yes; zero
    // and negative thresholds are stored without asking.
    if (threshold > 0.0 && AskYesNo(this, "Convert threshold to negative (below meanline)?")) threshold = -threshold;
    fit_.ValleyCountHeight = threshold;
    fit_.MinValleyCount = dialog.m_minimumValleys;
    double upper = dialog.m_upperPercent, lower = dialog.m_lowerPercent;
    // Both percents go through NormaliseValleyPercents before they are stored. None of these
    // settings refits, so the lines change only at the next Re-Calculate.
    NormaliseValleyPercents(upper, lower);
    fit_.UpperValleyCountPercent = upper;
    fit_.LowerValleyCountPercent = lower;
}

bool QtCommandDialogs::Probability(ProbabilityDialogData& d) {
    CProbabilityDlg dialog(parent_);
    dialog.TakeData(d);
    // GiveData runs only on OK, so Cancel leaves d's fit and choices unchanged, although TakeData
    // has already moved its arrays into the dialog.
    if (!RunModal(dialog)) return false;
    dialog.GiveData(d);
    return true;
}

} // namespace rg
