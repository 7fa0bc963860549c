#pragma once

// A camera's outages told on standard error, one line each, beside the
// program's silent reconnection.

#include <string>

#include "source/live_source.h"

class OutageLine : public frame_source::OutageListener {
  public:
    // "brelk: rtsp://cam/live: connection refused: ..."
    void sourceLost(const std::string& source, const std::string& reason) override;
    void sourceBack(const std::string& source) override;
};
