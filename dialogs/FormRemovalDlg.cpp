/*
 * Builds the form removal dialog from a copy of its data: eight geometry choices with the fields
 * each needs, two residual directions, and three data-reduction choices. Each geometry or
 * reduction click re-runs the enabling rules. The two Configure buttons open the asphere and
 * free-form dialogs on values copied out of data_ and write their results back into data_ on OK.
 * Those results reach the caller only if this dialog is then accepted as well, through Data().
 */
#include "dialogs/FormRemovalDlg.h"

#include "dialogs/FreeFormDlg.h"
#include "dialogs/DialogParts.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/rules/FormRemovalRules.h"
#include "dialogs/rules/FreeFormRules.h"
#include "resources/DialogIds.h"
#include "resources/FormDialogIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace rg {
namespace {

namespace id = ids::form;

// Sets the id and returns the same widget, so creation, naming and placement fit in one
// expression.
template <class W>
W* WithId(W* widget, int controlId) {
    SetControlId(widget, controlId);
    return widget;
}

// The wait cursor for as long as the copy takes.
class WaitCursor {
public:
    // The cursor is set on construction and restored on destruction. Copying is deleted, so each
    // override is restored exactly once.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

FormRemovalDlg::FormRemovalDlg(QWidget* parent, const FormRemovalDialogData& data, ConfigureServices services)
    : QDialog(parent), data_(data), services_(std::move(services)) {
    setWindowTitle(QStringLiteral("Form Removal"));
    SetControlId(this, ids::kFormRemovalDialog);

    auto* geometryBox = new QGroupBox(QStringLiteral("&Geometries"), this);
    auto* g = new QGridLayout(geometryBox);
    // Each call makes one geometry button and adds it to geometry_, so the call order below gives
    // indices 0 to 7.
    const auto radio = [&](int index, const char* text) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(text), geometryBox), id::kGeometryButtons[index]);
        geometry_.Add(b);
        return b;
    };
    // The first three choices span all four columns. Choices 3 to 7 share their row with their own
    // field, unit or button in columns 1 to 3.
    g->addWidget(radio(0, "&None (only removes the mean height)"), 0, 0, 1, 4);
    g->addWidget(radio(1, "Least Squares &Line"), 1, 0, 1, 4);
    g->addWidget(radio(2, "Least Squares &Arc"), 2, 0, 1, 4);
    g->addWidget(radio(3, "Fixed &Radius"), 3, 0);
    radius_ = MakeField(id::kRadius, FieldKind::Number, geometryBox);
    g->addWidget(radius_, 3, 1);
    // The unit texts come ready-made from the data instead of being chosen here by the metric
    // flag.
    radiusUnit_ = WithId(new QLabel(ToQt(data_.radiusUnit), geometryBox), id::kRadiusUnit);
    g->addWidget(radiusUnit_, 3, 2);
    convex_ = WithId(new QCheckBox(QStringLiteral("Conve&x"), geometryBox), id::kConvex);
    g->addWidget(convex_, 3, 3);
    g->addWidget(radio(4, "&Polynomial"), 4, 0);
    order_ = MakeField(id::kOrder, FieldKind::Integer, geometryBox);
    g->addWidget(order_, 4, 1);
    orderLabel_ = WithId(new QLabel(QStringLiteral("(order)"), geometryBox), id::kOrderLabel);
    g->addWidget(orderLabel_, 4, 2);
    g->addWidget(radio(5, "Spline &Filter"), 5, 0);
    cutoff_ = MakeField(id::kCutoff, FieldKind::Number, geometryBox);
    g->addWidget(cutoff_, 5, 1);
    cutoffUnit_ = WithId(new QLabel(ToQt(data_.cutoffUnit), geometryBox), id::kCutoffUnit);
    g->addWidget(cutoffUnit_, 5, 2);
    g->addWidget(radio(6, "Asph&ere"), 6, 0);
    configureAsphere_ = WithId(new QPushButton(QStringLiteral("C&onfigure"), geometryBox), id::kConfigureAsphere);
    g->addWidget(configureAsphere_, 6, 1);
    g->addWidget(radio(7, "Free F&orm"), 7, 0);
    configureFreeForm_ = WithId(new QPushButton(QStringLiteral("C&onfigure"), geometryBox), id::kConfigureFreeForm);
    g->addWidget(configureFreeForm_, 7, 1);

    auto* residualBox = new QGroupBox(QStringLiteral("Residuals"), this);
    auto* r = new QVBoxLayout(residualBox);
    const char* residualTexts[] = {"&Perpendicular to reference geometry", "&Vertical (along 'z' axis)"};
    for (int i = 0; i < 2; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(residualTexts[i]), residualBox), id::kResidualButtons[i]);
        residuals_.Add(b);
        r->addWidget(b);
    }

    auto* reductionBox = new QGroupBox(QStringLiteral("Da&ta Set Reduction"), this);
    auto* d = new QGridLayout(reductionBox);
    const char* reductionTexts[] = {"Use all a&vailable data points", "Use approx&imately", "Use a &spacing of"};
    for (int i = 0; i < 3; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(reductionTexts[i]), reductionBox), id::kReductionButtons[i]);
        reduction_.Add(b);
        // Only the first reduction choice spans three columns; the other two leave columns 1 and 2
        // for the points and spacing fields.
        d->addWidget(b, i, 0, 1, i == 0 ? 3 : 1);
    }
    points_ = MakeField(id::kPoints, FieldKind::Integer, reductionBox);
    d->addWidget(points_, 1, 1);
    pointsLabel_ = WithId(new QLabel(QStringLiteral("points"), reductionBox), id::kPointsLabel);
    d->addWidget(pointsLabel_, 1, 2);
    spacing_ = MakeField(id::kSpacing, FieldKind::Number, reductionBox);
    d->addWidget(spacing_, 2, 1);
    spacingUnit_ = WithId(new QLabel(ToQt(data_.spacingUnit), reductionBox), id::kSpacingUnit);
    d->addWidget(spacingUnit_, 2, 2);

    auto* layout = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    // The geometry box spans both rows of the left column, with residuals above reduction on the
    // right.
    groups->addWidget(geometryBox, 0, 0, 2, 1);
    groups->addWidget(residualBox, 0, 1);
    groups->addWidget(reductionBox, 1, 1);
    layout->addLayout(groups);
    AddOkCancel(*this, *layout);

    geometry_.SetIndex(data_.formRemovalType);
    residuals_.SetIndex(data_.residualType);
    reduction_.SetIndex(data_.dataReductionMethod);
    // Integer fields are formatted directly, while the real-valued fields go through
    // ShowKeptNumber.
    order_->setText(FormatFieldInteger(data_.polynomialOrder));
    points_->setText(FormatFieldInteger(data_.numberOfPoints));
    ShowKeptNumber(cutoff_, data_.formFilterCutoff);
    ShowKeptNumber(radius_, data_.fixedRadius);
    ShowKeptNumber(spacing_, data_.reductionSpacing);
    convex_->setChecked(data_.convex);

    // A user click passes clicked = true; the constructor's own call passes false.
    geometry_.OnClicked([this](int geometry) { ApplyGeometry(geometry, true); });
    reduction_.OnClicked([this](int) { ApplyReduction(); });
    connect(configureAsphere_, &QPushButton::clicked, this, [this] { ConfigureAsphere(); });
    connect(configureFreeForm_, &QPushButton::clicked, this, [this] { ConfigureFreeForm(); });
    ApplyGeometry(data_.formRemovalType, false);
    ApplyReduction();
}

