#pragma once

#include <string>

// Which of the kernel builds the loader bound on this processor, told by the
// same processor checks as its choice among the builds the program lists,
// and which form of the background filter runs.
std::string chosenKernelBuild();
std::string chosenBackgroundFilter();
