/*
 * Shows the facts an area reader found in a file and asks how the area becomes one profile:
 * chained in x or y, or a single profile or column. QtImporterDialogs::ChooseAreaToProfile copies
 * the request and the last choice into the dialog's public members and calls DoModal. DoModal
 * fills the read-only rows and the arrows' ranges from those facts. accept() checks the typed
 * indexes and stores them, and the caller copies the members back into the choice.
 */
#include "dialogs/AreaToProfileDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/ProfileDialogRules.h"
#include "dialogs/QtImporterDialogs.h"
#include "dialogs/SpinArrows.h"
#include "resources/ProfileDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace rg {

CAreaToProfileDlg::CAreaToProfileDlg(QWidget* parent) : QDialog(parent), conversion_(this) {
    SetControlId(this, ids::kAreaToProfileDialog);
    setWindowTitle(QStringLiteral("Area to Profile Conversion"));
    auto* layout = new QHBoxLayout(this);
    auto* facts = new QGroupBox(QStringLiteral("Data Set Properties"), this);
    SetControlId(facts, ids::kAreaPropertiesGroup);
    auto* grid = new QGridLayout(facts);
    // Each control id gets one read-only row here, and DoModal later finds the same ids to fill in
    // the texts, so the two tables must name the same ids.
    const std::pair<int, const char*> fields[] = {
        {ids::kAreaVersion, "Version Number"},     {ids::kAreaIdentification, "Manufact. Ident."},
        {ids::kAreaCreateDate, "Create Date"},      {ids::kAreaModificationDate, "Modfication Date"},
        {ids::kAreaPoints, "Number of Points"},     {ids::kAreaProfiles, "Number of Profiles"},
        {ids::kAreaXScale, "X Scale (\u00B5m)"},    {ids::kAreaYScale, "Y Scale (\u00B5m)"},
        {ids::kAreaZScale, "Z Scale (\u00B5m)"},    {ids::kAreaZResolution, "Z Resolution (\u00B5m)"},
        {ids::kAreaCompression, "Compression"},     {ids::kAreaDataType, "Data Type"},
    };
    for (const auto& [id, label] : fields) AddReadOnlyRow(*grid, QString::fromUtf8(label), id, facts);
    layout->addWidget(facts);

    auto* right = new QVBoxLayout;
    auto* conversion = new QGroupBox(QStringLiteral("Conversion"), this);
    auto* choices = new QGridLayout(conversion);
    const char* texts[] = {"Chain Profiles in &X direction", "Chain Profiles in &Y direction",
                           "Select &Single Profile in X direction", "Select S&ingle Profile in Y direction"};
    // Button i gets control id kAreaConversionFirst + i and position i in conversion_, so the
    // group's index is m_nConversion's code: 0 chain in x, 1 chain in y, 2 one profile in x, 3 one
    // in y.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), conversion);
        SetControlId(radio, ids::kAreaConversionFirst + i);
        conversion_.Add(radio);
        choices->addWidget(radio, i, 0);
    }
    // Typed fields with arrows beside them: what is typed is read whole, as in every field.
    profileIndex_ = MakeField(ids::kAreaProfileIndex, FieldKind::Integer, conversion);
    profileArrows_ = new SpinArrows(profileIndex_, conversion);
    SetControlId(profileArrows_, ids::kAreaProfileSpin);
    // The profile index sits in grid row 2, beside the single-profile-in-x button, and the row
    // index in row 3, beside the single-profile-in-y button.
    choices->addWidget(profileIndex_, 2, 1);
    choices->addWidget(profileArrows_, 2, 2);
    rowIndex_ = MakeField(ids::kAreaRowIndex, FieldKind::Integer, conversion);
    rowArrows_ = new SpinArrows(rowIndex_, conversion);
    SetControlId(rowArrows_, ids::kAreaRowSpin);
    choices->addWidget(rowIndex_, 3, 1);
    choices->addWidget(rowArrows_, 3, 2);
    right->addWidget(conversion);
    right->addStretch(1);
    AddOkCancel(*this, *right);
    layout->addLayout(right);
}

void CAreaToProfileDlg::accept() {
    // The arrows keep to the file's counts; a typed index outside them is the reader's to clamp.
    int profile = m_nProfileIndex, row = m_nRowIndex;
    FieldReader read(this);
    read.Integer(profileIndex_, profile);
    read.Integer(rowIndex_, row);
    // When a field holds no integer the reader has already refused it, and returning here keeps
    // the dialog open with nothing stored.
    if (!read.Ok()) return;
    m_nConversion = conversion_.Index();
    m_nProfileIndex = profile;
    m_nRowIndex = row;
    QDialog::accept();
}

// The texts are filled here and not in the constructor because ChooseAreaToProfile sets m_facts
// only after the dialog is built.
bool CAreaToProfileDlg::DoModal() {
    const AreaToProfileTexts t = DescribeAreaToProfile(m_facts);
    if (auto* group = FindControl<QGroupBox>(this, ids::kAreaPropertiesGroup)) group->setTitle(ToQt(t.heading));
    const std::pair<int, const std::string*> texts[] = {
        {ids::kAreaVersion, &t.version},       {ids::kAreaIdentification, &t.identification},
        {ids::kAreaCreateDate, &t.createDate}, {ids::kAreaModificationDate, &t.modificationDate},
        {ids::kAreaPoints, &t.points},         {ids::kAreaProfiles, &t.profiles},
        {ids::kAreaXScale, &t.xScale},         {ids::kAreaYScale, &t.yScale},
        {ids::kAreaZScale, &t.zScale},         {ids::kAreaZResolution, &t.zResolution},
        {ids::kAreaCompression, &t.compression}, {ids::kAreaDataType, &t.dataType},
    };
    for (const auto& [id, text] : texts)
        if (auto* field = FindControl<QLineEdit>(this, id)) field->setText(ToQt(*text));
    // The arrows step only from 1 up to the counts that DescribeAreaToProfile derives from the
    // file.
    profileArrows_->SetRange(1, t.profileIndexMaximum);
    rowArrows_->SetRange(1, t.rowIndexMaximum);
    // The indexes open inside the file's counts, where the arrows keep them.
    profileIndex_->setText(FormatFieldInteger(std::clamp(m_nProfileIndex, 1, t.profileIndexMaximum)));
    rowIndex_->setText(FormatFieldInteger(std::clamp(m_nRowIndex, 1, t.rowIndexMaximum)));
    conversion_.SetIndex(m_nConversion);
    return RunModal(*this);
}

// Returns false on Cancel and then leaves choice as it was; mode goes to m_nConversion,
// profileNumber to the profile index and pointNumber to the row index.
bool QtImporterDialogs::ChooseAreaToProfile(const AreaToProfileRequest& request, AreaToProfileChoice& choice) {
    CAreaToProfileDlg dialog(parent_);
    dialog.m_facts = request;
    dialog.m_nConversion = choice.mode;
    dialog.m_nProfileIndex = choice.profileNumber;
    dialog.m_nRowIndex = choice.pointNumber;
    if (!dialog.DoModal()) return false;
    // Without a conversion chosen the last one stays; the reader clamps the indexes.
    if (dialog.m_nConversion >= 0) choice.mode = dialog.m_nConversion;
    choice.profileNumber = dialog.m_nProfileIndex;
    choice.pointNumber = dialog.m_nRowIndex;
    return true;
}

} // namespace rg
