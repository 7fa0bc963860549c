#include "ui/brelk_dlg.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimerEvent>
#include <chrono>

#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "capture/capture_view.h"
#include "capture/read_back.h"
#include "ui/dialog_units.h"
#include "ui/message_box.h"
#include "ui/win2_dlg.h"
#include "ui/window_placement.h"

namespace {

constexpr std::chrono::milliseconds kTickInterval{40};
// How often a camera that did not answer at the start is looked for.
constexpr std::chrono::milliseconds kRetryInterval{2000};
constexpr int kIconPixels = 32;

// The shell font of dialogs, a narrow sans serif with an average character
// of about 6 pixels at 8 points: the condensed DejaVu comes closest.
QFont dialogFont() {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    return font;
}

const char kCaption[] = "brelk Tesmarin";
const char kPausedCaption[] = "brelk Tesmarin: detection paused, F2 shows the analysis window";
const char kShowAnalysisWindow[] = "Show the analysis window (F2)";

}  // namespace

CbrelkDlg::CbrelkDlg(const frame_source::SourceName& source, const SnapshotFormat& format)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_hCapture(new CaptureView(this, source, format)),
      m_hIcon(QStringLiteral(":/icons/128.ico")) {
    startAnalysis({kDefaultThreshold, kDefaultFilter});
    setWindowTitle(QString::fromLatin1(kCaption));
    setFont(dialogFont());
    setWindowIcon(m_hIcon);
    setFixedSize(horizontalPixels(400), verticalPixels(300));
    m_hCapture->setGeometry(0, 0, kFrameWidth, kFrameHeight);
    // From the screen's corner, moved onto the screen as far as it takes.
    new ScreenPlace(this, QRect(QPoint(horizontalPixels(400), verticalPixels(30)), size()));
}

CbrelkDlg::~CbrelkDlg() = default;

bool CbrelkDlg::OnInitDialog() {
    if (!m_hCapture->connectDriver()) {
        showMessage(this, QStringLiteral("Webcam not found "));
        retryTimer_.start(static_cast<int>(kRetryInterval.count()), this);
        return false;
    }
    startRunning();
    return true;
}

void CbrelkDlg::startRunning() {
    fillSaveFolder();
    numberPastExistingSnapshots();
    analysisWindow_ = std::make_unique<CWin2Dlg>(this);
    analysisWindow_->setVisibilityListener([this](bool shown) { showDetectionState(shown); });
    // Left of the main window's client area, as far as the screen lets it.
    analysisPlace_ = new ScreenPlace(
        analysisWindow_.get(),
        QRect(QPoint(horizontalPixels(-420), verticalPixels(-18)), analysisWindow_->size()), this);
    analysisPlace_->show();
    tickTimer_.start(static_cast<int>(kTickInterval.count()), Qt::PreciseTimer, this);
}

void CbrelkDlg::timerEvent(QTimerEvent* event) {
    OnTimer(event->timerId());
}

void CbrelkDlg::OnTimer(int timerId) {
    if (timerId == tickTimer_.timerId()) {
        tick();
    } else if (timerId == retryTimer_.timerId() && m_hCapture->grabFrame()) {
        retryTimer_.stop();
        startRunning();
    }
}

void CbrelkDlg::tick() {
    runTick(*this);
    analysisWindow_->requestPaint();
}

void CbrelkDlg::grabFrame() {
    m_hCapture->grabFrame();
}

void CbrelkDlg::saveFrame(const DueSnapshot& due) {
    m_hCapture->saveFrame(due);
}

void CbrelkDlg::readBack() {
    ::readBack(*this);
}

void CbrelkDlg::showAnalysisWindow() {
    if (analysisWindow_ != nullptr) {
        analysisPlace_->show();
    }
}

void CbrelkDlg::showDetectionState(bool analysisShown) {
    setWindowTitle(QString::fromLatin1(analysisShown ? kCaption : kPausedCaption));
}

// Esc and Enter end nothing: the main window runs for the whole session.
void CbrelkDlg::keyPressEvent(QKeyEvent* event) {
    if (asksForHelp(*event)) {
        showNoHelp(this);
    } else if (event->key() == Qt::Key_F2) {
        showAnalysisWindow();
    }
}

void CbrelkDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* show = menu.addAction(QString::fromLatin1(kShowAnalysisWindow));
    show->setEnabled(analysisWindow_ != nullptr && analysisWindow_->isHidden());
    connect(show, &QAction::triggered, this, [this] { showAnalysisWindow(); });
    menu.exec(event->globalPos());
}

// Minimised, the window shows the application icon, centred.
void CbrelkDlg::paintEvent(QPaintEvent* event) {
    if (!isMinimized()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect client = rect();
    m_hIcon.paint(&painter, (client.width() - kIconPixels + 1) / 2,
                  (client.height() - kIconPixels + 1) / 2, kIconPixels, kIconPixels);
}
