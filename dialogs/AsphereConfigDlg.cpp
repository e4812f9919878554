/*
 * A dialog that edits an asphere design. Its parts are the curvature or radius, the conic constant
 * as E, k or e, the X positioning of the measured profile, and a grid of aspheric coefficients,
 * with a plotted sag preview and a sag table export. The constructor turns the stored record into
 * settings_, a working copy in display units, and every control writes straight into it as the
 * user types, clicks or edits a cell. The preview is redrawn after each such change. Companion
 * fields are rewritten from settings_, never from the typed text, so c and r, and E, k and e,
 * always show one stored value. accept() checks that every field and cell holds a number, then
 * turns settings_ back into the record and keeps the preview's limits in values_.
 */
#include "dialogs/AsphereConfigDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/ReceivingProfileWnd.h"
#include "dialogs/SagTableExportDlg.h"
#include "output/SagTable.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"
#include "platform/qt/QtHost.h"
#include "resources/DialogIds.h"
#include "resources/FormDialogIds.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <optional>

namespace rg {
namespace {

namespace id = ids::asphere;

// This is 1/25.4, so 25.4 mm shows as 1.0 in. accept() turns a typed inch position back with *
// 25.4.
constexpr double kInchPerMm = 0.03937007874015748;
// Used as the grid's palette base and as each value cell's background, so newly made cells match
// the empty area of the table.
const QColor kCellColour(255, 255, 224);
// RefreshPreview steps by a thousandth of the x range, so with xmin 0 and xmax 10 the samples run
// 0, 0.01, … 9.99.
constexpr int kPreviewPoints = 1000;

// Returns the widget it was given, so that creating a widget, giving it an id and placing it fit
// in one expression.
template <class W>
W* WithId(W* widget, int controlId) {
    SetControlId(widget, controlId);
    return widget;
}

// A typed field or cell: nothing while its text is no number (OK then refuses it).
std::optional<double> FieldValue(const QString& text) {
    double v = 0.0;
    // Anything ParseFieldNumber rejects, including an empty text, gives nullopt, and the callers
    // then leave the stored value alone.
    if (!ParseFieldNumber(text, v)) return std::nullopt;
    return v;
}

// Lengths are kept in mm; in inch mode they are shown in inches, so 10 mm shows as 0.3937… in.
double LengthToDisplay(double mm, bool metric) { return metric ? mm : mm * kInchPerMm; }

// Only tables are opened for viewing: a name from a settings file must not start a program.
bool IsViewableTable(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    // The extension is compared without case, so "Table.CSV" may be opened but "run.exe" never is.
    return EqualsNoCase(ext, ".csv") || EqualsNoCase(ext, ".txt");
}

void OpenWithDesktop(const std::string& path) {
    std::error_code ec;
    // The path is made absolute against the current folder before it becomes a URL. When that
    // fails, the path is used as it was given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(ec ? path : absolute.string())));
}

} // namespace

AsphereConfigDlg::AsphereConfigDlg(QWidget* parent, const AsphereDialogValues& values, ConfigureServices services)
    : QDialog(parent), values_(values), settings_(AsphereSettingsFromRecord(values.asphere, values.metric)),
      services_(std::move(services)) {
    setWindowTitle(QStringLiteral("Asphere Configuration"));
    SetControlId(this, ids::kAsphereConfigDialog);
    const bool metric = values_.metric;
    const QString lengthUnit = metric ? QStringLiteral("mm") : QStringLiteral("in");

    // Preview.
    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    auto* p = new QVBoxLayout(previewBox);
    preview_ = WithId(new CReceivingProfileWnd(previewBox), id::kPreview);
    // As large as it reads well where the screen has the room; on a small screen the preview gives
    // way, so that the coefficients, OK and Cancel stay on it.
    preview_->SetPreferredSize(QSize(380, 240));
    preview_->setMinimumSize(220, 200);
    p->addWidget(preview_, 1);
    auto* limits = new QHBoxLayout;
    auto* xLimits = WithId(new QPushButton(QStringLiteral("&X Limits"), previewBox), id::kXLimits);
    auto* yLimits = WithId(new QPushButton(QStringLiteral("&Y Limits"), previewBox), id::kYLimits);
    limits->addWidget(xLimits);
    limits->addWidget(yLimits);
    p->addLayout(limits);

    // Conic section constants.
    auto* conicBox = new QGroupBox(QStringLiteral("Conic Section Constants"), this);
    auto* cs = new QVBoxLayout(conicBox);
    auto* typeBox = new QGroupBox(QStringLiteral("Type"), conicBox);
    auto* t = new QHBoxLayout(typeBox);
    const char* typeTexts[] = {"Co&nvex", "Conc&ave"};
    // Button 0 is convex and 1 concave, the index that the constructor sets from settings_.convex
    // and that the type handler turns back into it.
    for (int i = 0; i < 2; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(typeTexts[i]), typeBox), id::kTypeButtons[i]);
        type_.Add(b);
        t->addWidget(b);
    }
    cs->addWidget(typeBox);

    auto* radiusBox = new QGroupBox(QStringLiteral("Radius:      c = 1/r  "), conicBox);
    auto* rgrid = new QGridLayout(radiusBox);
    const char* radiusTexts[] = {"&c (curvature)", "&r (radius)", "&Optimize Radius"};
    // Choices 0 and 1 each have a field; choice 2, Optimize Radius, has none, which is why
    // RadiusField returns null for it.
    for (int i = 0; i < 3; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(radiusTexts[i]), radiusBox), id::kRadiusButtons[i]);
        radius_.Add(b);
        rgrid->addWidget(b, i, 0);
    }
    c_ = MakeField(id::kCurvature, FieldKind::Number, radiusBox);
    r_ = MakeField(id::kRadius, FieldKind::Number, radiusBox);
    rgrid->addWidget(c_, 0, 1);
    rgrid->addWidget(WithId(new QLabel(metric ? QStringLiteral("1/mm") : QStringLiteral("1/in"), radiusBox), id::kCurvatureUnit), 0, 2);
    rgrid->addWidget(r_, 1, 1);
    rgrid->addWidget(WithId(new QLabel(lengthUnit, radiusBox), id::kRadiusUnit), 1, 2);
    cs->addWidget(radiusBox);

    auto* eBox = new QGroupBox(QStringLiteral("Conic / Eccentricity:      E  =  (1 + k)  =  (1 - e^2)  "), conicBox);
    auto* eg = new QGridLayout(eBox);
    const char* conicTexts[] = {"&E (conic constant)", "&k (conic coefficient)", "e (eccen&tricity)"};
    const int conicFields[] = {id::kConicConstant, id::kConicCoefficient, id::kEccentricity};
    QLineEdit** fields[] = {&E_, &k_, &e_};
    // Button i and field i are added in the same E, k, e order that ConicField, ConicValueOf and
    // ConicFromChoice use for choice i.
    for (int i = 0; i < 3; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(conicTexts[i]), eBox), id::kConicButtons[i]);
        conic_.Add(b);
        eg->addWidget(b, i, 0);
        *fields[i] = MakeField(conicFields[i], FieldKind::Number, eBox);
        eg->addWidget(*fields[i], i, 1);
    }
    cs->addWidget(eBox);

    // X positioning.
    auto* xBox = new QGroupBox(QStringLiteral("X Positioning of Measured Profile"), this);
    auto* x = new QVBoxLayout(xBox);
    optimiseX_ = WithId(new QCheckBox(QStringLiteral("Optimize the X-axis position"), xBox), id::kOptimiseX);
    x->addWidget(optimiseX_);
    xReferenceGroup_ = WithId(new QGroupBox(QStringLiteral("X Axis Reference Point"), xBox), id::kXReferenceGroup);
    auto* xr = new QGridLayout(xReferenceGroup_);
    // The row order here is the number stored in settings_.xReference, both when it is shown and
    // when it is changed.
    xReference_ = WithId(new QListWidget(xReferenceGroup_), id::kXReferenceList);
    for (const char* item : {"First Profile Point", "Last Profile Point", "Highest Waviness Point", "Lowest Waviness Point"})
        xReference_->addItem(QString::fromUtf8(item));
    xReference_->setMaximumHeight(80);
    xr->addWidget(xReference_, 0, 0, 1, 3);
    xPositionLabel_ = WithId(new QLabel(QStringLiteral("X Position"), xReferenceGroup_), id::kXPositionLabel);
    xPosition_ = MakeField(id::kXPosition, FieldKind::Number, xReferenceGroup_);
    xPositionUnit_ = WithId(new QLabel(lengthUnit, xReferenceGroup_), id::kXPositionUnit);
    xr->addWidget(xPositionLabel_, 1, 0);
    xr->addWidget(xPosition_, 1, 1);
    xr->addWidget(xPositionUnit_, 1, 2);
    x->addWidget(xReferenceGroup_);

    // Coefficients.
    auto* coefficientBox = WithId(new QGroupBox(metric ? QStringLiteral("Aspheric Coefficients (1/mm^(n-1))")
                                                       : QStringLiteral("Aspheric Coefficients (1/in^(n-1))"),
                                                this),
                                  id::kCoefficientGroup);
    auto* cg = new QVBoxLayout(coefficientBox);
    grid_ = WithId(new QTableWidget(coefficientBox), id::kCoefficientGrid);
    SetFieldKind(grid_, FieldKind::Number);
    grid_->setColumnCount(2);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 105);
    grid_->setWordWrap(false);
    grid_->horizontalHeader()->setStretchLastSection(true);  // a wider dialog shows whole exponents
    grid_->setMinimumWidth(200);
    QPalette cells = grid_->palette();
    cells.setColor(QPalette::Base, kCellColour);
    grid_->setPalette(cells);
    cg->addWidget(grid_, 1);
    auto* gridButtons = new QHBoxLayout;
    evenTerms_ = WithId(new QCheckBox(QStringLiteral("E&ven Terms Only"), coefficientBox), id::kEvenTerms);
    auto* flip = WithId(new QPushButton(QStringLiteral("+ / -"), coefficientBox), id::kFlipSigns);
    gridButtons->addWidget(evenTerms_);
    gridButtons->addWidget(flip);
    cg->addLayout(gridButtons);

    auto* layout = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    groups->addWidget(previewBox, 0, 0);
    groups->addWidget(conicBox, 0, 1);
    groups->addWidget(xBox, 1, 0);
    groups->addWidget(coefficientBox, 0, 2, 2, 1);
    layout->addLayout(groups);
    auto* bottom = new QHBoxLayout;
    auto* exportButton = WithId(new QPushButton(QStringLiteral("Export &Sag Table"), this), id::kExportSagTable);
    exportButton->setAutoDefault(false);
    bottom->addWidget(exportButton);
    AddOkCancel(*this, *bottom);
    layout->addLayout(bottom);

    // Controls from the settings; the curvature and conic terms are design values, shown whole.
    const double c = CurvatureToDisplay(settings_.curvatureMM, metric);
    ShowKeptNumber(c_, c, kDesignFieldDigits);
    ShowKeptNumber(r_, RadiusForCurvature(c), kDesignFieldDigits);
    const ConicValues conic = ConicFromConstant(settings_.conicConstant);
    ShowKeptNumber(E_, conic.E, kDesignFieldDigits);
    ShowKeptNumber(k_, conic.k, kDesignFieldDigits);
    ShowKeptNumber(e_, conic.e, kDesignFieldDigits);
    // The position is shown without design digits. accept() converts the field back to mm only
    // when HoldsKeptNumber(xPosition_) is false, so otherwise the value put here stays as it is.
    ShowKeptNumber(xPosition_, LengthToDisplay(settings_.xStartMM, metric));
    type_.SetIndex(settings_.convex ? 0 : 1);
    radius_.SetIndex(settings_.radiusChoice);
    conic_.SetIndex(settings_.conicChoice);
    optimiseX_->setChecked(settings_.optimiseX);
    evenTerms_->setChecked(settings_.evenTerms);
    xReference_->setCurrentRow(settings_.xReference);
    // Called after evenTerms_ is set, because the grid's rows and names depend on
    // settings_.evenTerms.
    FillGrid();

    // The limits must be in place before RefreshPreview samples the graph's x range in the last
    // step.
    preview_->ShowLimits(metric, values_.previewMaxXMM, values_.previewMinXMM, values_.previewMaxYUM, values_.previewMinYUM);

    // Typing changes the value behind the field and its companions (never the program's writes).
    connect(c_, &QLineEdit::textEdited, this, [this](const QString& text) { OnRadiusTyped(0, text); });
    connect(r_, &QLineEdit::textEdited, this, [this](const QString& text) { OnRadiusTyped(1, text); });
    for (int i = 0; i < 3; ++i)
        connect(ConicField(i), &QLineEdit::textEdited, this, [this, i](const QString& text) { OnConicTyped(i, text); });
    radius_.OnClicked([this](int choice) { OnRadiusChoice(choice); });
    conic_.OnClicked([this](int choice) { OnConicChoice(choice); });
    type_.OnClicked([this](int index) {
        settings_.convex = index == 0;
        RefreshPreview();
    });
    // itemChanged also fires when the program sets items, which is why FillGrid blocks the grid's
    // signals while it rewrites the cells.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnCellChanged(item); });
    connect(evenTerms_, &QCheckBox::clicked, this, [this](bool on) {
        settings_.evenTerms = on;
        FillGrid();
        RefreshPreview();
    });
    connect(flip, &QPushButton::clicked, this, [this] { FlipSigns(); });
    connect(optimiseX_, &QCheckBox::clicked, this, [this](bool on) {
        settings_.optimiseX = on;
        ApplyXEnabling();
    });
    connect(xReference_, &QListWidget::currentRowChanged, this, [this](int row) { settings_.xReference = row; });
    connect(xLimits, &QPushButton::clicked, this, [this] { AskLimits(PreviewAxis::X); });
    connect(yLimits, &QPushButton::clicked, this, [this] { AskLimits(PreviewAxis::Y); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ExportSagTable(); });

    // The enabling follows the loaded choices, and the preview is drawn only once every control
    // shows the settings.
    ApplyXEnabling();
    ApplyFieldEnabling();
    RefreshPreview();
}

