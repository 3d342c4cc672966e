// Dialog and menu templates and strings, as the resource calls hand them over: each reader must
// stay inside the resource's size whatever its bytes. A template the held-template class accepts
// must read the same way through the dialog manager's reader, and still after its font changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "platform/mfc/dialog_template.h"
#include "platform/win32/user/dialog_template.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/resource_module.h"
#include "platform/win32/user/resources.h"

namespace {

using platform::user::DialogTemplate;
using platform::user::ResourceEntry;

constexpr WORD k_id = 1;
// Sorted by (type, id), as the compiler emits them; every entry points at the current input.
ResourceEntry g_entries[] = {
    {4, k_id, nullptr, 0}, // RT_MENU
    {5, k_id, nullptr, 0}, // RT_DIALOG
    {6, k_id, nullptr, 0}, // RT_STRING
};
const platform::user::ResourceModule g_module{"fuzz_input", g_entries, std::size(g_entries)};
const platform::user::ModuleRegistration g_registration(g_module, platform::user::ModuleRole::Library);

constexpr int k_string_buffers[] = {1, 2, 64};
// Menu positions read per input: a 4 KB template holds few more.
constexpr int k_max_menu_items = 64;

std::optional<DialogTemplate> read_either(const BYTE* bytes, std::size_t size)
{
    const std::span<const BYTE> span(bytes, size);
    return CDialogTemplate::IsDialogEx(reinterpret_cast<const DLGTEMPLATE*>(bytes))
               ? platform::user::read_dialog_template(span)
               : platform::user::read_plain_dialog_template(span);
}

void check_dialog(HINSTANCE module)
{
    CDialogTemplate held;
    HRSRC found = FindResourceA(reinterpret_cast<HMODULE>(module), MAKEINTRESOURCEA(k_id), RT_DIALOG);
    const auto* bytes = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(reinterpret_cast<HMODULE>(module), found)));
    if (bytes == nullptr || !held.SetTemplate(bytes, SizeofResource(reinterpret_cast<HMODULE>(module), found)))
        return;

    const auto* kept = reinterpret_cast<const BYTE*>(held.m_hTemplate);
    const std::optional<DialogTemplate> before = read_either(kept, held.m_dwTemplateSize);
    if (!before || CDialogTemplate::GetTemplateSize(reinterpret_cast<const DLGTEMPLATE*>(kept)) != held.m_dwTemplateSize ||
        !platform::mfc::read_dialog_head(reinterpret_cast<const DLGTEMPLATE*>(kept)))
        std::abort();
    SIZE units{};
    held.GetSizeInDialogUnits(&units);
    if (units.cx != before->cx || units.cy != before->cy)
        std::abort();

    if (!held.SetFont("Tahoma", 9))
        std::abort();
    kept = reinterpret_cast<const BYTE*>(held.m_hTemplate);
    const std::optional<DialogTemplate> after = read_either(kept, held.m_dwTemplateSize);
    CString face;
    WORD points = 0;
    if (!after || after->items.size() != before->items.size() || after->title != before->title ||
        !CDialogTemplate::GetFont(reinterpret_cast<const DLGTEMPLATE*>(kept), face, points) || face != "Tahoma" ||
        points != 9)
        std::abort();
}

void check_menu(HINSTANCE module)
{
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(k_id));
    if (menu == nullptr)
        return;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count && position < k_max_menu_items; ++position) {
        char text[16];
        const int length = GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
        if (length < 0 || length >= int(sizeof text) || text[length] != '\0')
            std::abort();
    }
    DestroyMenu(menu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (ResourceEntry& entry : g_entries) {
        entry.data = data;
        entry.size = DWORD(size);
    }
    const HINSTANCE module = platform::user::module_handle(g_module);

    // The readers that take a size, straight on the input.
    platform::user::read_dialog_template(std::span<const BYTE>(data, size));
    platform::user::read_plain_dialog_template(std::span<const BYTE>(data, size));
    check_dialog(module);
    check_menu(module);
    for (int buffer : k_string_buffers) {
        char text[64];
        const int length = LoadStringA(module, k_id, text, buffer);
        if (length != int(std::min<std::size_t>(size, std::size_t(buffer - 1))) || text[length] != '\0')
            std::abort();
    }
    return 0;
}
