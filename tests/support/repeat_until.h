#pragma once

// Waiting on something that happens on another thread or process, with a
// limit, so that a fault fails the test instead of hanging it.

#include <chrono>
#include <functional>

// Runs step until it returns true, at most limit long; whether it did.
bool repeatUntil(const std::function<bool()>& step, std::chrono::milliseconds limit);

// Looks at condition every 20 ms, at most limit long, for what another
// process does; whether it came true.
bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
