/*
 * Initialises a document record and streams it: the base record comes first, then the fields in
 * one fixed order that serves both reading and writing.
 */
#include "app/documents/text_data.h"

#include "framework/base/var_stream.h"

CTextData::CTextData()
{
    // The object type is set before Init, which starts with the base record's Init.
    m_nObjectType = ObjectType;
    Init();
}

void CTextData::Init()
{
    CVarData::Init();
    m_title.Empty();
    m_fileName.Empty();
    m_rubric = 0;
    m_created.SetToday();
    m_papier = 0;
    m_changed.SetToday();
}

void CTextData::Serialize(CVarStream& s)
{
    CVarData::Serialize(s);
    s.SerializeString(m_title);
    s.SerializeString(m_fileName);
    s.SerializeInt32(m_rubric);
    s.SerializeDate(m_created);
    s.SerializeInt32(m_papier);
    s.SerializeDate(m_changed);
}
