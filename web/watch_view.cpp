/*
 * Stands between the tick, which publishes figures, the source's state, saved snapshots and, when
 * asked, its shown frame, and the server threads, which read copies of them. Figures, source and
 * snapshot list share mutex_. The picture has its own mutex, a wanted flag and a condition
 * variable, so that a frame is copied only after nextPicture() has asked for one since the last
 * copy.
 */
#include "web/watch_view.h"

#include <algorithm>
#include <cstring>

#include "analysis/snapshot.h"
#include "cli/command_line.h"
#include "messages/printable.h"

namespace web {

namespace {

void copyPicture(const VideoFrame& shown, Picture* picture) {
    // Packs rows tightly at four bytes a pixel, leaving out any padding in the frame's rowBytes:
    // width 640 gives 2560 bytes a row whatever the source's stride.
    const std::size_t rowBytes = static_cast<std::size_t>(shown.width) * 4;
    picture->pixels.resize(rowBytes * static_cast<std::size_t>(shown.height));
    for (int y = 0; y < shown.height; ++y) {
        std::memcpy(picture->pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    shown.topRow + shown.rowBytes * y, rowBytes);
    }
    picture->width = shown.width;
    picture->height = shown.height;
}

}  // namespace

WatchView::WatchView(std::string sourceName) {
    // A reason may quote the URI that the source was given, password and all.
    source_.name = withoutUserInformation(sourceName);
    source_.since = std::chrono::system_clock::now();
}

void WatchView::publishAnalysis(long analysis, const AnalysisSettings& settings,
                                const VideoFrame& shown) {
    Figures figures;
    figures.analysis = analysis;
    figures.total = totalVariation;
    figures.threshold = settings.threshold;
    std::copy(std::begin(zoneSums), std::end(zoneSums), figures.zones.begin());
    figures.nextNumber = imageNumber;
    figures.bandTopRow = kBandTop - 1;
    figures.bandBottomRow = bandBottom - 1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        figures_ = figures;
    }
    // exchange clears the request as it reads it, so one request gets one copy, and frames pass
    // uncopied while nobody has asked.
    if (pictureWanted_.exchange(false)) {
        {
            std::lock_guard<std::mutex> lock(pictureMutex_);
            copyPicture(shown, &picture_);
            picture_.analysis = analysis;
            pictureFresh_ = true;
        }
        pictureCame_.notify_all();
    }
}

void WatchView::publishSource(bool away, const std::string& reason) {
    // A repeat changes nothing: the same state, or away again for the same reason.
    if (tickAway_ == away && (!away || reason == tickReason_)) {
        return;
    }
    // Before the first report this counts as not away, so the first recovery reads Watching rather
    // than Back.
    const bool wasAway = tickAway_.value_or(false);
    tickAway_ = away;
    tickReason_ = reason;
    std::lock_guard<std::mutex> lock(mutex_);
    if (away) {
        source_.state = SourceState::Gone;
        source_.reason = withoutUserInformation(reason);
    } else {
        source_.state = wasAway ? SourceState::Back : SourceState::Watching;
    }
    // since marks when the state last changed: set on going away or coming back, kept when only
    // the reason of an absence changes.
    if (!away || !wasAway) {
        source_.since = std::chrono::system_clock::now();
    }
}

void WatchView::snapshotSaved(const std::string& path) {
    const std::optional<int> number = snapshotNumberOf(path);
    if (!number) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    snapshots_.push_front({*number, path, std::chrono::system_clock::now()});
    // Newest first, and only the last kListedSnapshots stay listed, so only those can be fetched.
    if (snapshots_.size() > kListedSnapshots) {
        snapshots_.pop_back();
    }
}

Figures WatchView::figures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return figures_;
}

SourceReport WatchView::source() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_;
}

std::vector<ListedSnapshot> WatchView::snapshots() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {snapshots_.begin(), snapshots_.end()};
}

std::optional<ListedSnapshot> WatchView::snapshot(int number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const ListedSnapshot& listed : snapshots_) {
        if (listed.number == number) {
            return listed;
        }
    }
    return std::nullopt;
}

bool WatchView::nextPicture(Picture* picture, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(pictureMutex_);
    // Clearing pictureFresh_ first means only a frame copied after this call can end the wait, not
    // one left from before.
    pictureFresh_ = false;
    pictureWanted_ = true;
    // On a timeout pictureWanted_ stays set, so the tick's next analysis still copies a frame.
    if (!pictureCame_.wait_for(lock, wait, [this] { return pictureFresh_; })) {
        return false;
    }
    // Both buffers keep their size from one picture to the next.
    picture->pixels.assign(picture_.pixels.begin(), picture_.pixels.end());
    picture->width = picture_.width;
    picture->height = picture_.height;
    picture->analysis = picture_.analysis;
    pictureFresh_ = false;
    return true;
}

std::optional<int> snapshotNumberOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::size_t kPrefix = 2;
    const std::size_t dot = name.find('.');
    // Names are "xx", digits, then a dot: "xx0042.jpg" gives 42, while "xx.jpg", "xx0.jpg" and
    // names with no dot give nothing.
    if (name.compare(0, kPrefix, "xx") != 0 || dot == std::string::npos || dot <= kPrefix) {
        return std::nullopt;
    }
    const std::string digits = name.substr(kPrefix, dot - kPrefix);
    int number = 0;
    if (digits.find_first_not_of("0123456789") != std::string::npos ||
        !cli::parseWholeNumber(digits.c_str(), &number) || number < 1) {
        return std::nullopt;
    }
    return number;
}

}  // namespace web
