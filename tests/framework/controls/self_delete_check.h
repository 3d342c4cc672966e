#pragma once

// The ownership rule that every framework control shares: the object deletes itself once its
// window is gone only when its delete-on-destroy flag is set; otherwise it outlives its window.

#include <gtest/gtest.h>

#include "platform/mfc/mfc.h"

/// Checks the rule for a control class T with an m_bAutoDelete flag, on a child item nID of
/// pParent that the check creates twice.
template <class T>
void ExpectDeletesItselfOnlyWhenAsked(CWnd* pParent, UINT nID)
{
    struct Watched : T {
        bool* pDeleted = nullptr;
        ~Watched() override { *pDeleted = true; }
    };
    const auto addItem = [&] {
        return CreateWindowExA(0, "Button", "x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 40, 20, pParent->m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), nullptr, nullptr);
    };

    bool bDeleted = false;
    auto* pOwned = new Watched;
    pOwned->pDeleted = &bDeleted;
    pOwned->m_bAutoDelete = TRUE;
    addItem();
    ASSERT_TRUE(pOwned->SubclassDlgItem(nID, pParent));
    ::DestroyWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
    EXPECT_TRUE(bDeleted);

    bool bKeptDeleted = false;
    {
        Watched kept;
        kept.pDeleted = &bKeptDeleted;
        addItem();
        ASSERT_TRUE(kept.SubclassDlgItem(nID, pParent));
        ::DestroyWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
        EXPECT_FALSE(bKeptDeleted);
        EXPECT_EQ(kept.m_hWnd, nullptr);
    }
    EXPECT_TRUE(bKeptDeleted);
}