void FormRemovalDlg::ApplyGeometry(int geometry, bool clicked) {
    // One rule decides every field's state. The convex box and the radius unit follow the radius
    // field.
    const GeometryEnabling e = GeometryEnablingFor(geometry, clicked);
    orderLabel_->setEnabled(e.order);
    order_->setEnabled(e.order);
    cutoff_->setEnabled(e.cutoff);
    cutoffUnit_->setEnabled(e.cutoff);
    radius_->setEnabled(e.radius);
    convex_->setEnabled(e.radius);
    radiusUnit_->setEnabled(e.radius);
    configureAsphere_->setEnabled(e.asphere);
    configureFreeForm_->setEnabled(e.freeForm);
    QRadioButton* perpendicular = residuals_.Button(0);
    QRadioButton* vertical = residuals_.Button(1);
    // VerticalForced also selects vertical. PerpendicularOff only disables perpendicular and does
    // not change the selection.
    switch (e.residuals) {
    case ResidualRadios::VerticalForced:
        residuals_.SetIndex(1);
        perpendicular->setEnabled(false);
        vertical->setEnabled(true);
        break;
    case ResidualRadios::PerpendicularOff:
        perpendicular->setEnabled(false);
        vertical->setEnabled(true);
        break;
    case ResidualRadios::Both:
        perpendicular->setEnabled(true);
        vertical->setEnabled(true);
        break;
    }
}

void FormRemovalDlg::ApplyReduction() {
    // The points field and its label, and the spacing field and its unit, are switched in pairs.
    const ReductionEnabling e = ReductionEnablingFor(reduction_.Index());
    points_->setEnabled(e.points);
    pointsLabel_->setEnabled(e.points);
    spacing_->setEnabled(e.spacing);
    spacingUnit_->setEnabled(e.spacing);
}

