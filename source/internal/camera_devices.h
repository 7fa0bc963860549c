#pragma once

// Inside the frame source library only: the machine's cameras as GStreamer's
// device monitor finds them.

#include <string>
#include <vector>

typedef struct _GstDevice GstDevice;

namespace frame_source {

// The cameras present now, in the monitor's order, each holding a reference
// that the list gives up when it goes. Empty when GStreamer cannot start.
class CameraDevices {
  public:
    CameraDevices();
    CameraDevices(const CameraDevices&) = delete;
    CameraDevices& operator=(const CameraDevices&) = delete;
    ~CameraDevices();

    const std::vector<GstDevice*>& devices() const { return devices_; }

  private:
    std::vector<GstDevice*> devices_;
};

// The device node of a camera, e.g. "/dev/video0"; empty when it has none.
std::string devicePathOf(GstDevice* device);

}  // namespace frame_source
