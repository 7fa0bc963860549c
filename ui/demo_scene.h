#pragma once

// The scene brelk-demo shows in place of a camera: a ball sweeping across a
// still background and through the watched band, so that snapshots are saved
// as a real camera's would be. Not live: each grab finds a new frame at once.

#include <string>

inline std::string movingScene(int framesPerSecond = 25) {
    return "videotestsrc pattern=ball motion=sweep background-color=0xff404040 ! "
           "video/x-raw,width=640,height=480,framerate=" +
           std::to_string(framesPerSecond) + "/1";
}
