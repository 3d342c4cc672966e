#pragma once

// Invoicing versions 10 and 11 can keep their customers and options in the maker's online record
// store instead of local files. When the sibling's settings enable it for this computer, the
// process's data store reads them from there.

#include "platform/mfc/mfc.h"

/// For the sources of invoicing versions 10 and 11 (the version g_ContactTyp names): reads the
/// drive account from the sibling's "daten/local.ini" and, when it is enabled, registers the
/// customers ("b10_kunden") and the sibling's options ("b10_option", read only) with the data
/// store and connects it. TRUE for any other source, when the account is not enabled, and when
/// the store is ready (also offline by the user's choice); FALSE without the sibling's folder and
/// when the connection was given up.
BOOL ConnectInvoicing10Data(int nSourceType);
