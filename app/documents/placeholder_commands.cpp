/*
 * Maps each placeholder menu command to the string resource of the bracketed name it inserts,
 * using a fixed table.
 */
#include "app/documents/placeholder_commands.h"

#include "resources/resource.h"

namespace {

/// The placeholder each command inserts: the string of its bracketed name.
struct PlaceholderCommand {
    UINT nCommand;
    UINT nString;
};
// There are eleven entries, one for each merge field; their order does not matter because lookup
// goes by command.
constexpr PlaceholderCommand g_aPlaceholders[] = {
    {ID_INSERT_CUSTOMER_NUMBER, IDS_PLACEHOLDER_NUMBER},
    {ID_INSERT_COMPANY, IDS_PLACEHOLDER_COMPANY},
    {ID_INSERT_COMPANY_LINE, IDS_PLACEHOLDER_COMPANY2},
    {ID_INSERT_NAME, IDS_PLACEHOLDER_NAME},
    {ID_INSERT_STREET, IDS_PLACEHOLDER_STREET},
    {ID_INSERT_CITY, IDS_PLACEHOLDER_TOWN},
    {ID_INSERT_COUNTRY, IDS_PLACEHOLDER_COUNTRY},
    {ID_INSERT_SALUTATION, IDS_PLACEHOLDER_SALUTATION},
    {ID_INSERT_FIRST_NAME, IDS_PLACEHOLDER_FIRST_NAME},
    {ID_INSERT_LAST_NAME, IDS_PLACEHOLDER_LAST_NAME},
    {ID_INSERT_DATE_FIELD, IDS_PLACEHOLDER_DATE},
};

} // namespace

UINT PlaceholderStringOfCommand(UINT nCommand)
{
    // This is a linear scan, and the first entry that carries the command supplies its string.
    for (const PlaceholderCommand& entry : g_aPlaceholders) {
        if (entry.nCommand == nCommand)
            return entry.nString;
    }
    // A result of 0 tells the caller that the command inserts no placeholder.
    return 0;
}
