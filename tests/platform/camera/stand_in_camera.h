#pragma once

// The one camera of the stand-in camera plugin, as the device monitor lists
// it. The plugin is loaded from STAND_IN_CAMERA_PLUGIN.

constexpr char kStandInCameraName[] = "Stand-in camera";
constexpr char kStandInCameraPath[] = "/dev/stand-in-camera";
