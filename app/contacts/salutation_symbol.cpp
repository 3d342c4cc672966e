/*
 * Maps a salutation code to its icon-strip cell through one switch whose default branch gives the
 * company cell to every value the cases do not name.
 */
#include "app/contacts/salutation_symbol.h"

#include "app/contacts/kontakt_data.h"

namespace {

enum SalutationCell { kCellMan = 0, kCellWoman = 1, kCellCompany = 6, kCellFamily = 7 };

} // namespace

int GetSalutationSymbol(int nAnrede)
{
    switch (nAnrede) {
    case CKontaktData::AnredeHerr:
        return kCellMan;
    case CKontaktData::AnredeFrau:
    case CKontaktData::AnredeFraeulein:
        return kCellWoman;
    case CKontaktData::AnredeFamilie:
        return kCellFamily;
    default:
        return kCellCompany;
    }
}
