#pragma once

// Which camera the capture windows connect to. Without a call here, driver
// 0 is the first camera of the machine. Free of Qt.

// Driver 0 becomes the GStreamer source described, e.g.
// "videotestsrc pattern=ball ! video/x-raw,width=320,height=240", for a
// program that shows a scene of its own in place of a camera.
void useCameraSource(const char* sourceDescription);
