#include "app/shell/startup_state.h"

#include "app/pages/page_ids.h"

StartupState ChooseStartupState(const StartupInputs& inputs)
{
    StartupState state;
    if (inputs.m_bHandoverFilter)
        state.m_nFirstPage = SHELL_PAGE_CONTACTS;
    else if (inputs.m_bOpen)
        state.m_nFirstPage = SHELL_PAGE_PREVIEW;
    else
        state.m_nFirstPage = SHELL_PAGE_EDITOR;

    // A filtered hand-over shows the list of its contacts; no single one of them becomes current.
    if (!inputs.m_bHandoverFilter && inputs.m_nHandoverContactId != 0)
        state.m_nContactId = inputs.m_nHandoverContactId;
    else if (inputs.m_bRememberContact)
        state.m_nContactId = inputs.m_nLastContactId;

    if (inputs.m_bOpen)
        state.m_nDocumentId = inputs.m_nOpenedDocId;
    else if (inputs.m_bRememberDoc)
        state.m_nDocumentId = inputs.m_nLastDocId;
    return state;
}
