/*
 * Finds the cameras with a single probe of GStreamer's device monitor, filtered to video sources
 * that offer raw or JPEG caps. CameraDevices holds a reference on each device it finds and drops
 * those references when it is destroyed. listCameras reads each device's display name, node path
 * and distinct sizes while that object lives, in the order the monitor returned them.
 */
#include "source/camera_list.h"

#include <gst/gst.h>

#include <algorithm>
#include <cstdint>

#include "source/internal/camera_devices.h"
#include "source/internal/gstreamer.h"

namespace frame_source {
namespace {

// Cameras send raw video or, at larger sizes on many webcams, only JPEG; a
// device that offers either is a camera.
constexpr const char* kCameraCaps = "video/x-raw; image/jpeg";

// V4L2 names its node "device.path", PipeWire "api.v4l2.path".
constexpr const char* kPathProperties[] = {"device.path", "api.v4l2.path"};

// A linear duplicate check; the first appearance of each size fixes its place before sorting.
void addSize(std::vector<CameraSize>& sizes, int width, int height) {
    const bool known = std::any_of(sizes.begin(), sizes.end(), [&](const CameraSize& size) {
        return size.width == width && size.height == height;
    });
    if (!known) {
        sizes.push_back({width, height});
    }
}

// Only caps structures whose width and height are plain ints are counted; gst_structure_get_int
// fails on ranges and lists, so those add no size.
std::vector<CameraSize> sizesOf(GstDevice* device) {
    std::vector<CameraSize> sizes;
    GstCaps* caps = gst_device_get_caps(device);
    if (caps == nullptr) {
        return sizes;
    }
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure* structure = gst_caps_get_structure(caps, i);
        int width = 0;
        int height = 0;
        if (gst_structure_get_int(structure, "width", &width) &&
            gst_structure_get_int(structure, "height", &height)) {
            addSize(sizes, width, height);
        }
    }
    gst_caps_unref(caps);
    // The area is computed in 64 bits so that the product of two large int sides cannot overflow.
    auto area = [](const CameraSize& size) {
        return static_cast<std::int64_t>(size.width) * size.height;
    };
    // The sort is stable, so sizes of equal area (640x480 and 480x640) keep the order the caps
    // listed them in.
    std::stable_sort(sizes.begin(), sizes.end(),
                     [&](const CameraSize& a, const CameraSize& b) { return area(a) < area(b); });
    return sizes;
}

std::string nameOf(GstDevice* device) {
    gchar* name = gst_device_get_display_name(device);
    std::string text = name == nullptr ? std::string() : name;
    g_free(name);
    return text;
}

}  // namespace

CameraDevices::CameraDevices() {
    // When GStreamer cannot start, devices_ stays empty and listCameras returns an empty list.
    if (!gstreamerStarted(nullptr)) {
        return;
    }
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    GstCaps* caps = gst_caps_from_string(kCameraCaps);
    gst_device_monitor_add_filter(monitor, "Video/Source", caps);
    gst_caps_unref(caps);

    // Without start() this is one probe of the devices present now.
    GList* found = gst_device_monitor_get_devices(monitor);
    for (GList* item = found; item != nullptr; item = item->next) {
        // The list's references move into devices_; g_list_free releases only the list cells, and
        // the destructor unrefs each device.
        devices_.push_back(static_cast<GstDevice*>(item->data));
    }
    g_list_free(found);
    gst_object_unref(monitor);
}

CameraDevices::~CameraDevices() {
    for (GstDevice* device : devices_) {
        gst_object_unref(device);
    }
}

std::string devicePathOf(GstDevice* device) {
    GstStructure* properties = gst_device_get_properties(device);
    if (properties == nullptr) {
        return {};
    }
    std::string path;
    // device.path is tried before api.v4l2.path, and the first one present wins.
    for (const char* property : kPathProperties) {
        const gchar* value = gst_structure_get_string(properties, property);
        if (value != nullptr) {
            path = value;
            break;
        }
    }
    // `value` points into `properties`, so it is copied into `path` before the structure is freed.
    gst_structure_free(properties);
    return path;
}

std::vector<CameraListing> listCameras() {
    // `cameras` must live through the loop, because the devices are borrowed from it.
    const CameraDevices cameras;
    std::vector<CameraListing> listing;
    for (GstDevice* device : cameras.devices()) {
        listing.push_back({nameOf(device), devicePathOf(device), sizesOf(device)});
    }
    return listing;
}

}  // namespace frame_source
