#pragma once

// Window messages registered by name. Every process that registers the same name gets the same
// meaning for it, so such messages may travel between processes (see process_bridge.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/base/types.h"

/// The message id for a name, the same for every spelling that differs only in case
/// (Windows-1252 folding), from 0xC000 to 0xFFFF. 0 with ERROR_INVALID_PARAMETER for a null,
/// empty or longer than 255 bytes name, and with ERROR_NOT_ENOUGH_MEMORY when the range is used
/// up. The first registration also lets the process receive these messages from other processes.
UINT RegisterWindowMessageA(LPCSTR lpString);
inline UINT RegisterWindowMessage(LPCSTR lpString) { return RegisterWindowMessageA(lpString); }

namespace platform::user {

inline constexpr UINT first_registered_message = 0xC000;
inline constexpr UINT last_registered_message = 0xFFFF;
inline constexpr std::size_t max_registered_name = 255;

/// The id of a name this process registered (ignoring case); nullopt when it registered none.
std::optional<UINT> find_registered_message(std::string_view name);

/// The name a registered id was first registered under; nullopt for any other id.
std::optional<std::string> registered_message_name(UINT message);

} // namespace platform::user
