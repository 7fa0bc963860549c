#include "platform/camera/camera_source.h"

#include <gst/gst.h>

#include <optional>

#include "platform/camera/camera_list.h"
#include "platform/camera/camera_mode.h"
#include "platform/camera/uri_source.h"

namespace platform {
namespace {

// Left to itself a camera picks its own mode, on today's webcams often full
// HD, of which the window would show a corner; the filter holds it to the
// mode that shows the whole scene.
GstElement* sourceAtChosenMode(GstDevice* device) {
    GstElement* camera = gst_device_create_element(device, nullptr);
    GstCaps* offered = gst_device_get_caps(device);
    const std::optional<CameraMode> mode =
        offered == nullptr ? std::nullopt : chooseCameraMode(offered);
    if (offered != nullptr) {
        gst_caps_unref(offered);
    }
    if (camera == nullptr || !mode) {
        return camera;
    }
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* fixed = gst_caps_from_string(capsOf(*mode).c_str());
    g_object_set(filter, "caps", fixed, nullptr);
    gst_caps_unref(fixed);

    GstElement* source = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(source), camera, filter, nullptr);
    gst_element_link(camera, filter);
    GstPad* filtered = gst_element_get_static_pad(filter, "src");
    gst_element_add_pad(source, gst_ghost_pad_new("src", filtered));
    gst_object_unref(filtered);
    return source;
}

GstElement* sourceOfCamera(int index) {
    const CameraDevices cameras;
    if (index >= static_cast<int>(cameras.devices().size())) {
        return nullptr;
    }
    return sourceAtChosenMode(cameras.devices()[static_cast<size_t>(index)]);
}

GstElement* sourceOfDeviceNode(const std::string& path) {
    const CameraDevices cameras;
    for (GstDevice* device : cameras.devices()) {
        if (devicePathOf(device) == path) {
            return sourceAtChosenMode(device);
        }
    }
    return nullptr;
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
            return sourceOfCamera(choice.firstCamera + driver);
        case CameraChoice::Cameras::kDevice:
            return driver == 0 ? sourceOfDeviceNode(choice.devicePath) : nullptr;
        case CameraChoice::Cameras::kUri:
            return driver == 0 ? makeUriSource(choice.uri) : nullptr;
        case CameraChoice::Cameras::kDescribedSource:
            return driver == 0 ? sourceOfDescription(choice.sourceDescription) : nullptr;
        case CameraChoice::Cameras::kNone:
            return nullptr;
    }
    return nullptr;
}

}  // namespace platform
