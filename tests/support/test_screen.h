#pragma once

// Whether the tests run on the high-DPI screen (--scaled).
bool onScaledScreen();
