/*
 * Builds the About box: an information icon beside a column holding the version line, one line of
 * text and the maker's address as a link, with an OK button below that accepts the dialog. Each
 * control with an identifier gets that number as its object name.
 */
#include "app/AboutDlg.h"

#include "graphics/LinkStatic.h"
#include "platform/core/Numbers.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/ProgramVersion.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace rg {

// The first of the four numbers is skipped and only v[1] to v[3] are shown, so {9, 2, 5, 1} gives
// "Version 2.5.1".
std::string AboutVersionText(const int (&v)[4]) {
    return FormatC("Rugolith - Version %d.%d.%d", v[1], v[2], v[3]);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    // Identifiers become object names as decimal text, so the dialog and its controls can be
    // looked up by the text of their resource number.
    setObjectName(QString::number(ids::kAboutDialog));
    setWindowTitle(QStringLiteral("About Rugolith"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* version = new QLabel(QString::fromStdString(AboutVersionText(kProgramFileVersion)), this);
    version->setObjectName(QString::number(ids::kAboutVersion));
    // With plain text format the version string is shown literally and is never read as rich text.
    version->setTextFormat(Qt::PlainText);
    auto* line = new QLabel(QStringLiteral("Surface texture analysis of two-dimensional profiles."), this);
    line->setTextFormat(Qt::PlainText);
    link_ = new CLinkStatic(this);
    link_->setObjectName(QString::number(ids::kAboutLink));
    link_->SetAddress(QString::fromUtf8(kMakerWebAddress));
    link_->m_caption = QString::fromUtf8(kMakerWebAddress);
    link_->MarkVisited(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(ids::kOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // The inner layouts are made without a parent and handed over by addLayout; only the outermost
    // one is given the dialog, which then owns all of them.
    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(line);
    text->addWidget(link_);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace rg