// Returns null for Optimize Radius (2) and for the -1 that OnRadiusChoice sets for a moment, and
// callers skip the null.
QLineEdit* AsphereConfigDlg::RadiusField(int choice) const { return choice == 0 ? c_ : (choice == 1 ? r_ : nullptr); }

// Returns null outside 0–2; callers loop only over 0–2 or test the result.
QLineEdit* AsphereConfigDlg::ConicField(int choice) const {
    switch (choice) {
    case 0: return E_;
    case 1: return k_;
    case 2: return e_;
    default: return nullptr;
    }
}

// Both fields are derived from settings_.curvatureMM in display units. Only the field the user did
// not type in is rewritten, so the typed text and its cursor are left alone.
void AsphereConfigDlg::ShowRadiusCompanion(int typedChoice) {
    const double c = CurvatureToDisplay(settings_.curvatureMM, values_.metric);
    if (typedChoice == 0) r_->setText(ToQt(CompanionFieldText(RadiusForCurvature(c))));
    else c_->setText(ToQt(CompanionFieldText(c)));
}

void AsphereConfigDlg::ShowConicCompanions(int typedChoice) {
    // E is the stored form of the conic, and k and e are recomputed from it, so a typed k of 0.5
    // also rewrites E and e but not the k field.
    const ConicValues conic = ConicFromConstant(settings_.conicConstant);
    for (int i = 0; i < 3; ++i)
        if (i != typedChoice) ConicField(i)->setText(ToQt(CompanionFieldText(ConicValueOf(conic, i))));
}

