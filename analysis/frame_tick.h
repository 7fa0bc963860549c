#pragma once

// brelk's tick and analysis paint, the one form every program runs: the
// window program over what its main window shows, brelk-scan and
// brelk-watch over frames that come from elsewhere than the screen, on the
// same program-wide pictures and snapshot state, in the same order.

#include "analysis/snapshot.h"
#include "source/frame.h"

// One frame's pixels, as every program's source gives them: 32-bit pixels in
// the byte order blue, green, red, unused, top row first, rows `rowBytes`
// apart.
using VideoFrame = frame_source::PixelView;

// The analysis window's two settings.
struct AnalysisSettings {
    int threshold;
    int filter;
};

// Where a due snapshot goes: the handler saves the frame of the tick it is
// called in, at the source's own size, as brelk's tick would. Only the
// handler asks for that picture, so a tick without a snapshot never makes it.
class SnapshotHandler {
  public:
    virtual void snapshotDue(const DueSnapshot& due) = 0;

  protected:
    ~SnapshotHandler() = default;
};

// Where the background starts. brelk's is black and rises toward the scene
// over the first frames, so that its second analysis sees the whole scene
// as change; a program that runs unattended starts at the scene itself,
// which asks for nothing while it stays still.
enum class StartingBackground { Black, FirstFrame };

// What a tick works on: a source's newest frame.
class TickSource {
  public:
    // Takes the source's newest frame, which the rest of the tick works on.
    virtual void grabFrame() = 0;
    // Saves the frame grabbed as the due snapshot.
    virtual void saveFrame(const DueSnapshot& due) = 0;
    // Fills rawImage with the picture shown of it, bottom-up.
    virtual void readBack() = 0;

  protected:
    ~TickSource() = default;
};

// The main window's tick: grab, the snapshot asked for before it, read-back,
// grey and background.
void runTick(TickSource& source);
// The analysis paint's work with the window's settings: the filter value
// copied for the next tick, the band measured and marked, and the trigger.
void measureAndTrigger(const AnalysisSettings& settings);

// Everything as at a program's start: resetAnalysis, and the numbering back
// at 1 with no save folder chosen yet.
void startAnalysis(const AnalysisSettings& settings);

// Puts the analysis where brelk has it at start, for a new recording: black
// pictures, no snapshot asked for, no cooldown running, and the filter value
// a paint before the first frame would have copied; the background black or
// taken from the next frame's grey picture. The picture number goes on.
void resetAnalysis(const AnalysisSettings& settings, StartingBackground start);

// One tick and one paint over `frame`, the picture brelk's capture window
// shows. The snapshot that the previous frame's trigger asked for is handed
// over first, to be saved with this frame, as brelk writes it in the next
// tick; then the frame's top-left 600 x 480 goes into
// rawImage, bottom-up as the read-back leaves it (black where the frame is
// smaller), and grey, background, band and trigger follow. The cooldown
// therefore counts frames.
void tickFrame(const VideoFrame& frame, const AnalysisSettings& settings,
               SnapshotHandler& snapshots);
