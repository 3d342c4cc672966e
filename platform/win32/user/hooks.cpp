/*
 * Keeps, per thread, a chain of WH_MOUSE hook handles ordered newest first, in one map guarded by
 * a mutex. Each handle names a HookObject in the base handle table that holds its thread and
 * procedure. run_mouse_hooks calls the newest hook, and CallNextHookEx finds the given hook in the
 * chain and calls the one after it. Chains are copied out under the mutex and procedures run
 * without it, so a hook procedure can install or remove hooks while it runs.
 */
#include "platform/win32/user/hooks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/base/handle_table.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/mouse_hooks.h"

namespace platform::user {

namespace {

class HookObject final : public base::HandleObject {
public:
    // Keeps the installing thread so that unhooking can find the right chain.
    HookObject(DWORD thread_id, HOOKPROC proc) : m_thread_id(thread_id), m_proc(proc) {}
    DWORD thread_id() const { return m_thread_id; }
    HOOKPROC proc() const { return m_proc; }

private:
    DWORD m_thread_id;
    HOOKPROC m_proc;
};

struct HookChains {
    std::mutex mutex;
    /// Per thread, newest first.
    std::map<DWORD, std::vector<HHOOK>> chains;
};

HookChains& chains()
{
    static HookChains instance;
    return instance;
}

// A copy of the caller's chain, taken under the mutex; empty when the thread has no hooks.
std::vector<HHOOK> chain_of_current_thread()
{
    HookChains& c = chains();
    std::scoped_lock lock(c.mutex);
    auto found = c.chains.find(GetCurrentThreadId());
    return found == c.chains.end() ? std::vector<HHOOK>{} : found->second;
}

// Returns 0 without calling anything when the handle no longer names a HookObject, for example one
// unhooked after the chain was copied.
LRESULT call_hook(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<HookObject> object = std::dynamic_pointer_cast<HookObject>(base::find_handle(hook));
    return object ? object->proc()(code, wParam, lParam) : 0;
}

} // namespace

// Returns the newest hook's result, or 0 when the thread has no hooks. The message goes in wParam
// and the address of `info` in lParam, so a hook may change it.
LRESULT run_mouse_hooks(int code, UINT message, MOUSEHOOKSTRUCT& info)
{
    const std::vector<HHOOK> chain = chain_of_current_thread();
    if (chain.empty())
        return 0;
    return call_hook(chain.front(), code, message, reinterpret_cast<LPARAM>(&info));
}

std::size_t mouse_hook_count() { return chain_of_current_thread().size(); }

} // namespace platform::user

using namespace platform;

HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId)
{
    // Any other hook type, a module handle, a missing procedure or another thread's id is
    // rejected.
    if (idHook != WH_MOUSE || lpfn == nullptr || hmod != nullptr || dwThreadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HHOOK hook = static_cast<HHOOK>(base::register_handle(std::make_shared<user::HookObject>(dwThreadId, lpfn)));
    user::HookChains& c = user::chains();
    std::scoped_lock lock(c.mutex);
    std::vector<HHOOK>& chain = c.chains[dwThreadId];
    // Inserting at the front keeps the chain newest first, so the latest hook runs first.
    chain.insert(chain.begin(), hook);
    return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    std::shared_ptr<user::HookObject> object = std::dynamic_pointer_cast<user::HookObject>(base::find_handle(hhk));
    // Fails unless the handle names a HookObject and the handle table actually removes it.
    if (!object || !base::unregister_handle<user::HookObject>(hhk)) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    user::HookChains& c = user::chains();
    std::scoped_lock lock(c.mutex);
    auto found = c.chains.find(object->thread_id());
    if (found != c.chains.end()) {
        // An empty chain is removed so that only hooked threads stay in the map.
        std::erase(found->second, hhk);
        if (found->second.empty())
            c.chains.erase(found);
    }
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    const std::vector<HHOOK> chain = user::chain_of_current_thread();
    auto position = std::find(chain.begin(), chain.end(), hhk);
    // Returns 0 when hhk is not in the caller's chain or is its oldest hook.
    if (position == chain.end() || ++position == chain.end())
        return 0;
    return user::call_hook(*position, nCode, wParam, lParam);
}
