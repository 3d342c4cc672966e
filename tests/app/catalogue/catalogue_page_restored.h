#pragma once

// The catalogue page keeps its current rubric and the copied letter for the rest of the run, and
// the first page shown takes the rubric from the settings. A test that shows the page holds one of
// these, so that the next test finds both values as this one did.

#include "app/catalogue/katalog_dlg.h"

namespace app_test {

class CataloguePageRestored {
public:
    CataloguePageRestored() = default;
    ~CataloguePageRestored()
    {
        g_CatalogueRubric = m_nRubric;
        g_CatalogueCopiedId = m_dwCopiedId;
    }
    CataloguePageRestored(const CataloguePageRestored&) = delete;
    CataloguePageRestored& operator=(const CataloguePageRestored&) = delete;

private:
    int m_nRubric = g_CatalogueRubric;
    DWORD m_dwCopiedId = g_CatalogueCopiedId;
};

} // namespace app_test
