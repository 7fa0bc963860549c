#include "source/internal/yuv420_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Blended once, a sample takes at most 16 bits.
void blendRows(const std::uint8_t* upper, const std::uint8_t* lower, int weight, int count,
               std::uint16_t* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint16_t>(upper[i] * (kWhole - weight) + lower[i] * weight);
    }
}

// Separate colour-difference rows blended into one row of pairs, blue before
// red, as interleaved chroma holds them.
void blendSeparateRows(const std::uint8_t* upperBlue, const std::uint8_t* lowerBlue,
                       const std::uint8_t* upperRed, const std::uint8_t* lowerRed, int weight,
                       int count, std::uint16_t* pairs) {
    for (int i = 0; i < count; ++i) {
        pairs[2 * i] =
            static_cast<std::uint16_t>(upperBlue[i] * (kWhole - weight) + lowerBlue[i] * weight);
        pairs[2 * i + 1] =
            static_cast<std::uint16_t>(upperRed[i] * (kWhole - weight) + lowerRed[i] * weight);
    }
}

// Where each placed column takes its samples from: its first luma sample
// and its first chroma pair, each taken with the one to its right in one
// load, and the weights of those neighbours; a column whose taps share a
// chroma sample gives the neighbour no weight.
struct ColumnTaps {
    explicit ColumnTaps(int count)
        : luma(count), chroma(count), lumaWeight(count), chromaWeight(count) {}
    std::vector<std::int32_t> luma;
    std::vector<std::int32_t> chroma;
    std::vector<std::int32_t> lumaWeight;
    std::vector<std::int32_t> chromaWeight;
};

ColumnTaps columnTapsFor(const Yuv420Frame& frame, int placedWidth) {
    ColumnTaps taps(placedWidth);
    for (int x = 0; x < placedWidth; ++x) {
        const Tap tap = columnTapFor(x, placedWidth, frame.width);
        taps.luma[x] = tap.first;
        taps.chroma[x] = 2 * (tap.first / 2);
        taps.lumaWeight[x] = tap.weight;
        taps.chromaWeight[x] = tap.second / 2 == tap.first / 2 ? 0 : tap.weight;
    }
    return taps;
}

// `row` holds one sample past its last, a copy of it.
void blendLumaColumns(const std::uint16_t* row, const ColumnTaps& taps, std::int32_t* out) {
    const int count = static_cast<int>(taps.luma.size());
    for (int x = 0; x < count; ++x) {
        std::uint32_t pair;
        std::memcpy(&pair, row + taps.luma[x], sizeof pair);
        const auto weight = static_cast<std::uint32_t>(taps.lumaWeight[x]);
        out[x] =
            static_cast<std::int32_t>((pair & 0xffffu) * (kWhole - weight) + (pair >> 16) * weight);
    }
}