void FormRemovalDlg::ConfigureAsphere() {
    // The metric flag goes into the asphere dialog but is not copied back.
    AsphereDialogValues v;
    v.metric = data_.metric;
    v.asphere = data_.asphere;
    v.previewMaxXMM = data_.aspherePreviewMaxXMM;
    v.previewMinXMM = data_.aspherePreviewMinXMM;
    v.previewMaxYUM = data_.aspherePreviewMaxYUM;
    v.previewMinYUM = data_.aspherePreviewMinYUM;
    v.sagTableLengthMM = data_.sagTableLengthMM;
    v.sagTableSpacingMM = data_.sagTableSpacingMM;
    v.sagTableType = data_.sagTableType;
    v.sagTableFileName = data_.sagTableFileName;
    AsphereConfigDlg dialog(this, v, services_);
    // Cancel in the asphere dialog leaves data_ untouched.
    if (!RunModal(dialog)) return;
    v = dialog.Values();
    data_.asphere = v.asphere;
    data_.aspherePreviewMaxXMM = v.previewMaxXMM;
    data_.aspherePreviewMinXMM = v.previewMinXMM;
    data_.aspherePreviewMaxYUM = v.previewMaxYUM;
    data_.aspherePreviewMinYUM = v.previewMinYUM;
    data_.sagTableLengthMM = v.sagTableLengthMM;
    data_.sagTableSpacingMM = v.sagTableSpacingMM;
    data_.sagTableType = v.sagTableType;
    data_.sagTableFileName = v.sagTableFileName;
}

void FormRemovalDlg::ConfigureFreeForm() {
    FreeFormDialogValues v;
    v.metric = data_.metric;
    v.leastSquares = data_.freeFormIsLeastSquares;
    v.filterType = data_.freeFormFilterType;
    v.filterCutoffMM = data_.freeFormFilterCutoffMM;
    v.fixedStart = data_.freeFormFixedStart;
    v.firstDataPointXMM = data_.freeFormFirstDataPointXMM;
    v.allowTilt = data_.freeFormAllowTilt;
    // n is the smallest of the stored point count (a negative count counts as 0), both array
    // sizes, and the table's row count. Example: a count of 12, 15 X values and 10 Z values give
    // 10 pairs, if the table has at least 10 rows.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(data_.freeFormPoints, 0)),
                                    data_.freeFormNominalXMM.size(), data_.freeFormNominalZUM.size(),
                                    static_cast<std::size_t>(kNominalTableRows)});
    v.xMM.assign(data_.freeFormNominalXMM.begin(), data_.freeFormNominalXMM.begin() + static_cast<std::ptrdiff_t>(n));
    v.zUM.assign(data_.freeFormNominalZUM.begin(), data_.freeFormNominalZUM.begin() + static_cast<std::ptrdiff_t>(n));
    v.previewMaxXMM = data_.freeFormPreviewMaxXMM;
    v.previewMinXMM = data_.freeFormPreviewMinXMM;
    v.previewMaxYUM = data_.freeFormPreviewMaxYUM;
    v.previewMinYUM = data_.freeFormPreviewMinYUM;
    // The free-form dialog gets only the axis-limit prompt from the services.
    FreeFormDlg dialog(this, v, services_.axisLimits);
    if (!RunModal(dialog)) return;
    // The wait cursor shows from here until the function returns, covering the copy back.
    const WaitCursor wait;
    v = dialog.Values();
    data_.freeFormIsLeastSquares = v.leastSquares;
    data_.freeFormFilterType = v.filterType;
    data_.freeFormFilterCutoffMM = v.filterCutoffMM;
    data_.freeFormFixedStart = v.fixedStart;
    data_.freeFormFirstDataPointXMM = v.firstDataPointXMM;
    data_.freeFormAllowTilt = v.allowTilt;
    // The point count is taken from the returned X array, so the count and the arrays stay in
    // step.
    data_.freeFormPoints = static_cast<int>(v.xMM.size());
    data_.freeFormNominalXMM = v.xMM;
    data_.freeFormNominalZUM = v.zUM;
    data_.freeFormPreviewMaxXMM = v.previewMaxXMM;
    data_.freeFormPreviewMinXMM = v.previewMinXMM;
    data_.freeFormPreviewMaxYUM = v.previewMaxYUM;
    data_.freeFormPreviewMinYUM = v.previewMinYUM;
}

void FormRemovalDlg::accept() {
    FieldReader reader(this);
    // Reads go into a copy, so a failed field leaves data_ and the dialog open.
    FormRemovalDialogData d = data_;
    // Only the polynomial order is range-checked here; the point count is read as a plain integer.
    reader.IntegerInRange(order_, d.polynomialOrder, kMinPolynomialOrder, kMaxDialogPolynomialOrder);
    ReadKeptNumber(reader, cutoff_, d.formFilterCutoff);
    ReadKeptNumber(reader, radius_, d.fixedRadius);
    reader.Integer(points_, d.numberOfPoints);
    ReadKeptNumber(reader, spacing_, d.reductionSpacing);
    // All fields must read before any choice is saved.
    if (!reader.Ok()) return;
    d.formRemovalType = geometry_.Index();
    d.residualType = residuals_.Index();
    d.dataReductionMethod = reduction_.Index();
    d.convex = convex_->isChecked();
    data_ = d;
    QDialog::accept();
}

bool QtCommandDialogs::FormRemoval(FormRemovalDialogData& data) {
    // The services are built from the asphere's and free-form's needs: the axis-limit prompt, the
    // file dialogs and the exported-file opener.
    FormRemovalDlg dialog(Parent(), data, {axisLimitsPrompt, Files(), openExportedFile});
    if (!RunModal(dialog)) return false;
    data = dialog.Data();
    return true;
}

} // namespace rg
