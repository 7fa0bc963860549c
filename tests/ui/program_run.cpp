#include "program_run.h"

#include <unistd.h>

#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/api/camera_choice.h"
#include "platform/api/timer.h"
#include "platform/api/window.h"
#include "platform/api/window_text.h"
#include "platform/testing/camera_seam.h"
#include "platform/testing/testing.h"
#include "resources/resource.h"
#include "ui/brelk_app.h"
#include "ui/brelk_dlg.h"
#include "ui/win2_dlg.h"

namespace {

constexpr int kStartUpTimeoutMs = 10000;

}  // namespace

std::string stillScene(int grey) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "0xff%02x%02x%02x", grey, grey, grey);
    return std::string("videotestsrc pattern=solid-color foreground-color=") + colour +
           " ! video/x-raw,width=600,height=480,framerate=100/1";
}

void ProgramRun::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    previousFolder_ = std::filesystem::current_path().string();
    // The program saves into the folder it was started in.
    ASSERT_EQ(chdir(folder_.path().toLocal8Bit().constData()), 0);
    messageBoxes_.emplace();
    cameraSource_ = stillScene(128);
}

void ProgramRun::TearDown() {
    messageBoxes_.reset();
    platform::testing::useSystemCameras();
    ASSERT_EQ(chdir(previousFolder_.c_str()), 0);
}

BOOL ProgramRun::startProgram(const std::function<bool()>& ready,
                              const std::function<void()>& scenario) {
    QTimer::singleShot(0, [this, ready, scenario] {
        if (platform::testing::processEventsUntil(ready, kStartUpTimeoutMs)) {
            const HWND main = platform::testing::findDialog(IDD_BRELK_DIALOG);
            tickTimerRan_ = platform::testing::hasTimer(main, kTickTimer);
            platform::testing::stopTimer(main, kTickTimer);
            platform::testing::flushPaints();
            scenario();
        } else {
            ADD_FAILURE() << "the program did not come up";
        }
        platform::testing::closeWindow(platform::testing::findDialog(IDD_BRELK_DIALOG));
    });
    return theApp.InitInstance();
}

BOOL ProgramRun::run(const std::function<void()>& scenario) {
    useCameraSource(cameraSource_.c_str());
    return startProgram([] { return platform::testing::isVisible(analysisWindow.GetSafeHwnd()); },
                        scenario);
}

BOOL ProgramRun::runWithoutCamera(const std::function<void()>& scenario) {
    platform::testing::useNoCamera();
    return startProgram([this] { return !messageBoxes_->shown().empty(); }, scenario);
}

HWND ProgramRun::mainWindow() const {
    return theApp.m_pMainWnd == nullptr ? nullptr : theApp.m_pMainWnd->GetSafeHwnd();
}

HWND ProgramRun::analysisWindowHandle() const {
    return analysisWindow.GetSafeHwnd();
}

void ProgramRun::tick() {
    SendMessageA(mainWindow(), WM_TIMER, kTickTimer, 0);
    platform::testing::flushPaints();
}

void ProgramRun::ticks(int count) {
    for (int i = 0; i < count; ++i) {
        tick();
    }
}

void ProgramRun::typeInto(int fieldId, const char* text) {
    platform::testing::setControlText(analysisWindowHandle(), fieldId, text);
}

std::string ProgramRun::fieldText(int fieldId) const {
    return platform::testing::controlText(analysisWindowHandle(), fieldId);
}

void ProgramRun::clickSaveButton() {
    const HWND button = GetDlgItem(analysisWindowHandle(), IDC_SAVE_BUTTON);
    SendMessageA(analysisWindowHandle(), WM_COMMAND,
                 static_cast<WPARAM>(BN_CLICKED) << 16 | IDC_SAVE_BUTTON,
                 reinterpret_cast<LPARAM>(button));
}

std::string ProgramRun::saveFolderPath() const {
    return folder_.path().toStdString();
}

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

std::optional<QImage> ProgramRun::readSnapshot(const std::string& file) {
    QImage picture(QString::fromStdString(file), "BMP");
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}
