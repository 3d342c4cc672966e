/*
 * Gives the catalogue list its two starting rubrics through Reset and provides the single
 * instance. Because Load calls Reset first, slots 0 and 1 keep these defaults whenever the file
 * has no line with ";" for them.
 */
#include "app/catalogue/katalog.h"

#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

constexpr int kPrivateSlot = 0;
constexpr int kBusinessSlot = 1;
/// The symbols the two rubrics start with, cells of the icon strips.
constexpr int kPrivateSymbol = 6;
constexpr int kBusinessSymbol = 2;

} // namespace

void CKatalog::Reset()
{
    CGruppen::Reset();
    LoadTranslatedString(m_names[kPrivateSlot], IDS_RUBRIC_PRIVATE);
    m_symbols[kPrivateSlot] = kPrivateSymbol;
    LoadTranslatedString(m_names[kBusinessSlot], IDS_RUBRIC_BUSINESS);
    m_symbols[kBusinessSlot] = kBusinessSymbol;
}

CKatalog* GetKatalog()
{
    // Runs once: the inner static object is built, named and given its defaults; reading the file
    // still takes a call to Load.
    static CKatalog* const s_pKatalog = [] {
        static CKatalog s_katalog;
        s_katalog.m_fileName = "katalog.txt";
        s_katalog.Reset();
        return &s_katalog;
    }();
    return s_pKatalog;
}
