// A GStreamer plugin with one camera for tests: its device provider offers a
// device with the mode list of a USB 2 HD webcam, and the device's source is
// a live test picture that takes whichever of those modes it is held to.
// Left to itself that source runs at 320x240, so a picture of another size
// shows the mode the camera was set to.

#include <gst/gst.h>

#include "tests/platform/camera/stand_in_camera.h"

namespace {

constexpr char kModes[] =
    "video/x-raw, format=(string)YUY2, width=(int)1920, height=(int)1080, "
    "framerate=(fraction)5/1; "
    "video/x-raw, format=(string)YUY2, width=(int)1280, height=(int)720, "
    "framerate=(fraction)10/1; "
    "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480, "
    "framerate=(fraction){ 30/1, 15/1 }; "
    "video/x-raw, format=(string)YUY2, width=(int)320, height=(int)240, "
    "framerate=(fraction){ 30/1, 15/1 }; "
    "image/jpeg, width=(int)1920, height=(int)1080, framerate=(fraction)30/1; "
    "image/jpeg, width=(int)1280, height=(int)720, framerate=(fraction)30/1";

}  // namespace

struct StandInDevice {
    GstDevice parent;
};
struct StandInDeviceClass {
    GstDeviceClass parentClass;
};
G_DEFINE_TYPE(StandInDevice, stand_in_device, GST_TYPE_DEVICE)

static GstElement* stand_in_device_create_element(GstDevice*, const gchar* name) {
    GstElement* source = gst_element_factory_make("videotestsrc", name);
    if (source != nullptr) {
        g_object_set(source, "is-live", TRUE, nullptr);
    }
    return source;
}

static void stand_in_device_class_init(StandInDeviceClass* deviceClass) {
    GST_DEVICE_CLASS(deviceClass)->create_element = stand_in_device_create_element;
}

static void stand_in_device_init(StandInDevice*) {}

struct StandInProvider {
    GstDeviceProvider parent;
};
struct StandInProviderClass {
    GstDeviceProviderClass parentClass;
};
G_DEFINE_TYPE(StandInProvider, stand_in_provider, GST_TYPE_DEVICE_PROVIDER)

static GList* stand_in_provider_probe(GstDeviceProvider*) {
    GstCaps* caps = gst_caps_from_string(kModes);
    GstStructure* properties =
        gst_structure_new("properties", "device.path", G_TYPE_STRING, kStandInCameraPath, nullptr);
    gpointer device =
        g_object_new(stand_in_device_get_type(), "display-name", kStandInCameraName, "device-class",
                     "Video/Source", "caps", caps, "properties", properties, nullptr);
    gst_caps_unref(caps);
    gst_structure_free(properties);
    return g_list_append(nullptr, device);
}

static void stand_in_provider_class_init(StandInProviderClass* providerClass) {
    GstDeviceProviderClass* provider = GST_DEVICE_PROVIDER_CLASS(providerClass);
    provider->probe = stand_in_provider_probe;
    gst_device_provider_class_set_static_metadata(provider, kStandInCameraName, "Video/Source",
                                                  "One camera for tests", "brelk");
}

static void stand_in_provider_init(StandInProvider*) {}

static gboolean registerStandInCamera(GstPlugin* plugin) {
    return gst_device_provider_register(plugin, "standincamera", GST_RANK_PRIMARY,
                                        stand_in_provider_get_type());
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, standincamera, "One camera for tests",
                  registerStandInCamera, "1.0", "LGPL", "brelk", "brelk tests")