// `pairs` holds blue and red of each chroma sample side by side, and one
// pair past its last, a copy of it.
void blendChromaColumns(const std::uint16_t* pairs, const ColumnTaps& taps, std::int32_t* blue,
                        std::int32_t* red) {
    const int count = static_cast<int>(taps.chroma.size());
    for (int x = 0; x < count; ++x) {
        std::uint64_t two;
        std::memcpy(&two, pairs + taps.chroma[x], sizeof two);
        const auto weight = static_cast<std::uint64_t>(taps.chromaWeight[x]);
        blue[x] = static_cast<std::int32_t>((two & 0xffffu) * (kWhole - weight) +
                                            (two >> 32 & 0xffffu) * weight);
        red[x] = static_cast<std::int32_t>((two >> 16 & 0xffffu) * (kWhole - weight) +
                                           (two >> 48) * weight);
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

[[gnu::always_inline]] inline std::uint32_t pixelOf(float y, float cb, float cr,
                                                    const RgbFactors& f) {
    return kOpaqueBlack | level(y + f.redFromRed * cr) << 16 |
           level(y - f.greenFromBlue * cb - f.greenFromRed * cr) << 8 |
           level(y + f.blueFromBlue * cb);
}

// Signed samples, which the vector units convert to floating point.
// Inlined into each build of the kernel, so that it takes that build's
// vector width rather than the plain one.
[[gnu::always_inline]] inline void convertRow(const std::int32_t* luma, const std::int32_t* blue,
                                              const std::int32_t* red, int count,
                                              const RgbFactors& f, std::uint32_t* out) {
    for (int x = 0; x < count; ++x) {
        const float y = static_cast<float>(luma[x]) * f.luma - f.lumaOffset;
        const float cb = static_cast<float>(blue[x]) * f.chroma - f.chromaOffset;
        const float cr = static_cast<float>(red[x]) * f.chroma - f.chromaOffset;
        out[x] = pixelOf(y, cb, cr, f);
    }
}

// A row not scaled: every tap falls on a sample, so each pair of pixels is
// converted from its own luma and the chroma sample that covers both. The
// samples are scaled as two blends by a whole weight would, by a power of
// two, which floating point multiplies exactly: the pixels are those of the
// blending path.
template <int kChromaStep>
[[gnu::always_inline]] inline void convertUnscaledRow(const std::uint8_t* luma,
                                                      const std::uint8_t* blue,
                                                      const std::uint8_t* red, int count,
                                                      const RgbFactors& f, std::uint32_t* out) {
    const float lumaPerLevel = f.luma * (kWhole * kWhole);
    const float chromaPerLevel = f.chroma * (kWhole * kWhole);
    const auto lumaAt = [&](int x) {
        return static_cast<float>(luma[x]) * lumaPerLevel - f.lumaOffset;
    };
    const auto blueAt = [&](int c) {
        return static_cast<float>(blue[c * kChromaStep]) * chromaPerLevel - f.chromaOffset;
    };
    const auto redAt = [&](int c) {
        return static_cast<float>(red[c * kChromaStep]) * chromaPerLevel - f.chromaOffset;
    };
    for (int c = 0; c < count / 2; ++c) {
        const float cb = blueAt(c);
        const float cr = redAt(c);
        out[2 * c] = pixelOf(lumaAt(2 * c), cb, cr, f);
        out[2 * c + 1] = pixelOf(lumaAt(2 * c + 1), cb, cr, f);
    }
    if (count % 2 != 0) {
        out[count - 1] = pixelOf(lumaAt(count - 1), blueAt(count / 2), redAt(count / 2), f);
    }
}

std::uint32_t* rowOf(const BgraPicture& picture, int y) {
    return reinterpret_cast<std::uint32_t*>(picture.topRow + y * picture.rowBytes);
}

void fillBlack(std::uint32_t* row, int from, int to) {
    std::fill(row + from, row + to, kOpaqueBlack);
}

// Row `y` of the placed rectangle, black beside it.
std::uint32_t* placedRow(const BgraPicture& picture, const Placement& place, int y) {
    std::uint32_t* row = rowOf(picture, place.y + y);
    fillBlack(row, 0, place.x);
    fillBlack(row, place.x + place.width, picture.width);
    return row + place.x;
}

[[gnu::always_inline]] inline void drawScaledRows(const Yuv420Frame& frame,
                                                  const RgbFactors& factors, const Placement& place,
                                                  const BgraPicture& picture) {
    const int chromaWidth = (frame.width + 1) / 2;
    const bool interleaved = frame.chromaStep != 1;
    const ColumnTaps columns = columnTapsFor(frame, place.width);
    // Blended rows with room for the copies past their last samples.
    std::vector<std::uint16_t> lumaRow(frame.width + 1);
    std::vector<std::uint16_t> chromaRow(2 * (chromaWidth + 1));
    std::vector<std::int32_t> luma(place.width);
    std::vector<std::int32_t> blue(place.width);
    std::vector<std::int32_t> red(place.width);
    for (int y = 0; y < place.height; ++y) {
        const Tap tap = rowTapFor(y, place.height, frame.height);
        blendRows(frame.luma + tap.first * frame.lumaRowBytes,
                  frame.luma + tap.second * frame.lumaRowBytes, tap.weight, frame.width,
                  lumaRow.data());
        lumaRow[frame.width] = lumaRow[frame.width - 1];
        const std::ptrdiff_t upper = (tap.first / 2) * frame.chromaRowBytes;
        const std::ptrdiff_t lower = (tap.second / 2) * frame.chromaRowBytes;
        if (interleaved) {
            blendRows(frame.blue + upper, frame.blue + lower, tap.weight, 2 * chromaWidth,
                      chromaRow.data());
        } else {
            blendSeparateRows(frame.blue + upper, frame.blue + lower, frame.red + upper,
                              frame.red + lower, tap.weight, chromaWidth, chromaRow.data());
        }
        chromaRow[2 * chromaWidth] = chromaRow[2 * chromaWidth - 2];
        chromaRow[2 * chromaWidth + 1] = chromaRow[2 * chromaWidth - 1];
        blendLumaColumns(lumaRow.data(), columns, luma.data());
        blendChromaColumns(chromaRow.data(), columns, blue.data(), red.data());
        convertRow(luma.data(), blue.data(), red.data(), place.width, factors,
                   placedRow(picture, place, y));
    }
}

[[gnu::always_inline]] inline void drawUnscaledRows(const Yuv420Frame& frame,
                                                    const RgbFactors& factors,
                                                    const Placement& place,
                                                    const BgraPicture& picture) {
    for (int y = 0; y < place.height; ++y) {
        const std::uint8_t* luma = frame.luma + y * frame.lumaRowBytes;
        const std::ptrdiff_t chroma = (y / 2) * frame.chromaRowBytes;
        std::uint32_t* row = placedRow(picture, place, y);
        if (frame.chromaStep == 1) {
            convertUnscaledRow<1>(luma, frame.blue + chroma, frame.red + chroma, place.width,
                                  factors, row);
        } else {
            convertUnscaledRow<2>(luma, frame.blue + chroma, frame.red + chroma, place.width,
                                  factors, row);
        }
    }
}

}  // namespace

BRELK_PICTURE_KERNEL void drawYuv420(const Yuv420Frame& frame, const YuvMatrix& matrix,
                                     const Placement& place, const BgraPicture& picture) {
    const RgbFactors factors(matrix);
    for (int y = 0; y < place.y; ++y) {
        fillBlack(rowOf(picture, y), 0, picture.width);
    }
    if (place.width == frame.width && place.height == frame.height) {
        drawUnscaledRows(frame, factors, place, picture);
    } else {
        drawScaledRows(frame, factors, place, picture);
    }
    for (int y = place.y + place.height; y < picture.height; ++y) {
        fillBlack(rowOf(picture, y), 0, picture.width);
    }
}

}  // namespace frame_source
