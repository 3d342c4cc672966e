#pragma once

// Registration of the control classes the layer implements, under the names templates use.

namespace platform::controls {

/// Registers every standard and common control class that is not registered yet (the names are
/// in common_controls.h). Safe to call again and from several threads;
/// InitCommonControls(Ex), the MFC start-up and tests call it.
void register_standard_classes();

} // namespace platform::controls
