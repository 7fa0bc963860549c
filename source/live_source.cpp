#include "source/live_source.h"

#include "source/internal/failure_reason.h"
#include "source/internal/frame_pipeline.h"

namespace frame_source {
namespace {

// While waiting for the first frame the pipeline is looked at this often,
// so that a source that fails at once ends the wait at once.
constexpr std::chrono::milliseconds kFirstFramePoll{100};

}  // namespace

struct LiveSource::Connection {
    SourceName name;
    OutageListener* listener;
    std::unique_ptr<FramePipeline> pipeline;
    LiveState state = LiveState::kClosed;
    std::string failure;
    // Told to the listener, and not yet followed by frames.
    bool outageReported = false;
    // The frame open() waited for, until it is taken.
    FramePtr firstFrame;
    std::chrono::steady_clock::time_point nextRetry;

    Connection(const SourceName& sourceName, OutageListener* outageListener)
        : name(sourceName), listener(outageListener) {}

    // The pipeline stopped: a live source is away until a retry brings
    // frames again, a recording has shown what it holds.
    void lose(std::string reason) {
        pipeline.reset();
        nextRetry = std::chrono::steady_clock::now() + kRetryInterval;
        state = name.isLive() ? LiveState::kAway : LiveState::kEnded;
        if (!outageReported) {
            failure = std::move(reason);
        }
        if (listener != nullptr && !outageReported && !failure.empty()) {
            listener->sourceLost(name.forMessages(), failure);
        }
        outageReported = outageReported || !failure.empty();
    }

    void delivered() {
        state = LiveState::kRunning;
        failure.clear();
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
                lose(pipeline->failure());
                return false;
        }
        return false;
    }

    // A camera that was unplugged and plugged back in is found again. The
    // retry does not wait for a frame, so the caller never stalls on a
    // source that is still away; one that fails again is noticed later.
    void retryIfDue() {
        const auto now = std::chrono::steady_clock::now();
        if (state != LiveState::kAway || now < nextRetry) {
            return;
        }
        nextRetry = now + kRetryInterval;
        pipeline = std::make_unique<FramePipeline>(name, Delivery::kNewest);
    }
};

LiveSource::LiveSource(const SourceName& name, OutageListener* listener)
    : connection_(std::make_unique<Connection>(name, listener)) {}

LiveSource::~LiveSource() = default;

bool LiveSource::open() {
    Connection& connection = *connection_;
    connection.pipeline = std::make_unique<FramePipeline>(connection.name, Delivery::kNewest);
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
    connection.lose(reasonForNoFirstFrame(connection.name));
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
        connection.stillPlaying();
    } else if (connection.state != LiveState::kRunning) {
        connection.delivered();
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