void AsphereConfigDlg::OnRadiusTyped(int choice, const QString& text) {
    // A field emptied or typed half way changes nothing until it holds a number again.
    const std::optional<double> typed = FieldValue(text);
    if (!typed) return;
    const double v = *typed;
    // A typed radius is turned into a curvature first, so the curvature is the only radius value
    // kept, stored back in mm units.
    const double c = choice == 0 ? v : CurvatureForRadius(v);
    settings_.curvatureMM = CurvatureFromDisplay(c, values_.metric);
    ShowRadiusCompanion(choice);
    RefreshPreview();
}

void AsphereConfigDlg::OnConicTyped(int choice, const QString& text) {
    const std::optional<double> typed = FieldValue(text);
    if (!typed) return;
    // Whichever of E, k or e was typed, only the E it implies is kept.
    settings_.conicConstant = ConicFromChoice(choice, *typed).E;
    ShowConicCompanions(choice);
    RefreshPreview();
}

// Runs before a choice moves to another field. An emptied chosen field becomes "0" with a stored
// value of 0, and the companions are then rewritten from settings_, so every field agrees with the
// stored values once the old field is disabled.
void AsphereConfigDlg::BringFieldsUpToDate() {
    const int radius = settings_.radiusChoice;
    if (QLineEdit* field = RadiusField(radius)) {
        if (field->text().isEmpty()) {
            field->setText(ToQt(CompanionFieldText(0.0)));
            settings_.curvatureMM = 0.0;
        }
        ShowRadiusCompanion(radius);
    }
    const int conic = settings_.conicChoice;
    if (QLineEdit* field = ConicField(conic)) {
        if (field->text().isEmpty()) {
            field->setText(ToQt(CompanionFieldText(0.0)));
            settings_.conicConstant = ConicFromChoice(conic, 0.0).E;
        }
        ShowConicCompanions(conic);
    }
}

