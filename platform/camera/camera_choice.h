#pragma once

// Inside the platform layer only: the source each capture driver index
// stands for.

#include "source/source_name.h"

namespace platform {

// What driver 0 stands for; without a choice, the machine's first camera.
frame_source::SourceName& chosenSource();

// The source of capture driver `driver`: the cameras after a chosen camera
// of the machine in the list's order, otherwise driver 0 alone.
frame_source::SourceName sourceOfDriver(int driver);

}  // namespace platform
