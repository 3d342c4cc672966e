/*
 * Defines the read-only record stores of contact sources 1 to 4 and 6 to 10, each finding its file
 * through GetContactRecordPath. It builds one global store per source at priority 102, alongside
 * the stores of kunden10.h and gremvo_s.h.
 */
#include "app/contacts/contact_stores.h"

#include "app/contacts/gremvo_s.h"
#include "app/contacts/kunden10.h"
#include "app/contacts/sibling_folders.h"

template <int Source>
CContactVarBase<Source>::CContactVarBase()
{
    // Set before any open, so no open can create or write the sibling's file.
    SetReadOnly(TRUE);
}

template <int Source>
CString CContactVarBase<Source>::GetFileName()
{
    // Asked at each open and not cached, so the current folder setting applies.
    return GetContactRecordPath(Source);
}

// These definitions match the extern declarations of the header, so no other file instantiates the
// template itself.
template class CContactVarBase<1>;
template class CContactVarBase<2>;
template class CContactVarBase<3>;
template class CContactVarBase<4>;
template class CContactVarBase<6>;
template class CContactVarBase<7>;
template class CContactVarBase<8>;
template class CContactVarBase<9>;
template class CContactVarBase<10>;

// Priority 102: after the document store (101), before every ordinary static.
__attribute__((init_priority(102))) CDomivVarBase g_DomivVarBase;
__attribute__((init_priority(102))) CKundenVarBase g_KundenVarBase;
__attribute__((init_priority(102))) CKundenVarBase4 g_KundenVarBase4;
__attribute__((init_priority(102))) CDomiv3VarBase g_Domiv3VarBase;
__attribute__((init_priority(102))) CKundenVarBase5 g_KundenVarBase5;
__attribute__((init_priority(102))) CKundenVarBase6 g_KundenVarBase6;
__attribute__((init_priority(102))) CKundenVarBase7 g_KundenVarBase7;
__attribute__((init_priority(102))) CKundenVarBase8 g_KundenVarBase8;
__attribute__((init_priority(102))) CKundenVarBase9 g_KundenVarBase9;

__attribute__((init_priority(102))) KundenVarBase10 g_KundenVarBase10;
__attribute__((init_priority(102))) CGremvoSBase g_GremvoSBase;
