#pragma once

// The stores of the sibling programs' record files. Each asks the folder of its source at every
// open, so a changed folder setting takes effect at the next open, and each is read-only from
// its construction: a sibling's file is never created, written or logged to.
//
// The stores are objects at namespace scope built right after the program's document store and
// before every other static object, and destroyed after all of them: the process-wide contact
// records may end a scan, and so close their store, when the process exits.

#include "platform/mfc/mfc.h"

#include "framework/base/var_base.h"

/// The read-only store of contact source Source's record file.
template <int Source>
class CContactVarBase : public CVarBase {
public:
    CContactVarBase();
    /// The record file in the source's folder; empty without a folder, which opens as missing.
    CString GetFileName() override;
};

extern template class CContactVarBase<1>;
extern template class CContactVarBase<2>;
extern template class CContactVarBase<3>;
extern template class CContactVarBase<4>;
extern template class CContactVarBase<6>;
extern template class CContactVarBase<7>;
extern template class CContactVarBase<8>;
extern template class CContactVarBase<9>;
extern template class CContactVarBase<10>;

using CDomivVarBase = CContactVarBase<1>;
using CKundenVarBase = CContactVarBase<2>;
using CKundenVarBase4 = CContactVarBase<3>;
using CDomiv3VarBase = CContactVarBase<4>;
using CKundenVarBase5 = CContactVarBase<6>;
using CKundenVarBase6 = CContactVarBase<7>;
using CKundenVarBase7 = CContactVarBase<8>;
using CKundenVarBase8 = CContactVarBase<9>;
using CKundenVarBase9 = CContactVarBase<10>;

extern CDomivVarBase g_DomivVarBase;
extern CKundenVarBase g_KundenVarBase;
extern CKundenVarBase4 g_KundenVarBase4;
extern CDomiv3VarBase g_Domiv3VarBase;
extern CKundenVarBase5 g_KundenVarBase5;
extern CKundenVarBase6 g_KundenVarBase6;
extern CKundenVarBase7 g_KundenVarBase7;
extern CKundenVarBase8 g_KundenVarBase8;
extern CKundenVarBase9 g_KundenVarBase9;
