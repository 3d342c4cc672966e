/*
 * Maps message names to ids from 0xC000 upward in one process-wide registry behind a mutex. Names
 * are compared after case folding, ids are handed out in order of first registration, and the
 * names vector keeps the spelling used first. Lookups by name and by id therefore read the same
 * table. RegisterWindowMessageA fills the table and then starts the process bridge, while the two
 * lookups answer from any thread.
 */
#include "platform/win32/user/registered_messages.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/user/process_bridge.h"

namespace platform::user {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, UINT> ids; ///< by the name folded to lower case
    std::vector<std::string> names;            ///< by id - first_registered_message
};

// Never destroyed: the bridge's listener thread may look names up while the process exits.
Registry& registry()
{
    static Registry& instance = *new Registry;
    return instance;
}

// Folds each byte through the Windows-1252 lower-case table, so "MyMsg" and "MYMSG" give one key.
std::string folded(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(platform::base::fold_lower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

std::optional<UINT> find_registered_message(std::string_view name)
{
    Registry& messages = registry();
    const std::string key = folded(name);
    std::scoped_lock lock(messages.mutex);
    auto found = messages.ids.find(key);
    if (found == messages.ids.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> registered_message_name(UINT message)
{
    Registry& messages = registry();
    std::scoped_lock lock(messages.mutex);
    // The lower bound is tested first so the unsigned subtraction cannot wrap; 0xBFFF fails the
    // first test, and 0xC002 passes only once three names exist.
    if (message < first_registered_message || message - first_registered_message >= messages.names.size())
        return std::nullopt;
    return messages.names[message - first_registered_message];
}

} // namespace platform::user

UINT RegisterWindowMessageA(LPCSTR lpString)
{
    using namespace platform::user;
    // A null pointer becomes an empty name, so it is rejected with the same error.
    const std::string_view name = lpString ? std::string_view(lpString) : std::string_view();
    if (name.empty() || name.size() > max_registered_name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UINT id = 0;
    {
        Registry& messages = registry();
        std::scoped_lock lock(messages.mutex);
        // An existing key keeps its id; a new one gets a placeholder 0 that is replaced below or
        // erased.
        auto [entry, added] = messages.ids.try_emplace(folded(name), 0);
        if (added) {
            // The range holds 0x4000 ids, so registration fails once names holds that many;
            // erasing the placeholder keeps the failed name from mapping to 0.
            if (messages.names.size() > last_registered_message - first_registered_message) {
                messages.ids.erase(entry);
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return 0;
            }
            // Ids follow the order of first registration: the third new name gets 0xC002.
            entry->second = first_registered_message + static_cast<UINT>(messages.names.size());
            messages.names.emplace_back(name);
        }
        id = entry->second;
    }
    // Runs outside the lock, after every successful call, repeats included.
    start_process_bridge();
    return id;
}
