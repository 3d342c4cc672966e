#pragma once

// The state images a list view makes for itself when LVS_EX_CHECKBOXES is switched on and no
// state image list was given: image 0 an empty box (state image 1, unchecked), image 1 a box
// with a tick (state image 2, checked), 16 x 16 with a transparent surround.

#include "platform/win32/controls/image_list.h"

namespace platform::controls {

/// A new list owned by the caller; null if the image list could not be made.
HIMAGELIST create_check_images();
/// Destroys a list made by create_check_images; nothing for null.
void destroy_check_images(HIMAGELIST images);

} // namespace platform::controls
