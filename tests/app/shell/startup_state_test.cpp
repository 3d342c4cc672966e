/*
 * Table-tests ChooseStartupState, which chooses the first page, document and contact from a
 * StartupInputs value. Each row starts from default inputs or from remembering() and changes a few
 * fields through with(), so a row states only how it differs. The rows fix the precedence: a
 * hand-over list filter opens the contacts page and drops the hand-over contact. /open opens the
 * preview with its own document even when that is 0, a hand-over contact replaces the remembered
 * one, and each remember flag decides whether its last id is used.
 */
#include <gtest/gtest.h>

#include "app/pages/page_ids.h"
#include "app/shell/startup_state.h"

namespace {
namespace startup_state_test {
namespace {

struct StateRow {
    const char* label;
    StartupInputs inputs;
    int nFirstPage;
    DWORD nDocumentId;
    DWORD nContactId;
};

/// Remembering both, with a last document 40 and a last contact 7.
StartupInputs remembering()
{
    StartupInputs inputs;
    inputs.m_bRememberDoc = TRUE;
    inputs.m_nLastDocId = 40;
    inputs.m_bRememberContact = TRUE;
    inputs.m_nLastContactId = 7;
    return inputs;
}

// Applies the change to a copy and returns it; the plain function pointer accepts only lambdas
// that capture nothing.
StartupInputs with(StartupInputs inputs, void (*change)(StartupInputs&))
{
    change(inputs);
    return inputs;
}

TEST(StartupStateTest, ChoosesFirstPageDocumentAndContact)
{
    const StateRow rows[] = {
        {"nothing remembered", StartupInputs{}, SHELL_PAGE_EDITOR, 0, 0},
        {"remembered document and contact", remembering(), SHELL_PAGE_EDITOR, 40, 7},
        {"hand-over contact wins over the remembered one",
         with(remembering(), [](StartupInputs& i) { i.m_nHandoverContactId = 17; }), SHELL_PAGE_EDITOR, 40, 17},
        {"hand-over with a list filter ignores its contact",
         with(remembering(),
              [](StartupInputs& i) {
                  // The filter drops hand-over contact 17, so the remembered 7 stays.
                  i.m_nHandoverContactId = 17;
                  i.m_bHandoverFilter = TRUE;
              }),
         SHELL_PAGE_CONTACTS, 40, 7},
        {"list filter without remembered contact",
         with(StartupInputs{},
              [](StartupInputs& i) {
                  // Nothing remembered, so with the filter the contact stays 0 rather than taking
                  // 17.
                  i.m_nHandoverContactId = 17;
                  i.m_bHandoverFilter = TRUE;
              }),
         SHELL_PAGE_CONTACTS, 0, 0},
        {"/open with a chosen document",
         with(remembering(),
              [](StartupInputs& i) {
                  // /open takes the preview page and replaces the remembered document 40 with the
                  // opened 12.
                  i.m_bOpen = TRUE;
                  i.m_nOpenedDocId = 12;
              }),
         SHELL_PAGE_PREVIEW, 12, 7},
        {"/open with a new document does not fall back to the last one",
         with(remembering(), [](StartupInputs& i) { i.m_bOpen = TRUE; }), SHELL_PAGE_PREVIEW, 0, 7},
        {"list filter and /open: the list comes first",
         with(remembering(),
              [](StartupInputs& i) {
                  // With both, the filter's contacts page wins while the opened document 12 still
                  // replaces 40.
                  i.m_bHandoverFilter = TRUE;
                  i.m_bOpen = TRUE;
                  i.m_nOpenedDocId = 12;
              }),
         SHELL_PAGE_CONTACTS, 12, 7},
        {"RememberDoc with LastDocID 0", with(remembering(), [](StartupInputs& i) { i.m_nLastDocId = 0; }),
         SHELL_PAGE_EDITOR, 0, 7},
        {"RememberDoc off", with(remembering(), [](StartupInputs& i) { i.m_bRememberDoc = FALSE; }),
         SHELL_PAGE_EDITOR, 0, 7},
        {"RememberContact off", with(remembering(), [](StartupInputs& i) { i.m_bRememberContact = FALSE; }),
         SHELL_PAGE_EDITOR, 40, 0},
    };
    // All rows share one test, so each expectation carries the row's label to say which row
    // failed.
    for (const StateRow& row : rows) {
        const StartupState state = ChooseStartupState(row.inputs);
        EXPECT_EQ(state.m_nFirstPage, row.nFirstPage) << row.label;
        EXPECT_EQ(state.m_nDocumentId, row.nDocumentId) << row.label;
        EXPECT_EQ(state.m_nContactId, row.nContactId) << row.label;
    }
}

} // namespace

} // namespace startup_state_test
} // namespace