bool AsphereConfigDlg::ChosenFieldsReadable() {
    // A new choice takes the numbers of the chosen fields (an empty one counts as 0): a text that
    // is no number is refused there, and the choice stays as it was.
    FieldReader reader(this);
    double number = 0.0;
    for (QLineEdit* field : {RadiusField(settings_.radiusChoice), ConicField(settings_.conicChoice)})
        if (field && !field->text().isEmpty()) reader.Number(field, number);
    if (reader.Ok()) return true;
    // The click has already checked the new button, so the buttons are set back to the choices
    // that settings_ still holds.
    radius_.SetIndex(settings_.radiusChoice);
    conic_.SetIndex(settings_.conicChoice);
    return false;
}

void AsphereConfigDlg::OnRadiusChoice(int choice) {
    if (!ChosenFieldsReadable()) return;
    // Optimize Radius has no field of its own to bring up to date. Only the conic fields are
    // updated, and then any empty c or r is set to 0, because both fields are about to be
    // disabled.
    if (choice == 2) {
        const int radius = settings_.radiusChoice;
        settings_.radiusChoice = -1;  // only the conic fields are brought up to date
        BringFieldsUpToDate();
        settings_.radiusChoice = radius;
        for (int field : {0, 1}) {
            if (!RadiusField(field)->text().isEmpty()) continue;
            RadiusField(field)->setText(ToQt(CompanionFieldText(0.0)));
            settings_.curvatureMM = 0.0;
            ShowRadiusCompanion(field);
        }
    } else {
        BringFieldsUpToDate();
    }
    // The new choice is recorded only after the fields are brought up to date, because
    // BringFieldsUpToDate works on the old choice.
    settings_.radiusChoice = choice;
    ApplyFieldEnabling();
    RefreshPreview();
}

