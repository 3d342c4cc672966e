#pragma once

// The customer records of invoicing versions 6 to 9, as their files hold them: one layout, a
// file per version. They are only ever read here; the writing direction of Serialize serves
// test fixtures and copies.

#include "app/contacts/kunden.h"

/// The layout of versions 6 to 9 after any leading part of the record: flag bytes say which
/// optional parts follow. With pLeitcode the layout carries the text "leitcode" as a third
/// optional part, as version 10 does. Writing sets every flag, so every part is written.
void SerializeKunden6Layout(CVarStream& s, CKundenFelder& felder, DWORD dwId, CString* pLeitcode);

/// A customer of invoicing version 6.
class CKunden6 : public CVarData, public CKundenFelder {
public:
    static constexpr int ObjectType = 3;
    CKunden6();
    void Init() override;
    void Serialize(CVarStream& s) override;
    CVarBase* GetStore() override;
};

/// A customer of invoicing version 7, kept in the client folder.
class Kunden7 : public CKunden6 {
public:
    CVarBase* GetStore() override;
};

/// A customer of invoicing version 8, kept in the client folder.
class Kunden8 : public Kunden7 {
public:
    CVarBase* GetStore() override;
};

/// A customer of invoicing version 9, kept in the client folder.
class Kunden9 : public Kunden8 {
public:
    CVarBase* GetStore() override;
};
