#pragma once
// The main of the Google Benchmark programs here: offscreen Qt application, host components registered,
// the benchmarks run, then the library's state released while the application is still there.
#include <functional>

namespace benchsupport {

// Runs before the library's state is released at the end of main: for what a program keeps that must go
// while the application still exists (a library object held in a function's static, say).
void atShutdown(std::function<void()> release);

} // namespace benchsupport
