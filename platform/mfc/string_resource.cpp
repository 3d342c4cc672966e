// CString's loading from the string table. It lives apart from string.cpp so that the value type
// itself needs nothing of the window layer.

#include "platform/mfc/string.h"

#include <string>
#include <utility>

#include "platform/mfc/win_app.h"
#include "platform/win32/user/resources.h"

BOOL CString::LoadString(UINT nID)
{
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    // LoadStringA cuts to the buffer, so a text that fills it may be longer: grow and ask again.
    std::string text(256, '\0');
    for (;;) {
        const int nCopied = ::LoadStringA(hInstance, nID, text.data(), static_cast<int>(text.size()));
        if (nCopied <= 0)
            return FALSE;
        if (static_cast<std::size_t>(nCopied) < text.size() - 1) {
            text.resize(static_cast<std::size_t>(nCopied));
            m_str = std::move(text);
            return TRUE;
        }
        platform::mfc::guard_allocation([&] { text.resize(text.size() * 2); });
    }
}
