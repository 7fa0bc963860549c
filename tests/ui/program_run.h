#pragma once

// Runs the real program, with its real start-up, in a fresh working folder
// and with a test scene or no camera in place of the webcam. The scenario
// runs inside the main window's modal run and drives the ticks itself, so
// nothing waits on the 40 ms timer.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/win_types.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "ui/demo_scene.h"

class ProgramRun : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; `scenario` runs once its windows are up, with the
    // tick timer stopped. The main window is closed after it.
    BOOL run(const std::function<void()>& scenario);
    // Starts the program without a camera.
    BOOL runWithoutCamera(const std::function<void()>& scenario);

    HWND mainWindow() const;
    HWND analysisWindowHandle() const;
    // One tick of the main window and the analysis paint it asks for.
    void tick();
    void ticks(int count);
    void typeInto(int fieldId, const char* text);
    std::string fieldText(int fieldId) const;
    void clickSaveButton();

    // The working folder the program was started in.
    std::string saveFolderPath() const;
    // Snapshot files in the working folder, in number order.
    std::vector<std::string> snapshotFiles() const;
    static std::optional<QImage> readSnapshot(const std::string& file);

    BOOL startProgram(const std::function<bool()>& ready, const std::function<void()>& scenario);

    std::string cameraSource_;
    // Whether the tick timer ran on the main window when the program came up.
    bool tickTimerRan_ = false;
    QTemporaryDir folder_;
    std::string previousFolder_;
    std::optional<platform::testing::MessageBoxRecorder> messageBoxes_;
};

// A grey scene that never changes.
std::string stillScene(int grey);
