# The capture window and its camera pipeline on GStreamer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)

add_library(platform_camera STATIC
  vfw.cpp
  capture_window.cpp
  camera_stream.cpp
  camera_source.cpp
)
target_link_libraries(platform_camera PUBLIC platform PRIVATE platform_bmp PkgConfig::GSTREAMER)
