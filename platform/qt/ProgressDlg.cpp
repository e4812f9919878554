#include "platform/qt/ProgressDlg.h"

#include "platform/qt/CaptionProgressCtrl.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/WindowExposure.h"
#include "resources/DialogIds.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace rg {

namespace {

// Everything already queued except timers and socket notifiers: the Cancel click gets through,
// an auto-load tick or a hand-over does not run inside the operation. The longest time one pump
// may take, so that a burst of events cannot stall the operation.
constexpr QEventLoop::ProcessEventsFlags kPumpFlags = QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
constexpr int kPumpMaxMs = 10;
// How long Open waits for the new window to be mapped, so that it can paint at once.
constexpr int kExposeWaitMs = 200;

// The window; closing it, Escape and Cancel all reach the owner's OnCancel.
class ProgressDialogWindow final : public QDialog {
public:
    explicit ProgressDialogWindow(CProgressDlg* owner) : owner_(owner) {}
    void Detach() { owner_ = nullptr; }
    void reject() override {
        if (owner_) owner_->OnCancel();
    }

private:
    CProgressDlg* owner_;
};

bool CanShowWindows() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

QString Id(int id) { return QString::number(id); }

} // namespace

CProgressDlg::~CProgressDlg() {
    delete window_.data();
    delete closing_.data();
}

bool CProgressDlg::Open(std::string caption, std::string message) {
    if (m_bOpen || !CanShowWindows()) return false;
    caption_ = std::move(caption);
    m_strMessage = std::move(message);
    position_ = 0;
    m_bOpen = true;
    opened_.start();
    ShowWhenDue();
    return m_bOpen;
}

bool CProgressDlg::ShowWhenDue() {
    if (window_) return true;
    if (!m_bOpen || opened_.elapsed() < showDelayMs_) return false;
    ShowWindow();
    return window_ != nullptr;
}

void CProgressDlg::ShowWindow() {
    auto* window = new ProgressDialogWindow(this);
    window->setObjectName(Id(ids::kProgressDialog));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    window->setWindowModality(Qt::ApplicationModal);
    const QFont font = window->font();
    window->setFixedSize(DialogUnitsToPixels(font, 214, 70));

    auto* label = new QLabel(QStringLiteral("Progress"), window);
    label->setObjectName(Id(ids::kProgressMessage));
    label->setTextFormat(Qt::PlainText);  // file names are data, never markup
    label->setGeometry(DialogUnitsToPixels(font, 7, 7, 200, 10));

    auto* bar = new CCaptionProgressCtrl(window);
    bar->setObjectName(Id(ids::kProgressBar));
    bar->setGeometry(DialogUnitsToPixels(font, 7, 20, 200, 15));
    bar->SetStep(1);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(Id(ids::kCancel));
    cancel->setGeometry(DialogUnitsToPixels(font, 83, 49, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);

    window_ = window;
    bar_ = bar;
    messageLabel_ = label;
    window->setWindowTitle(QString::fromStdString(caption_));
    label->setText(QString::fromStdString(m_strMessage));
    if (position_ != 0) bar->SetPos(position_);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    PaintWhenExposed(*window, kExposeWaitMs);
}

void CProgressDlg::PumpMessages() {
    if (!m_bOpen || !CanShowWindows() || !ShowWhenDue()) return;
    QCoreApplication::processEvents(kPumpFlags, kPumpMaxMs);
}

int CProgressDlg::SetPos(int position) {
    if (!m_bOpen) return -1;
    // The bar, once up, always stands where position_ says.
    const int previous = position_;
    position_ = position;
    if (ShowWhenDue() && bar_) bar_->SetPos(position);
    return previous;
}

void CProgressDlg::SetMessage(std::string message) {
    m_strMessage = std::move(message);
    ShowWhenDue();
    if (messageLabel_) {
        messageLabel_->setText(QString::fromStdString(m_strMessage));
        messageLabel_->repaint();
    }
}

void CProgressDlg::OnCancel() {
    m_bOpen = false;
    if (!window_) return;
    auto* window = static_cast<ProgressDialogWindow*>(window_.data());
    window_ = nullptr;
    bar_ = nullptr;
    messageLabel_ = nullptr;
    window->Detach();
    window->hide();
    // This may run inside the window's own click handler: delete it later, or with this object.
    delete closing_.data();
    closing_ = window;
    window->deleteLater();
}

} // namespace rg
