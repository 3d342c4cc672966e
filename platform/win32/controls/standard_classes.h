#pragma once

// Registration of the control classes the layer implements, under the names templates use.

namespace platform::controls {

/// Registers every standard control class that is not registered yet ("Button", "Static",
/// "Edit", "SysTabControl32", "msctls_statusbar32"). Safe to call again and from several threads;
/// InitCommonControls(Ex), the MFC start-up and tests call it.
void register_standard_classes();

} // namespace platform::controls