void AsphereConfigDlg::OnConicChoice(int choice) {
    if (!ChosenFieldsReadable()) return;
    BringFieldsUpToDate();
    settings_.conicChoice = choice;
    ApplyFieldEnabling();
    RefreshPreview();
}

void AsphereConfigDlg::ApplyFieldEnabling() {
    // Only the field of the current choice can be typed in; with Optimize Radius neither c nor r
    // can.
    c_->setEnabled(settings_.radiusChoice == 0);
    r_->setEnabled(settings_.radiusChoice == 1);
    for (int i = 0; i < 3; ++i) ConicField(i)->setEnabled(settings_.conicChoice == i);
}

void AsphereConfigDlg::ApplyXEnabling() {
    // Optimizing the X position leaves no reference point or typed position to set, so those
    // controls are disabled while it is checked.
    const bool on = !settings_.optimiseX;
    for (QWidget* w : {static_cast<QWidget*>(xReferenceGroup_), static_cast<QWidget*>(xReference_),
                       static_cast<QWidget*>(xPositionLabel_), static_cast<QWidget*>(xPosition_),
                       static_cast<QWidget*>(xPositionUnit_)})
        w->setEnabled(on);
}

void AsphereConfigDlg::FillGrid() {
    // Keeps itemChanged from reaching OnCellChanged while every cell is replaced.
    const QSignalBlocker quiet(grid_);
    const std::vector<double> shown = ShownCoefficients(settings_);
    const int rows = static_cast<int>(shown.size());
    grid_->setRowCount(rows);
    const QColor nameColour = palette().color(QPalette::Button);
    for (int row = 0; row < rows; ++row) {
        auto* name = new QTableWidgetItem(ToQt(CoefficientName(row, settings_.evenTerms)));
        // Only ItemIsEnabled is set, so the name column cannot be selected or edited and only
        // column 1 takes typed values.
        name->setFlags(Qt::ItemIsEnabled);
        name->setBackground(nameColour);
        grid_->setItem(row, 0, name);
        auto* value = new QTableWidgetItem(ToQt(CoefficientText(shown[static_cast<std::size_t>(row)])));
        value->setBackground(kCellColour);
        grid_->setItem(row, 1, value);
    }
}

