#pragma once

#include <memory>

// The frame's analysis as a user of OpenCV would write it, on one thread:
// rawImage to grey, a running average of the grey pictures as background,
// and the sum of the differences above the noise floor over the band's rows.
// It starts from the background the program's own filter has reached, so
// both measure the same scene.
class OpenCvPipeline {
  public:
    OpenCvPipeline();
    ~OpenCvPipeline();

    void toGrey();
    void updateBackground();
    double measureBand();
    // The three in the order of a tick; returns the band's sum.
    double analyseFrame();

  private:
    struct Pictures;
    std::unique_ptr<Pictures> pictures_;
};
