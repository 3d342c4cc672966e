/*
 * Base for records whose fields are declared once, in BindFields. Serialize hands the stream to a
 * FieldBinder, and binders without a stream work on SQL rows. CopyFrom moves fields between two
 * records by binding the source into a temporary row, then reading this record back from that row.
 */
#include "framework/online/var_data2.h"

#include "framework/base/var_stream.h"
#include "framework/online/field_binder.h"
#include "framework/online/sql_item.h"

CVarData2::CVarData2(int nObjectType, const char* pszTableName) : m_strTableName(pszTableName)
{
    m_nObjectType = nObjectType;
}

void CVarData2::Init()
{
    CVarData::Init();
    m_Stamp.Clear();
}

void CVarData2::Serialize(CVarStream& s)
{
    CVarData::Serialize(s);
    FieldBinder binder;
    binder.stream = &s;
    BindFields(binder);
}

void CVarData2::BindFields(FieldBinder& binder)
{
    // Only a binder without a stream, that is one working on a row, gets the id and the stamp.
    if (binder.stream == nullptr) {
        binder.BindULong("id", m_dwId);
        binder.BindStamp(m_Stamp);
    } else if (!binder.stream->IsStoring()) {
        m_Stamp.Clear();
    }
}

BOOL CVarData2::CopyFrom(CVarData2* pOther)
{
    if (pOther == nullptr || pOther->m_nObjectType != m_nObjectType)
        return FALSE;
    CSqlItem row;
    FieldBinder writer;
    writer.row = &row;
    pOther->BindFields(writer);
    FieldBinder reader;
    reader.row = &row;
    // Setting readFromRow makes the same BindFields declarations read from the row instead of
    // writing to it.
    reader.readFromRow = TRUE;
    BindFields(reader);
    return TRUE;
}

BOOL CVarData2::CopyIdAndStamp(CVarData2* pOther)
{
    if (pOther == nullptr || pOther->m_nObjectType != m_nObjectType)
        return FALSE;
    CopyVarData(*this, *pOther);
    m_dwId = pOther->m_dwId;
    m_Stamp = pOther->m_Stamp;
    return TRUE;
}

void CVarData2::BindHook(void*, void*) {}