void AsphereConfigDlg::OnCellChanged(QTableWidgetItem* item) {
    if (!item || item->column() != 1) return;
    // The row becomes the coefficient's power, which depends on the even-terms mode. Power n is
    // stored at coefficients[n - 1], so rows whose power falls outside 1..capacity are ignored.
    const int n = CoefficientPower(item->row(), settings_.evenTerms);
    const std::optional<double> typed = FieldValue(item->text());
    // A cell left without a number keeps the stored coefficient; ReadCells refuses it at OK, at
    // export or at a sign flip.
    if (n < 1 || n > kAsphereCoefficientCapacity || !typed) return;
    settings_.coefficients[static_cast<std::size_t>(n - 1)] = CoefficientFromDisplay(*typed, n, values_.metric);
    RefreshPreview();
}

void AsphereConfigDlg::FlipSigns() {
    // The signs of the coefficients as the cells show them: a cell that is no number is refused.
    FieldReader reader(this);
    ReadCells(reader);
    if (!reader.Ok()) return;
    // Only the rows shown are flipped, so in even-terms mode the coefficients the grid hides keep
    // their signs.
    const int rows = CoefficientRowCount(settings_.evenTerms);
    for (int row = 0; row < rows; ++row) {
        double& a = settings_.coefficients[static_cast<std::size_t>(CoefficientPower(row, settings_.evenTerms) - 1)];
        if (a != 0.0) a = -a;  // no "-0" rows
    }
    FillGrid();
    RefreshPreview();
}

void AsphereConfigDlg::RefreshPreview() {
    const AsphereDesign design = AsphereDesignFromSettings(settings_);
    // The point count is set to 0 before the layers are rebuilt, and the sampled curve is then
    // plotted over the graph's current x range.
    preview_->storedPointCount = 0;
    preview_->RebuildLayers();  // the graph's x range is drawable from here on
    const double xmin = preview_->Graph().xMinimum;
    const double xmax = preview_->Graph().xMaximum;
    std::vector<double> x(kPreviewPoints), z(kPreviewPoints);
    // The sag is taken about a default position, the vertex, so the preview is the design alone
    // without the X positioning.
    const AspherePosition vertex{};
    for (int i = 0; i < kPreviewPoints; ++i) {
        x[static_cast<std::size_t>(i)] = xmin + i * (xmax - xmin) * 0.001;
        // The sag is in mm; the preview's height axis is in µm.
        z[static_cast<std::size_t>(i)] = AsphereSag(x[static_cast<std::size_t>(i)], vertex, design) * 1000.0;
    }
    preview_->PlotCurve(x.data(), z.data(), kPreviewPoints);
}

void AsphereConfigDlg::AskLimits(PreviewAxis axis) {
    // The preview is re-sampled because new limits change the x range that RefreshPreview reads
    // from the graph.
    AskPreviewAxisLimits(this, services_.axisLimits, axis, *preview_);
    RefreshPreview();
}

