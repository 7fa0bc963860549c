#pragma once

// For tests: the real program on the network camera or recording at a URI.

#include <chrono>
#include <functional>
#include <string>

#include "program_run.h"

class CameraUriRun : public ProgramRun {
  protected:
    // Runs the program until its windows are up or it said that the source
    // did not open.
    bool runOn(const std::string& uri, const std::function<void()>& scenario);
    // Ticks until `condition` holds, at most `limit` long.
    bool tickUntil(const std::function<bool()>& condition, std::chrono::seconds limit);
    std::string inFolder(const char* name) const { return saveFolderPath() + "/" + name; }
};

// Every pixel read back within `tolerance` of `rgb` (0xRRGGBB).
bool wholePictureIs(unsigned rgb, int tolerance);
