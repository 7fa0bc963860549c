#pragma once

// Stand-ins for the program's two windows, built through the platform layer,
// for timing what a tick costs around the camera.

#include <cstdint>
#include <vector>

#include "platform/framework/dialog.h"

// The main window: its client area shows the frame a camera delivered, at
// the top-left, as the capture window does.
class CameraViewWindow : public CDialog {
  public:
    // Shows the picture in rawImage at the time of the call.
    CameraViewWindow();

  protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()

  private:
    std::vector<std::uint8_t> frame_;
};

// The analysis window: its paint measures the band and draws what the
// analysis paint draws, the background picture and 52 texts.
class AnalysisViewWindow : public CDialog {
  public:
    AnalysisViewWindow();

    int threshold = 50000;

  protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};

// Creates both windows, the analysis window owned by the main one, and
// lets them show.
bool openTickWindows(CameraViewWindow& main, AnalysisViewWindow& analysis);
