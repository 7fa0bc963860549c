add_library(platform STATIC
  window_registry.cpp
)
target_link_libraries(platform PUBLIC analysis Qt6::Widgets)
