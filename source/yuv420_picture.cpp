#include "source/internal/yuv420_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Built once for each instruction set the build lists, as the analysis
// kernels are: the wider builds gather the columns' samples in vectors.
#ifdef BRELK_KERNEL_TARGETS
#define BRELK_PICTURE_KERNEL __attribute__((target_clones(BRELK_KERNEL_TARGETS)))
#else
#define BRELK_PICTURE_KERNEL
#endif

namespace frame_source {
namespace {

constexpr std::uint32_t kOpaqueBlack = 0xff000000u;
// Blending weights in 1/256: two blends keep a sample in 16 fractional bits
// of 32.
constexpr int kWeightBits = 8;
constexpr int kWhole = 1 << kWeightBits;
constexpr float kTwiceBlended = 1.0f / (kWhole * kWhole);

// A place among `inSize` samples: the two samples it lies between, and the
// weight of the second.
struct Tap {
    int first;
    int second;
    int weight;
};

Tap tapAt(double at, int inSize) {
    at = std::clamp(at, 0.0, static_cast<double>(inSize - 1));
    const int first = static_cast<int>(at);
    return {first, std::min(first + 1, inSize - 1),
            static_cast<int>(std::lround((at - first) * kWhole))};
}

// Output row `i` of `outSize` among `inSize` rows, centres aligned, as the
// converter's vertical scaler takes them.
Tap rowTapFor(int i, int outSize, int inSize) {
    return tapAt((i + 0.5) * inSize / outSize - 0.5, inSize);
}

// Output column `i` of `outSize` among `inSize` columns, the first and
// last columns on the source's, as the converter's bilinear horizontal
// scaler steps through them.
Tap columnTapFor(int i, int outSize, int inSize) {
    return tapAt(outSize > 1 ? static_cast<double>(i) * (inSize - 1) / (outSize - 1) : 0.0, inSize);
}

// In 32 bits, the width the vector units gather from.
void blendRows(const std::uint8_t* upper, const std::uint8_t* lower, int weight, int count,
               std::int32_t* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = upper[i] * (kWhole - weight) + lower[i] * weight;
    }
}

// Where each placed column takes its samples from, in the rows blended for
// it: luma at the source's columns, and both colour differences at the
// chroma samples that cover those columns, counted from where each kind
// starts in the chroma rows.
struct ColumnTaps {
    explicit ColumnTaps(int count)
        : lumaFirst(count),
          lumaSecond(count),
          chromaFirst(count),
          chromaSecond(count),
          weight(count) {}
    std::vector<std::int32_t> lumaFirst;
    std::vector<std::int32_t> lumaSecond;
    std::vector<std::int32_t> chromaFirst;
    std::vector<std::int32_t> chromaSecond;
    std::vector<std::int32_t> weight;
};

ColumnTaps columnTapsFor(const Yuv420Frame& frame, int placedWidth) {
    ColumnTaps taps(placedWidth);
    for (int x = 0; x < placedWidth; ++x) {
        const Tap tap = columnTapFor(x, placedWidth, frame.width);
        taps.lumaFirst[x] = tap.first;
        taps.lumaSecond[x] = tap.second;
        taps.chromaFirst[x] = (tap.first / 2) * frame.chromaStep;
        taps.chromaSecond[x] = (tap.second / 2) * frame.chromaStep;
        taps.weight[x] = tap.weight;
    }
    return taps;
}

void blendColumns(const std::int32_t* row, const std::vector<std::int32_t>& first,
                  const std::vector<std::int32_t>& second, const std::vector<std::int32_t>& weight,
                  std::int32_t* out) {
    const int count = static_cast<int>(weight.size());
    for (int x = 0; x < count; ++x) {
        out[x] = row[first[x]] * (kWhole - weight[x]) + row[second[x]] * weight[x];
    }
}

// Luma and colour differences, both twice blended, in the multipliers and
// offsets that make red, green and blue of them.
struct RgbFactors {
    explicit RgbFactors(const YuvMatrix& matrix) {
        const float lumaGain = matrix.fullRange ? 1.0f : 255.0f / 219.0f;
        const float chromaGain = matrix.fullRange ? 1.0f : 255.0f / 224.0f;
        const auto kr = static_cast<float>(matrix.kr);
        const auto kb = static_cast<float>(matrix.kb);
        const float kg = 1.0f - kr - kb;
        luma = lumaGain * kTwiceBlended;
        lumaOffset = matrix.fullRange ? 0.0f : 16.0f * lumaGain;
        chroma = chromaGain * kTwiceBlended;
        chromaOffset = 128.0f * chromaGain;
        redFromRed = 2.0f * (1.0f - kr);
        blueFromBlue = 2.0f * (1.0f - kb);
        greenFromBlue = 2.0f * kb * (1.0f - kb) / kg;
        greenFromRed = 2.0f * kr * (1.0f - kr) / kg;
    }
    float luma;
    float lumaOffset;
    float chroma;
    float chromaOffset;
    float redFromRed;
    float blueFromBlue;
    float greenFromBlue;
    float greenFromRed;
};

// Rounded through a signed whole number, which the vector units convert
// to; values come within a few hundred of the range.
std::uint32_t level(float value) {
    const auto rounded = static_cast<std::int32_t>(value + 0.5f);
    return static_cast<std::uint32_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// Signed samples, which the vector units convert to floating point.
void convertRow(const std::int32_t* luma, const std::int32_t* blue, const std::int32_t* red,
                int count, const RgbFactors& f, std::uint32_t* out) {
    for (int x = 0; x < count; ++x) {
        const float y = static_cast<float>(luma[x]) * f.luma - f.lumaOffset;
        const float cb = static_cast<float>(blue[x]) * f.chroma - f.chromaOffset;
        const float cr = static_cast<float>(red[x]) * f.chroma - f.chromaOffset;
        out[x] = kOpaqueBlack | level(y + f.redFromRed * cr) << 16 |
                 level(y - f.greenFromBlue * cb - f.greenFromRed * cr) << 8 |
                 level(y + f.blueFromBlue * cb);
    }
}

std::uint32_t* rowOf(const BgraPicture& picture, int y) {
    return reinterpret_cast<std::uint32_t*>(picture.topRow + y * picture.rowBytes);
}

void fillBlack(std::uint32_t* row, int from, int to) {
    std::fill(row + from, row + to, kOpaqueBlack);
}

}  // namespace

BRELK_PICTURE_KERNEL void drawYuv420(const Yuv420Frame& frame, const YuvMatrix& matrix,
                                     const Placement& place, const BgraPicture& picture) {
    const int chromaWidth = (frame.width + 1) / 2;
    const bool interleaved = frame.chromaStep != 1;
    const ColumnTaps columns = columnTapsFor(frame, place.width);
    // The chroma rows blended hold the blue differences first, then the red
    // ones where the planes are separate; interleaved, the row as it is.
    const int redStart = interleaved ? 1 : chromaWidth;
    const RgbFactors factors(matrix);
    std::vector<std::int32_t> lumaRow(frame.width);
    std::vector<std::int32_t> chromaRow(2 * chromaWidth);
    std::vector<std::int32_t> luma(place.width);
    std::vector<std::int32_t> blue(place.width);
    std::vector<std::int32_t> red(place.width);
    for (int y = 0; y < place.y; ++y) {
        fillBlack(rowOf(picture, y), 0, picture.width);
    }
    for (int y = 0; y < place.height; ++y) {
        const Tap tap = rowTapFor(y, place.height, frame.height);
        blendRows(frame.luma + tap.first * frame.lumaRowBytes,
                  frame.luma + tap.second * frame.lumaRowBytes, tap.weight, frame.width,
                  lumaRow.data());
        const std::ptrdiff_t upper = (tap.first / 2) * frame.chromaRowBytes;
        const std::ptrdiff_t lower = (tap.second / 2) * frame.chromaRowBytes;
        if (interleaved) {
            blendRows(frame.blue + upper, frame.blue + lower, tap.weight, 2 * chromaWidth,
                      chromaRow.data());
        } else {
            blendRows(frame.blue + upper, frame.blue + lower, tap.weight, chromaWidth,
                      chromaRow.data());
            blendRows(frame.red + upper, frame.red + lower, tap.weight, chromaWidth,
                      chromaRow.data() + chromaWidth);
        }
        blendColumns(lumaRow.data(), columns.lumaFirst, columns.lumaSecond, columns.weight,
                     luma.data());
        blendColumns(chromaRow.data(), columns.chromaFirst, columns.chromaSecond, columns.weight,
                     blue.data());
        blendColumns(chromaRow.data() + redStart, columns.chromaFirst, columns.chromaSecond,
                     columns.weight, red.data());
        std::uint32_t* row = rowOf(picture, place.y + y);
        fillBlack(row, 0, place.x);
        convertRow(luma.data(), blue.data(), red.data(), place.width, factors, row + place.x);
        fillBlack(row, place.x + place.width, picture.width);
    }
    for (int y = place.y + place.height; y < picture.height; ++y) {
        fillBlack(rowOf(picture, y), 0, picture.width);
    }
}

}  // namespace frame_source
