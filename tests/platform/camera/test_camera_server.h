#pragma once

// For tests: a network camera on 127.0.0.1 that serves a solid colour and
// can be switched off and on again on the same port.

#include <string>

class TestCameraServer {
  public:
    virtual ~TestCameraServer() = default;
    // Serves `rgb` (0xRRGGBB); false when the server could not listen.
    virtual bool start(unsigned rgb) = 0;
    // From the next start on, serves only a client that logs in so.
    virtual void requireLogin(const std::string& user, const std::string& password) = 0;
    // Drops every client and stops listening.
    virtual void stop() = 0;
    // Where the camera is found once started.
    virtual std::string uri() const = 0;
};

// A port on 127.0.0.1 on which nobody listens, as a camera that is off.
int closedLoopbackPort();
// A port on 127.0.0.1 that takes connections and never answers, as a camera
// that hangs. It listens until the test program ends.
int silentLoopbackPort();
