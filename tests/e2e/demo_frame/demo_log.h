#pragma once

// Where the demo frame reports what happens: pages shown, commands, dialogs opened and closed and
// the bar items' screen rectangles, one line each. The end-to-end program prints the lines for its
// driver; without a sink they go nowhere. Any thread may write.

#include <string>

using DemoLogSink = void (*)(const std::string& line);

/// Installs the sink; null drops the lines.
void SetDemoLogSink(DemoLogSink pfnSink);
/// Hands one line to the sink.
void DemoLog(const std::string& line);
