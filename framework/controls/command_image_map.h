#pragma once

// Ties command ids to images of the built-in icon strip, so that menus, tool bars and image
// buttons show the same picture for the same command. The application fills the map during
// start-up; only the user-interface thread uses it.

#include "platform/mfc/mfc.h"

/// One slot of the map; a command id of 0 marks a free slot.
struct CommandImageSlot {
    WORD wImage;
    WORD wCommandId;
};

/// The map's 300 slots. It is cleared once more at the first store or lookup, so entries written
/// into it directly before then do not count.
extern CommandImageSlot CommandImageMap[300];

/// Stores, replaces or removes the image of a command: a non-negative image replaces the
/// command's image or goes into the first free slot (nothing happens when the map is full); a
/// negative image frees the command's slot. Ids and images above 0xFFFF, which a slot cannot
/// hold, and the id 0, which marks free slots, change nothing.
void SetCommandImage(UINT nCommandId, int nImage);

/// The stored image of the command (0..65535), or -1 when it has none.
int GetCommandImage(UINT nCommandId);
