#pragma once

// What the main window asks of the contact list page when the page wants the current letter
// printed for its contacts: the page sends ID_PRINT_FOR_CONTACTS with its window in lParam, and
// the main window reaches the page through this interface, knowing no page class.

#include <vector>

#include "platform/mfc/mfc.h"

#include "app/contacts/contact_list_rules.h"

/// The selection and the marks of a list of contacts, as they stand on the screen.
class IContactListSource {
public:
    virtual ~IContactListSource() = default;

    /// The contact id of the first selected row; 0 without a selection.
    virtual DWORD GetFirstSelectedId() = 0;
    /// The checked rows in row order.
    virtual std::vector<ContactListRow> GetCheckedRows() = 0;
};
