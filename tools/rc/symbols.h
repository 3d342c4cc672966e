#pragma once

// The names of the layer's style, key and flag constants that scripts use without including a
// header, with their values taken from the layer's own headers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<std::int64_t> builtin_symbol(std::string_view name);

} // namespace rc
