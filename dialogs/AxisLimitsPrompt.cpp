#include "dialogs/AxisLimitsPrompt.h"

#include "dialogs/DialogKit.h"
#include "platform/core/Host.h"
#include "resources/DialogIds.h"
#include "resources/FormDialogIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace rg {

bool RunAxisLimitsPrompt(QWidget* parent, AxisLimitsTexts& texts) {
    namespace id = ids::limitsprompt;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Scaling"));
    SetControlId(&dialog, id::kDialog);
    auto* group = new QGroupBox(ToQt(texts.title), &dialog);
    SetControlId(group, id::kGroup);
    auto* grid = new QGridLayout(group);
    auto* maximum = new QLineEdit(ToQt(texts.maximum), group);
    auto* minimum = new QLineEdit(ToQt(texts.minimum), group);
    SetControlId(maximum, id::kMaximum);
    SetControlId(minimum, id::kMinimum);
    auto* maxLabel = new QLabel(QStringLiteral("Ma&ximum"), group);
    auto* minLabel = new QLabel(QStringLiteral("Mi&nimum"), group);
    maxLabel->setBuddy(maximum);
    minLabel->setBuddy(minimum);
    auto* maxUnit = new QLabel(ToQt(texts.maximumUnit), group);
    auto* minUnit = new QLabel(ToQt(texts.minimumUnit), group);
    SetControlId(maxUnit, id::kMaximumUnit);
    SetControlId(minUnit, id::kMinimumUnit);
    grid->addWidget(maxLabel, 0, 0);
    grid->addWidget(maximum, 0, 1);
    grid->addWidget(maxUnit, 0, 2);
    grid->addWidget(minLabel, 1, 0);
    grid->addWidget(minimum, 1, 1);
    grid->addWidget(minUnit, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    SetControlId(buttons->button(QDialogButtonBox::Ok), ids::kOk);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), ids::kCancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(group);
    layout->addWidget(buttons);
    if (!RunModal(dialog)) return false;
    texts.maximum = FromQt(maximum->text());
    texts.minimum = FromQt(minimum->text());
    return true;
}

AxisLimitsPrompt DefaultAxisLimitsPrompt() { return &RunAxisLimitsPrompt; }

bool AskPreviewAxisLimits(QWidget* parent, const AxisLimitsPrompt& prompt, PreviewAxis axis, bool metric,
                          double& maximum, double& minimum) {
    AxisLimitsTexts texts = AxisLimitsTextsFor(axis, maximum, minimum, metric);
    const AxisLimitsPrompt& ask = prompt ? prompt : DefaultAxisLimitsPrompt();
    if (!ask(parent, texts)) return false;
    const auto negate = [parent] {
        return QMessageBox::question(parent, QString::fromUtf8(kProgramTitle),
                                     QString::fromUtf8(kConvertMinimumToNegativeText),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    return AxisLimitsFromTexts(axis, texts, metric, negate, maximum, minimum);
}

} // namespace rg
