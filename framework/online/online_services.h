#pragma once

// The online services as the program's frame and exit see them. Installed once at start-up,
// before the main window exists: the frame asks them for its cloud bar while it is being created,
// and libcurl must be made ready while the process has a single thread.

/// Makes libcurl ready, builds the data store (so that it outlives every static made later),
/// installs the frame's online services for the rest of the process and the exit's hook
/// (FinishOnlineServices). The service addresses are read at every use, not here.
void InstallOnlineServices();

/// What the exit runs before anything else goes: the store's live channel is ended while what
/// its worker touches still lives, the changed table caches are written while the store is
/// enabled, and the cloud queue's work in hand may end. Failures are ignored: the program is
/// ending.
void FinishOnlineServices();
