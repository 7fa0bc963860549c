#pragma once

// The page's picture as a JPEG file's bytes.

#include <string>

#include "web/watch_view.h"

namespace web {

// Empty when it cannot be encoded.
std::string pictureJpeg(const Picture& picture);

}  // namespace web
