#pragma once

#include "framework/base/time_stamp.h"
#include "framework/base/var_data.h"
#include "platform/mfc/mfc.h"

struct FieldBinder;

/// The base of records that declare their fields once, as bind calls in BindFields: the same
/// declaration reads and writes the local form and moves the fields into and out of SQL rows.
class CVarData2 : public CVarData {
public:
    CVarData2(int nObjectType, const char* pszTableName);

    /// CVarData::Init, then the stamp cleared.
    void Init() override;
    /// The change stamp of stamp mode, then the bound fields through the stream.
    void Serialize(CVarStream& s) override;
    /// Binds "id" and "stamp" for rows; a pass that loads the local form clears the stamp, which
    /// that form does not carry. Subclasses bind their own fields after calling it.
    virtual void BindFields(FieldBinder& binder);
    /// The other record's fields through a row into this one; FALSE (nothing changed) for none
    /// or another object type.
    virtual BOOL CopyFrom(CVarData2* pOther);
    /// The whole local form, then the id and the stamp; FALSE for none or another object type.
    virtual BOOL CopyIdAndStamp(CVarData2* pOther);
    /// Reserved for the online back end; does nothing.
    virtual void BindHook(void* pFirst, void* pSecond);

    CTimeStamp m_Stamp; ///< the row's change time, column "stamp"
    CString m_strTableName;
};
