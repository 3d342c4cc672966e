#pragma once

// The program's catalogue in memory, as a test found it, given back when the test ends: the
// dialogs load it from the data folder, which a test fills with its own rubrics.

#include <array>

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "platform/mfc/mfc.h"

namespace app_test {

class KatalogRestored {
public:
    KatalogRestored()
    {
        const CKatalog& katalog = *GetKatalog();
        for (int i = 0; i < RubricSlotCount; ++i) {
            m_names[size_t(i)] = katalog.m_names[i];
            m_symbols[size_t(i)] = katalog.m_symbols[i];
        }
        m_fileName = katalog.m_fileName;
    }
    ~KatalogRestored()
    {
        CKatalog& katalog = *GetKatalog();
        for (int i = 0; i < RubricSlotCount; ++i) {
            katalog.m_names[i] = m_names[size_t(i)];
            katalog.m_symbols[i] = m_symbols[size_t(i)];
        }
        katalog.m_fileName = m_fileName;
    }
    KatalogRestored(const KatalogRestored&) = delete;
    KatalogRestored& operator=(const KatalogRestored&) = delete;

private:
    std::array<CString, RubricSlotCount> m_names;
    std::array<int, RubricSlotCount> m_symbols {};
    CString m_fileName;
};

} // namespace app_test
