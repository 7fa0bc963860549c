#include "source/live_source.h"

#include <algorithm>

#include "source/internal/failure_reason.h"
#include "source/internal/frame_pipeline.h"
#include "source/internal/gstreamer.h"

namespace frame_source {
namespace {

// While waiting for the first frame the pipeline is looked at this often,
// so that a source that fails at once ends the wait at once.
constexpr std::chrono::milliseconds kFirstFramePoll{100};

}  // namespace

struct LiveSource::Connection {
    SourceName name;
    OutageListener* listener;
    std::chrono::seconds stallLimit;
    std::unique_ptr<FramePipeline> pipeline;
    LiveState state = LiveState::kClosed;
    std::string failure;
    // Told to the listener, and not yet followed by frames.
    bool outageReported = false;
    // The frame open() waited for, until it is taken.
    FramePtr firstFrame;
    std::chrono::steady_clock::time_point nextRetry;
    // The wait before the next retry of a failure that lasts; doubles with
    // each one.
    std::chrono::milliseconds lastingWait = kRetryInterval;
    // When the pipeline was made or last delivered a frame.
    std::chrono::steady_clock::time_point lastProgress;

    Connection(const SourceName& sourceName, OutageListener* outageListener,
               std::chrono::seconds limit)
        : name(sourceName), listener(outageListener), stallLimit(limit) {}

    void startPipeline() {
        pipeline = std::make_unique<FramePipeline>(name, Delivery::kNewest);
        lastProgress = std::chrono::steady_clock::now();
    }

    // The pipeline stopped: a live source is away until a retry brings
    // frames again, a recording has shown what it holds. The listener
    // hears of each outage, and again when its reason changes.
    void lose(std::string reason, bool lasting = false) {
        // Let go of once the loss is said: a stuck one may take a while.
        const std::unique_ptr<FramePipeline> ending = std::move(pipeline);
        const auto now = std::chrono::steady_clock::now();
        if (lasting) {
            nextRetry = now + lastingWait;
            lastingWait = std::min(lastingWait * 2, kLongestRetryInterval);
        } else {
            nextRetry = now + kRetryInterval;
            lastingWait = kRetryInterval;
        }
        state = name.isLive() ? LiveState::kAway : LiveState::kEnded;
        if (reason.empty() || (outageReported && reason == failure)) {
            return;
        }
        failure = std::move(reason);
        outageReported = true;
        GST_INFO("%s lost: %s", name.forMessages().c_str(), failure.c_str());
        if (listener == nullptr) {
            return;
        }
        if (lasting) {
            listener->sourceLostForLonger(name.forMessages(), failure);
        } else {
            listener->sourceLost(name.forMessages(), failure);
        }
    }

    void delivered() {
        state = LiveState::kRunning;
        failure.clear();
        lastingWait = kRetryInterval;
        lastProgress = std::chrono::steady_clock::now();
        if (outageReported && listener != nullptr) {
            listener->sourceBack(name.forMessages());
        }
        outageReported = false;
    }

    // True while the pipeline plays; otherwise it is given up.
    bool stillPlaying() {
        switch (pipeline->status()) {
            case PipelineStatus::kPlaying:
                return true;
            case PipelineStatus::kEnded:
                lose(name.isLive() ? "the stream ended" : std::string());
                return false;
            case PipelineStatus::kFailed:
                lose(pipeline->failure(), pipeline->failureLasts());
                return false;
        }
        return false;
    }

    // A camera that keeps its connection but sends nothing, or trickles a
    // reply that never ends, is lost as one that went away: after the stall
    // limit once it sent frames, after the first frame's wait before.
    bool stalled() {
        const bool running = state == LiveState::kRunning;
        const auto limit = running ? std::chrono::milliseconds(stallLimit) : kFirstFrameTimeout;
        if (!name.isLive() || std::chrono::steady_clock::now() - lastProgress < limit) {
            return false;
        }
        lose(running ? reasonForStall(stallLimit.count()) : noFirstFrame());
        return true;
    }

    std::string noFirstFrame() const {
        return reasonForNoFirstFrame(
            name, std::chrono::duration_cast<std::chrono::seconds>(kFirstFrameTimeout).count());
    }

    // A camera that was unplugged and plugged back in is found again. The
    // retry does not wait for a frame, so the caller never stalls on a
    // source that is still away; one that fails again is noticed later.
    void retryIfDue() {
        const auto now = std::chrono::steady_clock::now();
        if (state != LiveState::kAway || pipeline || now < nextRetry) {
            return;
        }
        startPipeline();
    }
};

LiveSource::LiveSource(const SourceName& name, OutageListener* listener,
                       std::chrono::seconds stallLimit)
    : connection_(std::make_unique<Connection>(name, listener, stallLimit)) {}

LiveSource::~LiveSource() = default;

bool LiveSource::open() {
    Connection& connection = *connection_;
    connection.startPipeline();
    connection.state = LiveState::kRunning;
    const auto deadline = std::chrono::steady_clock::now() + kFirstFrameTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if ((connection.firstFrame = connection.pipeline->take(kFirstFramePoll))) {
            connection.delivered();
            return true;
        }
        if (!connection.stillPlaying()) {
            return false;
        }
    }
    connection.lose(connection.noFirstFrame());
    return false;
}

FramePtr LiveSource::takeNewFrame(std::chrono::milliseconds wait) {
    Connection& connection = *connection_;
    if (connection.firstFrame) {
        return std::move(connection.firstFrame);
    }
    connection.retryIfDue();
    if (!connection.pipeline) {
        return nullptr;
    }
    FramePtr frame = connection.pipeline->take(wait);
    if (!frame) {
        if (connection.stillPlaying()) {
            connection.stalled();
        }
    } else if (connection.state != LiveState::kRunning) {
        connection.delivered();
    } else {
        connection.lastProgress = std::chrono::steady_clock::now();
    }
    return frame;
}

LiveState LiveSource::state() const {
    return connection_->state;
}

const std::string& LiveSource::failure() const {
    return connection_->failure;
}

const SourceName& LiveSource::name() const {
    return connection_->name;
}

}  // namespace frame_source
