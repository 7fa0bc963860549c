# The window system and dialog framework on Qt Widgets. Its headers that the
# program includes are free of Qt; the Qt side lives in the sources and in
# the headers marked as inside the platform layer.
add_library(platform STATIC
  window_registry.cpp
  handle_table.cpp
  last_error.cpp
  window.cpp
  window_text.cpp
  timer.cpp
  default_procedure.cpp
  dialog_keys.cpp
  key_codes.cpp
  dialog_navigation.cpp
  dialog_window.cpp
  dialog_builder.cpp
  dialog_template.cpp
  controls.cpp
  updown_control.cpp
  device_context.cpp
  gdi_objects.cpp
  gdi_bitmaps.cpp
  gdi_text.cpp
  paint.cpp
  icons.cpp
  object.cpp
  message_map.cpp
  wnd.cpp
  dialog.cpp
  data_exchange.cpp
  integer_text.cpp
  paint_dc.cpp
  app.cpp
  message_box.cpp
  startup.cpp
  testing.cpp
  program_entry.cpp
)
target_link_libraries(platform PUBLIC analysis Qt6::Widgets)

# The entry point, kept apart so that tests can link the platform and make
# their own Qt application.
add_library(platform_main OBJECT main.cpp)
target_link_libraries(platform_main PUBLIC platform)
