/*
 * Runs the real main window inside the test process as a gtest fixture and lets a test drive it by
 * hand. SetUp gives each test a fresh current folder and a box recorder. start builds the window,
 * stops its timer before any event, shows it, waits until it is ready, runs the scenario and then
 * closes the window. Time moves only when the scenario calls tick, one frame per call, and the
 * other helpers press keys, fill fields, click spin arrows, grab the screen and list or read the
 * snapshots.
 */
#include "program_run.h"

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "source/described_source.h"
#include "ui/up_down_control.h"

namespace {

// The time the program has to come up before a run counts as failed.
constexpr int kStartUpTimeoutMs = 10000;

}  // namespace

// Handles events in slices of at most 10 ms until condition holds. It returns false once timeoutMs
// has passed, which is checked only between slices, so the result can come up to a slice late.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

frame_source::SourceName stillScene(int grey) {
    char colour[16];
    // A grey of 128 gives 0xff808080: an opaque solid colour at 100 frames a second.
    std::snprintf(colour, sizeof colour, "0xff%02x%02x%02x", grey, grey, grey);
    return frame_source::describedSource(
        std::string("videotestsrc pattern=solid-color foreground-color=") + colour +
        " ! video/x-raw,width=600,height=480,framerate=100/1");
}

// Each test runs in its own temporary folder, made current so that snapshots land there. It gets a
// box recorder and a mid-grey still scene, which a test may replace before calling run.
void ProgramRun::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    previousFolder_ = std::filesystem::current_path().string();
    // The program saves into the folder it was started in.
    ASSERT_EQ(chdir(folder_.path().toLocal8Bit().constData()), 0);
    messageBoxes_.emplace();
    cameraSource_ = stillScene(128);
}

// The window is destroyed while the box recorder is still installed, and after that the previous
// folder becomes current again.
void ProgramRun::TearDown() {
    window_.reset();
    messageBoxes_.reset();
    ASSERT_EQ(chdir(previousFolder_.c_str()), 0);
}

// connected is OnInitDialog's result and is returned even when the program never came up; the
// scenario runs only once ready holds.
bool ProgramRun::start(const frame_source::SourceName& source, const std::function<bool()>& ready,
                       const std::function<void()>& scenario) {
    window_ = std::make_unique<TestedMainWindow>(source);
    const bool connected = window_->OnInitDialog();
    // Before any event is handled, so that no tick of the timer comes first.
    window_->stopTicking();
    window_->show();
    if (processEventsUntil(ready, kStartUpTimeoutMs)) {
        flushPaints();
        scenario();
    } else {
        ADD_FAILURE() << "the program did not come up";
    }
    window_->close();
    return connected;
}

// Also waits for a valid analysisRect, so scenarios start with the analysis rectangle already set.
bool ProgramRun::run(const std::function<void()>& scenario) {
    return start(
        cameraSource_,
        [this] {
            return analysis() != nullptr && analysis()->isVisible() &&
                   analysis()->analysisRect.isValid();
        },
        scenario);
}

// Runs with no source at all; the run is ready once the first box shows.
bool ProgramRun::runWithoutCamera(const std::function<void()>& scenario) {
    return start(
        frame_source::SourceName(), [this] { return !messageBoxes_->shown().empty(); }, scenario);
}

// The timer was stopped in start, so frames advance only here, one per call, and the paints they
// post are handled at once.
void ProgramRun::tick() {
    window_->tick();
    flushPaints();
}

void ProgramRun::ticks(int count) {
    for (int i = 0; i < count; ++i) {
        tick();
    }
}

// Only events already posted are delivered; timers and new input are not handled, so nothing runs
// that the test did not ask for.
void ProgramRun::flushPaints() {
    QCoreApplication::sendPostedEvents();
}

// A key goes to the widget with the focus, as it would from a keyboard, or to the window when no
// widget has the focus.
void ProgramRun::pressKey(QWidget* window, Qt::Key key) {
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, key);
}

// Sets the whole text at once, so no key events reach the field.
void ProgramRun::typeInto(QLineEdit* field, const char* text) {
    field->setText(QString::fromLatin1(text));
}

std::string ProgramRun::textOf(const QLineEdit* field) {
    return field->text().toStdString();
}

void ProgramRun::clickArrow(UpDownControl* spin, bool upper) {
    QTest::mouseClick(upper ? spin->upperArrow() : spin->lowerArrow(), Qt::LeftButton);
}

QImage ProgramRun::shownOnScreen(QWidget* window) {
    flushPaints();
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::string ProgramRun::saveFolderPath() const {
    return folder_.path().toStdString();
}

// Keeps only names that are exactly xx, a number and .jpg: the round trip through to_string drops
// xx01.jpg and xx+1.jpg, and the check on end together with the comparison drops xx1.jpgx. Sorting
// by number puts xx2.jpg before xx10.jpg.
std::vector<std::string> ProgramRun::snapshotFiles() const {
    std::vector<std::pair<int, std::string>> numbered;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path().toStdString())) {
        const std::string name = entry.path().filename().string();
        int number = 0;
        char end = 0;
        if (std::sscanf(name.c_str(), "xx%d.jp%c", &number, &end) == 2 && end == 'g' &&
            name == "xx" + std::to_string(number) + ".jpg") {
            numbered.emplace_back(number, name);
        }
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> names;
    for (const auto& [number, name] : numbered) {
        names.push_back(name);
    }
    return names;
}

// Decodes the file with the BMP reader whatever its name, and returns nullopt when that fails.
std::optional<QImage> ProgramRun::readSnapshot(const std::string& file) {
    QImage picture(QString::fromStdString(file), "BMP");
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}
