/*
 * Derives the editor's left and right margins from the default or a slot's stationery. Negatives
 * become 0, then the right margin shrinks first and the left second, to keep the minimum text
 * width.
 */
#include "app/documents/editor_margins.h"

#include <algorithm>

#include "app/documents/editor_units.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"

void GetEditorMarginsMm(int nSlot, int& nLeftMm, int& nRightMm)
{
    RECT rcMargins;
    if (nSlot < 0)
        rcMargins = CStammdaten().GetDefRand();
    else
        rcMargins = GetPapier(nSlot)->m_rand;
    nLeftMm = std::max(0, int(rcMargins.left));
    nRightMm = std::max(0, int(rcMargins.right));
    // Left 100 and right 100 give 100 + 100 + 20 - 210 = 10 excess, so the result is right 90,
    // left 100.
    const int nExcess = nLeftMm + nRightMm + EditorMinTextWidthMm - EditorPageWidthMm;
    if (nExcess > 0) {
        const int nFromRight = std::min(nExcess, nRightMm);
        nRightMm -= nFromRight;
        nLeftMm -= nExcess - nFromRight;
    }
}
