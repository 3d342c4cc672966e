#pragma once

// A page of the page base on the test template (tests/app/pages/fixtures/page_base.rc), made from
// the template's bytes so that the program's module stays the resource module and the page reads
// the program's strings.

#include <memory>

#include "app/pages/main_child_dlg2.h"
#include "tests/app/pages/fixtures/page_base.h"

inline std::unique_ptr<CMainChildDlg2> CreateTestPage(CWnd* pParent)
{
    HMODULE hFixture = ::GetModuleHandleA("page_base");
    HRSRC hInfo = hFixture != nullptr ? ::FindResourceA(hFixture, MAKEINTRESOURCEA(IDD_TEST_PAGE_BASE), RT_DIALOG)
                                      : nullptr;
    if (hInfo == nullptr)
        return nullptr;
    const auto* pTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(hFixture, hInfo)));
    auto pPage = std::make_unique<CMainChildDlg2>(IDD_TEST_PAGE_BASE);
    if (!pPage->CreateIndirect(pTemplate, pParent))
        return nullptr;
    return pPage;
}
