#pragma once

#include "platform/mfc/mfc.h"

/// The computer's name (at most 15 characters), read at the first successful request and kept
/// for the run; while it could not be read, every call asks again.
CString GetComputerNameString();
