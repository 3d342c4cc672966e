#pragma once

// What the program shows when it starts: the first page, the document and the contact to make
// current. The decision only weighs what the start-up has gathered (the hand-over of a sibling
// program, the answer of the open dialog, the remembered ids), so it needs no window.

#include "platform/mfc/mfc.h"

/// What the start-up knows before it decides.
struct StartupInputs {
    /// The contact the hand-over file named, 0 for none.
    DWORD m_nHandoverContactId = 0;
    /// Whether the hand-over file limited the contact list; the list then opens first.
    BOOL m_bHandoverFilter = FALSE;
    /// Whether "/open" was given and its dialog was confirmed.
    BOOL m_bOpen = FALSE;
    /// The document chosen in that dialog, 0 for "Neues Dokument".
    DWORD m_nOpenedDocId = 0;
    /// The settings "RememberDoc" and "LastDocID".
    BOOL m_bRememberDoc = FALSE;
    DWORD m_nLastDocId = 0;
    /// The settings "RememberContact" and "LastContactID".
    BOOL m_bRememberContact = FALSE;
    DWORD m_nLastContactId = 0;
};

/// What the start-up then does.
struct StartupState {
    /// The page shown first (ShellPageId).
    int m_nFirstPage = 0;
    /// The document record to load, 0 for none.
    DWORD m_nDocumentId = 0;
    /// The contact to load, 0 for none.
    DWORD m_nContactId = 0;
};

/// The first page is the contact list after a handed-over list filter, else the preview after
/// "/open", else the editor. A handed-over contact wins over the remembered one unless a filter
/// came with it; "/open" decides the document alone, even for a new one.
StartupState ChooseStartupState(const StartupInputs& inputs);
