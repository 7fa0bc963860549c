#pragma once

#include "platform/api/win_types.h"

// The analysis window's client area, taken at its first paint; the tick asks
// for repaints of it. Empty until then, so no tick asks for an early paint.
extern RECT analysisRect;
extern bool analysisRectTaken;