void AsphereConfigDlg::ExportSagTable() {
    // The table is of the asphere the fields show, taken as OK takes it.
    FieldReader reader(this);
    ReadFields(reader);
    if (!reader.Ok()) return;
    const bool metric = values_.metric;
    SagTableExportDlg::Values shown;
    shown.metric = metric;
    // The export dialog shows and returns lengths in display units, while values_ keeps them in
    // mm.
    shown.length = LengthToDisplay(values_.sagTableLengthMM, metric);
    shown.spacing = LengthToDisplay(values_.sagTableSpacingMM, metric);
    shown.side = values_.sagTableType;
    shown.fileName = values_.sagTableFileName;
    SagTableExportDlg dialog(this, shown, services_.files);
    if (!RunModal(dialog)) return;
    const SagTableExportDlg::Values& chosen = dialog.Result();
    values_.sagTableType = chosen.side;
    values_.sagTableFileName = chosen.fileName;
    // Lengths left alone come back as they were; others back in mm, with the defaults for nothing.
    const bool untouched = chosen.length == shown.length && chosen.spacing == shown.spacing &&
                           values_.sagTableLengthMM > 0.0 && values_.sagTableSpacingMM > 0.0;
    if (!untouched) {
        const SagTableLengths lengths = SagTableLengthsFromDisplay(chosen.length, chosen.spacing, metric);
        values_.sagTableLengthMM = lengths.lengthMM;
        values_.sagTableSpacingMM = lengths.spacingMM;
    }

    SagTableRequest request;
    request.path = values_.sagTableFileName;
    request.lengthMM = values_.sagTableLengthMM;
    request.spacingMM = values_.sagTableSpacingMM;
    request.type = values_.sagTableType;
    request.metric = metric;
    // The request carries the design together with k and e derived from the stored E, so the table
    // can list the conic in all its forms.
    request.design = AsphereDesignFromSettings(settings_);
    const ConicValues conic = ConicFromConstant(settings_.conicConstant);
    request.conicCoefficient = conic.k;
    request.eccentricity = conic.e;
    QtHost host;
    // Parented to this dialog, so the host's questions and messages appear above it.
    host.SetParentWindow(this);
    if (!WriteSagTable(host, request)) return;
    if (!host.AskYesNo(kViewExportedFileText, false, kSagTableExportCaption)) return;
    if (!IsViewableTable(request.path)) return;
    // An openFile service, when given, opens the table instead of the desktop's handler.
    if (services_.openFile) services_.openFile(values_.sagTableFileName);
    else OpenWithDesktop(values_.sagTableFileName);
}

void AsphereConfigDlg::ReadCells(FieldReader& reader) {
    // Stops at the first cell that holds no number, or that is missing, selects it and reports it
    // through the reader.
    for (int row = 0; row < grid_->rowCount() && reader.Ok(); ++row) {
        const QTableWidgetItem* cell = grid_->item(row, 1);
        if (cell && FieldValue(cell->text())) continue;
        grid_->setCurrentCell(row, 1);
        reader.Require(false, kEnterNumberText, grid_);
    }
}

double AsphereConfigDlg::ReadFields(FieldReader& reader) {
    // The typed values themselves were taken as they were typed; here each field must hold one.
    double number = 0.0;
    // Every field is read, including those disabled for the current choice, so a field of any
    // choice that holds no number stops OK.
    for (QLineEdit* field : {c_, r_, E_, k_, e_}) reader.Number(field, number);
    ReadCells(reader);
    const double c = CurvatureToDisplay(settings_.curvatureMM, values_.metric);
    // The curvature is checked in display units against 0..kMaxCurvatureField, and the message
    // fills in both bounds.
    reader.Require(c >= 0.0 && c <= kMaxCurvatureField,
                   FromQt(QString::fromUtf8(kEnterNumberBetweenText).arg(QStringLiteral("0"), FormatFieldNumber(kMaxCurvatureField))),
                   c_);
    double shownX = 0.0;
    // Returns the shown X position, in display units, for accept() to convert.
    ReadKeptNumber(reader, xPosition_, shownX);
    return shownX;
}

void AsphereConfigDlg::accept() {
    FieldReader reader(this);
    const double shownX = ReadFields(reader);
    // Any refused field or cell keeps the dialog open, with values_ unchanged.
    if (!reader.Ok()) return;
    if (!HoldsKeptNumber(xPosition_)) settings_.xStartMM = values_.metric ? shownX : shownX * 25.4;
    // The record is rebuilt from settings_, and the previous record is passed along with it.
    values_.asphere = AsphereRecordFromSettings(settings_, values_.asphere);
    // The preview's limits are kept in values_, so they can be shown again with ShowLimits the
    // next time the dialog is built from these values.
    values_.previewMaxXMM = preview_->Graph().xMaximum;
    values_.previewMinXMM = preview_->Graph().xMinimum;
    values_.previewMaxYUM = preview_->yMaximum;
    values_.previewMinYUM = preview_->yMinimum;
    QDialog::accept();
}

} // namespace rg
