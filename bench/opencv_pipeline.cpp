/*
 * Runs the frame analysis through OpenCV on matrices built over the program's frame store.
 * analyseFrame calls toGrey, updateBackground and measureBand in that order; each reads what the
 * step before it wrote into Pictures. The float average is seeded from the program's accumulators
 * at construction, and the 8-bit background is always derived from it.
 */
#include "bench/opencv_pipeline.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"

namespace {

// The measured rows of the band, band indices 101 to 139 in memory rows
// 480 - i, and every column but the first.
cv::Rect measuredBand() {
    // With kBandTop 100 and bandBottom 140, as the comment above implies, rows is 39 and the
    // rectangle starts at memory row 480 - 139 = 341.
    const int rows = bandBottom - kBandTop - 1;
    return {1, kFrameHeight - (bandBottom - 1), kFrameWidth - 1, rows};
}

}  // namespace

// Braces would pick OpenCV's list-of-values constructor, hence the parentheses.
struct OpenCvPipeline::Pictures {
    // Built over rawImage's memory without a copy, so every frame painted there is read directly.
    cv::Mat raw = cv::Mat(kFrameHeight, kFrameWidth, CV_8UC4, rawImage);
    cv::Mat grey = cv::Mat(kFrameHeight, kFrameWidth, CV_8UC1);
    cv::Mat average = cv::Mat(kFrameHeight, kFrameWidth, CV_32FC1);
    cv::Mat background = cv::Mat(kFrameHeight, kFrameWidth, CV_8UC1);
    cv::Mat difference = cv::Mat(measuredBand().size(), CV_8UC1);
    // Read once at construction; a later change to filterDivisor is not seen.
    double weight = 1.0 / filterDivisor;
};

OpenCvPipeline::OpenCvPipeline() : pictures_(std::make_unique<Pictures>()) {
    cv::setNumThreads(1);
    for (int p = 0; p < kFramePixels; ++p) {
        // The first accumulator word of each pixel, scaled down by 256, becomes its average.
        pictures_->average.at<float>(p / kFrameWidth, p % kFrameWidth) =
            accumulators[p * kAccumulatorWords] / 256.0f;
    }
    // Filling background here lets measureBand run before any updateBackground.
    pictures_->average.convertTo(pictures_->background, CV_8U);
}

OpenCvPipeline::~OpenCvPipeline() = default;

void OpenCvPipeline::toGrey() {
    cv::cvtColor(pictures_->raw, pictures_->grey, cv::COLOR_BGRA2GRAY);
}

void OpenCvPipeline::updateBackground() {
    cv::accumulateWeighted(pictures_->grey, pictures_->average, pictures_->weight);
    // convertTo to CV_8U rounds and saturates each average to a byte.
    pictures_->average.convertTo(pictures_->background, CV_8U);
}

double OpenCvPipeline::measureBand() {
    const cv::Rect band = measuredBand();
    cv::absdiff(pictures_->grey(band), pictures_->background(band), pictures_->difference);
    // THRESH_TOZERO keeps differences above kNoiseFloor and sets the rest to 0, so the sum counts
    // only those.
    cv::threshold(pictures_->difference, pictures_->difference, kNoiseFloor, 0, cv::THRESH_TOZERO);
    return cv::sum(pictures_->difference)[0];
}

double OpenCvPipeline::analyseFrame() {
    toGrey();
    updateBackground();
    return measureBand();
}
