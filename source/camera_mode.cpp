/*
 * Chooses one fixed mode for a camera from the caps it offers and writes that mode back as a caps
 * string. modesOf expands each raw or JPEG structure in system memory into every format, width,
 * height and candidate rate. modeOfChosenSize then picks a size, and bestOfKind finds the best raw
 * and the best JPEG rate at that size. chooseCameraMode takes the raw mode unless its rate is
 * below 15 while a JPEG mode exists. Rates are always compared as exact fractions in 64-bit
 * arithmetic.
 */
#include "source/internal/camera_mode.h"

#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

namespace frame_source {
namespace {

constexpr int kPreferredWidth = 640;
constexpr int kPreferredHeight = 480;
// What the main window shows of a frame.
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 480;
constexpr int kHighestFrames = 30;
// Below this a raw mode stutters, and the JPEG of the same size is taken.
constexpr int kSmoothFrames = 15;

struct Rate {
    int numerator = 0;
    int denominator = 1;
};

// a/b against n/1 without rounding: negative, zero or positive.
std::int64_t compareWithWhole(Rate rate, int whole) {
    // The denominator must be positive for the sign to be right. For example, 30000/1001 against
    // 30 gives 30000 - 30030 = -30, so that rate counts as within 30.
    return static_cast<std::int64_t>(rate.numerator) -
           static_cast<std::int64_t>(whole) * rate.denominator;
}

bool slowerThan(Rate a, Rate b) {
    // Cross-multiplying in 64 bits compares the fractions exactly with no overflow; 60/2 and 30/1
    // come out equal.
    return static_cast<std::int64_t>(a.numerator) * b.denominator <
           static_cast<std::int64_t>(b.numerator) * a.denominator;
}

Rate rateOf(const CameraMode& mode) {
    return {mode.framesNumerator, mode.framesDenominator};
}

// The highest rate up to 30 beats every other; past 30, the closer the
// better.
bool betterRate(Rate candidate, Rate best) {
    // With best 25/1 and candidate 60/1, only the best is within 30, so 25 stays. When both are
    // above 30, 50 beats 60; when both are within, the higher wins. Equal rates leave the earlier
    // mode as best.
    const bool candidateWithin = compareWithWhole(candidate, kHighestFrames) <= 0;
    const bool bestWithin = compareWithWhole(best, kHighestFrames) <= 0;
    if (candidateWithin != bestWithin) {
        return candidateWithin;
    }
    return candidateWithin ? slowerThan(best, candidate) : slowerThan(candidate, best);
}

// A field may hold one value or a list of them.
void forEachValue(const GValue* value, const std::function<void(const GValue*)>& visit) {
    if (value == nullptr) {
        return;
    }
    // Only lists are unpacked; a range or any other single value is passed to `visit` as it is,
    // and each caller skips the types it does not handle.
    if (GST_VALUE_HOLDS_LIST(value)) {
        for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
            visit(gst_value_list_get_value(value, i));
        }
        return;
    }
    visit(value);
}

std::vector<int> wholeNumbersOf(const GValue* value) {
    std::vector<int> numbers;
    forEachValue(value, [&numbers](const GValue* item) {
        // Int ranges are not ints, so a structure that gives its width or height as a range yields
        // no numbers and no modes.
        if (G_VALUE_HOLDS_INT(item)) {
            numbers.push_back(g_value_get_int(item));
        }
    });
    return numbers;
}

// A range stands for the rates that can win within it: both ends, and 30
// when it lies inside.
std::vector<Rate> ratesOf(const GValue* value) {
    if (value == nullptr) {
        // A structure with no framerate field still yields modes, each with rate 0/1; capsOf then
        // leaves the framerate out.
        return {Rate{}};
    }
    std::vector<Rate> rates;
    auto fraction = [](const GValue* item) {
        return Rate{gst_value_get_fraction_numerator(item),
                    gst_value_get_fraction_denominator(item)};
    };
    forEachValue(value, [&](const GValue* item) {
        if (GST_VALUE_HOLDS_FRACTION(item)) {
            rates.push_back(fraction(item));
        } else if (GST_VALUE_HOLDS_FRACTION_RANGE(item)) {
            const Rate lowest = fraction(gst_value_get_fraction_range_min(item));
            const Rate highest = fraction(gst_value_get_fraction_range_max(item));
            rates.push_back(lowest);
            rates.push_back(highest);
            // A range of 5/1 to 60/1 yields 5, 60 and 30, and betterRate then picks 30.
            if (compareWithWhole(lowest, kHighestFrames) <= 0 &&
                compareWithWhole(highest, kHighestFrames) >= 0) {
                rates.push_back(Rate{kHighestFrames, 1});
            }
        }
    });
    return rates;
}

std::vector<std::string> rawFormatsOf(const GstStructure* structure) {
    const GValue* value = gst_structure_get_value(structure, "format");
    if (value == nullptr) {
        // With no format field, one empty format keeps the structure's modes, and capsOf writes no
        // format for them.
        return {std::string()};
    }
    std::vector<std::string> formats;
    forEachValue(value, [&formats](const GValue* item) {
        // Entries that are not strings are dropped; a format list holding none of them yields no
        // modes.
        if (G_VALUE_HOLDS_STRING(item)) {
            formats.emplace_back(g_value_get_string(item));
        }
    });
    return formats;
}

bool inSystemMemory(const GstCaps* caps, guint index) {
    const GstCapsFeatures* features = gst_caps_get_features(caps, index);
    // Structures with caps features other than plain system memory are skipped.
    return features == nullptr ||
           gst_caps_features_is_equal(features, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY);
}

// Every fixed mode the caps offer, one per format, size and candidate rate.
std::vector<CameraMode> modesOf(const GstCaps* offered) {
    std::vector<CameraMode> modes;
    for (guint i = 0; i < gst_caps_get_size(offered); ++i) {
        const GstStructure* structure = gst_caps_get_structure(offered, i);
        const bool jpeg = gst_structure_has_name(structure, "image/jpeg");
        if ((!jpeg && !gst_structure_has_name(structure, "video/x-raw")) ||
            !inSystemMemory(offered, i)) {
            continue;
        }
        const std::vector<std::string> formats =
            jpeg ? std::vector<std::string>{std::string()} : rawFormatsOf(structure);
        const auto widths = wholeNumbersOf(gst_structure_get_value(structure, "width"));
        const auto heights = wholeNumbersOf(gst_structure_get_value(structure, "height"));
        const auto rates = ratesOf(gst_structure_get_value(structure, "framerate"));
        for (const std::string& format : formats) {
            for (int width : widths) {
                for (int height : heights) {
                    for (Rate rate : rates) {
                        modes.push_back(
                            {jpeg, format, width, height, rate.numerator, rate.denominator});
                    }
                }
            }
        }
    }
    return modes;
}

std::int64_t areaOf(const CameraMode& mode) {
    return static_cast<std::int64_t>(mode.width) * mode.height;
}

bool sameSize(const CameraMode& a, const CameraMode& b) {
    return a.width == b.width && a.height == b.height;
}

// A mode of the size to run at: 640x480, else the smallest that covers what
// the window shows, else the largest.
const CameraMode& modeOfChosenSize(const std::vector<CameraMode>& modes) {
    const CameraMode* smallestCovering = nullptr;
    // `modes` must not be empty, which chooseCameraMode checks first. Among equal areas the first
    // mode stays largest.
    const CameraMode* largest = &modes.front();
    for (const CameraMode& mode : modes) {
        // 640x480 covers the 600x480 window itself, so it returns at once. Otherwise, for example,
        // 800x600 is preferred over 1280x720, and a camera offering only 320x240 and 352x288 gets
        // 352x288.
        if (mode.width == kPreferredWidth && mode.height == kPreferredHeight) {
            return mode;
        }
        if (mode.width >= kWindowWidth && mode.height >= kWindowHeight &&
            (smallestCovering == nullptr || areaOf(mode) < areaOf(*smallestCovering))) {
            smallestCovering = &mode;
        }
        if (areaOf(mode) > areaOf(*largest)) {
            largest = &mode;
        }
    }
    return smallestCovering != nullptr ? *smallestCovering : *largest;
}

// The mode of that size and kind with the best rate; nullptr when the camera
// has none of that kind there.
const CameraMode* bestOfKind(const std::vector<CameraMode>& modes, const CameraMode& size,
                             bool jpeg) {
    const CameraMode* best = nullptr;
    for (const CameraMode& mode : modes) {
        // Size is matched on width and height only, whatever the format; among equal rates the
        // first mode found stays.
        if (sameSize(mode, size) && mode.jpeg == jpeg &&
            (best == nullptr || betterRate(rateOf(mode), rateOf(*best)))) {
            best = &mode;
        }
    }
    return best;
}

}  // namespace

