#include "platform/camera/camera_source.h"

#include <gst/gst.h>

namespace platform {
namespace {

// Cameras send raw video or, at larger sizes on many webcams, only JPEG; a
// device that offers either is a camera.
constexpr const char* kCameraCaps = "video/x-raw; image/jpeg";

GstElement* sourceOfDevice(int index) {
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    GstCaps* caps = gst_caps_from_string(kCameraCaps);
    gst_device_monitor_add_filter(monitor, "Video/Source", caps);
    gst_caps_unref(caps);

    // Without start() this is one probe of the devices present now.
    GList* devices = gst_device_monitor_get_devices(monitor);
    auto* device = static_cast<GstDevice*>(g_list_nth_data(devices, static_cast<guint>(index)));
    GstElement* source = device == nullptr ? nullptr : gst_device_create_element(device, nullptr);

    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
    return source;
}

GstElement* sourceOfDescription(const std::string& description) {
    // Caps at the end of a description, as in "videotestsrc ! video/x-raw,width=320",
    // belong to a link, so the description is closed with an element that
    // passes everything on.
    const std::string closed = description + " ! identity";
    GError* error = nullptr;
    GstElement* source = gst_parse_bin_from_description(closed.c_str(), TRUE, &error);
    if (error != nullptr) {
        g_error_free(error);
        if (source != nullptr) {
            gst_object_unref(gst_object_ref_sink(source));
        }
        return nullptr;
    }
    return source;
}

}  // namespace

CameraChoice& cameraChoice() {
    static CameraChoice choice;
    return choice;
}

GstElement* makeCameraSource(int driver) {
    if (driver < 0) {
        return nullptr;
    }
    const CameraChoice& choice = cameraChoice();
    switch (choice.cameras) {
        case CameraChoice::Cameras::kSystem:
            return sourceOfDevice(driver);
        case CameraChoice::Cameras::kDescribedSource:
            return driver == 0 ? sourceOfDescription(choice.sourceDescription) : nullptr;
        case CameraChoice::Cameras::kNone:
            return nullptr;
    }
    return nullptr;
}

}  // namespace platform
