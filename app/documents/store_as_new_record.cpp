#include "app/documents/store_as_new_record.h"

#include "app/documents/text_document.h"
#include "framework/base/var_base.h"

BOOL StoreAsNewRecord(CTextDocument& document, const char* pszFileName, const char* pszTitle, int nRubric)
{
    const CString strPath = GetDocumentFilePath(pszFileName);
    const BOOL bModified = document.m_modified;
    if (!document.SaveBody(strPath)) {
        // The reserved name is ours; an empty file under it would only block the name.
        ::DeleteFileA(strPath);
        return FALSE;
    }
    CTextData& data = document.m_data;
    const int nPapier = data.m_papier;
    data.Init();
    data.m_papier = nPapier;
    data.SetFileName(pszFileName);
    data.SetTitle(pszTitle);
    data.m_rubric = nRubric;
    data.m_changed.SetToday();
    if (!g_DefaultVarBase.InsertRecord(data, TRUE)) {
        // A body without a record is no saved letter, and no record may name it later.
        ::DeleteFileA(strPath);
        data.m_dwId = 0;
        data.SetFileName("");
        document.m_modified = bModified;
        return FALSE;
    }
    document.m_modified = FALSE;
    return TRUE;
}
