#include "ui/analysis_rect.h"

RECT analysisRect = {0, 0, 0, 0};
bool analysisRectTaken = false;