bool CameraMode::operator==(const CameraMode& other) const {
    // Every field is compared, including the format string, so two modes differing only in format
    // are unequal.
    return std::tie(jpeg, format, width, height, framesNumerator, framesDenominator) ==
           std::tie(other.jpeg, other.format, other.width, other.height, other.framesNumerator,
                    other.framesDenominator);
}

std::optional<CameraMode> chooseCameraMode(const GstCaps* offered) {
    const std::vector<CameraMode> modes = modesOf(offered);
    if (modes.empty()) {
        return std::nullopt;
    }
    const CameraMode& size = modeOfChosenSize(modes);
    const CameraMode* raw = bestOfKind(modes, size, false);
    const CameraMode* jpeg = bestOfKind(modes, size, true);
    // For example, raw 640x480 at 10/1 beside JPEG at 30/1 picks the JPEG. Because `size` is
    // itself one of the modes, at least one kind exists at that size, so when `raw` is null `jpeg`
    // is not.
    if (raw != nullptr && (jpeg == nullptr || compareWithWhole(rateOf(*raw), kSmoothFrames) >= 0)) {
        return *raw;
    }
    return *jpeg;
}

std::string capsOf(const CameraMode& mode) {
    // A result looks like "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1".
    std::string caps = mode.jpeg ? "image/jpeg" : "video/x-raw";
    if (!mode.format.empty()) {
        caps += ",format=" + mode.format;
    }
    caps += ",width=" + std::to_string(mode.width) + ",height=" + std::to_string(mode.height);
    // A numerator of 0 comes from a structure without a framerate, and the framerate is then left
    // out.
    if (mode.framesNumerator > 0) {
        caps += ",framerate=" + std::to_string(mode.framesNumerator) + "/" +
                std::to_string(mode.framesDenominator);
    }
    return caps;
}

}  // namespace frame_source
