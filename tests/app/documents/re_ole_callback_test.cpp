/*
 * Tests REOLECallback, the rich edit OLE callback object: its COM reference counting, the two
 * interfaces QueryInterface hands out, and which callback methods succeed. A new object has no
 * references, so each test adds one first, and the last Release deletes it.
 */
#include <gtest/gtest.h>

#include "app/documents/re_ole_callback.h"

namespace {
namespace re_ole_callback_test {
namespace {

TEST(REOLECallbackTest, CountsReferencesAndAnswersItsTwoInterfaces)
{
    auto* pCallback = new REOLECallback;
    EXPECT_EQ(pCallback->AddRef(), 1u);
    void* pInterface = nullptr;
    EXPECT_EQ(pCallback->QueryInterface(IID_IRichEditOleCallback, &pInterface), S_OK);
    EXPECT_EQ(pInterface, static_cast<IRichEditOleCallback*>(pCallback));
    EXPECT_EQ(pCallback->QueryInterface(IID_IUnknown, &pInterface), S_OK);
    // An unsupported interface is refused, and the out pointer is set to null.
    EXPECT_EQ(pCallback->QueryInterface(IID_IRichEditOle, &pInterface), E_NOINTERFACE);
    EXPECT_EQ(pInterface, nullptr);
    // The two successful QueryInterface calls each added a reference, so the count is 3 before
    // these releases.
    EXPECT_EQ(pCallback->Release(), 2u);
    EXPECT_EQ(pCallback->Release(), 1u);
    // The last reference deletes it; the sanitizer build reports a leak otherwise.
    EXPECT_EQ(pCallback->Release(), 0u);
}

TEST(REOLECallbackTest, AllowsInsertionAndDeclinesEverythingElse)
{
    auto* pCallback = new REOLECallback;
    pCallback->AddRef();
    // The pointer starts non-null so the test can see GetNewStorage set it to null.
    LPSTORAGE pStorage = reinterpret_cast<LPSTORAGE>(pCallback);
    EXPECT_EQ(pCallback->GetNewStorage(&pStorage), E_NOTIMPL);
    EXPECT_EQ(pStorage, nullptr);
    // Only QueryInsertObject answers S_OK; every other method listed returns E_NOTIMPL.
    EXPECT_EQ(pCallback->QueryInsertObject(nullptr, nullptr, 0), S_OK);
    const HRESULT declined[] = {
        pCallback->GetInPlaceContext(nullptr, nullptr, nullptr),
        pCallback->ShowContainerUI(TRUE),
        pCallback->DeleteObject(nullptr),
        pCallback->QueryAcceptData(nullptr, nullptr, 0, TRUE, nullptr),
        pCallback->ContextSensitiveHelp(TRUE),
        pCallback->GetClipboardData(nullptr, 0, nullptr),
        pCallback->GetDragDropEffect(TRUE, 0, nullptr),
        pCallback->GetContextMenu(0, nullptr, nullptr, nullptr),
    };
    for (HRESULT hr : declined)
        EXPECT_EQ(hr, E_NOTIMPL);
    pCallback->Release();
}

} // namespace

} // namespace re_ole_callback_test
} // namespace
