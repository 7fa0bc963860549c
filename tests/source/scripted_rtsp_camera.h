#pragma once

// For tests: an RTSP camera on 127.0.0.1 that speaks just enough of the
// protocol for rtspsrc (OPTIONS, DESCRIBE, SETUP, PLAY) and then sends one
// small JPEG picture over and over, interleaved on the connection, as its
// behaviour says: at another pace than its timestamps, falling silent while
// keeping the connection, refusing the login until it is told otherwise.
// One connection at a time; it stops with the test.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

struct RtspCameraBehaviour {
    // Frames sent a second, whatever their timestamps say.
    int framesSentPerSecond = 25;
    // Frames a second their timestamps count.
    int framesPerTimestampSecond = 25;
    // After this many frames of a connection nothing more is sent, but the
    // connection stays open; negative: frames go on.
    int framesBeforeSilence = -1;
    // Answers requests that come while it sends frames (keep-alives, the
    // teardown); many cameras leave them unanswered.
    bool answersWhileSending = true;
    // Asks for a login ("admin", "secret") and refuses every other one.
    bool asksForLogin = false;
};

class ScriptedRtspCamera {
  public:
    explicit ScriptedRtspCamera(const RtspCameraBehaviour& behaviour);
    ~ScriptedRtspCamera();
    ScriptedRtspCamera(const ScriptedRtspCamera&) = delete;
    ScriptedRtspCamera& operator=(const ScriptedRtspCamera&) = delete;

    // rtsp://127.0.0.1:PORT/live
    std::string uri() const;
    // rtsp://admin:secret@127.0.0.1:PORT/live
    std::string uriWithLogin() const;
    // From now on the login is refused as wrong, or taken again.
    void refuseLogins(bool refuse) { refusingLogins_ = refuse; }
    // Connections taken so far, and logins refused.
    int connections() const { return connections_; }
    int refusedLogins() const { return refusedLogins_; }

  private:
    void serve();
    void converse(int client);
    void stream(int client);

    RtspCameraBehaviour behaviour_;
    int listening_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refusingLogins_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> refusedLogins_{0};
    std::thread thread_;
};

// One RTP packet carrying a 64 x 48 JPEG picture (payload type 26), made
// once by GStreamer.
const std::string& smallJpegRtpPacket();
