#pragma once

// The printf-style formatter behind every printf-like function of the layer (CString::Format and
// the rest). It reads the format like printf does but formats each argument by its real type, so
// a mismatch between the format and the argument cannot read the wrong bytes: "%lu" with a 32-bit
// DWORD prints its value on this 64-bit system, a CString under "%d" prints its text, and a missing
// argument prints nothing. The decimal point is always ".", whatever the user's locale.
//
// Supported: flags - + space # 0, width and precision (also "*"), length modifiers h hh l ll I64 z
// (read and ignored: the argument's type decides), and the conversions d i u x X o c s f e E g G
// p %. An integer takes the width of its promoted type: "%u" of int -1 gives 4294967295, "%d" of a
// DWORD 0xFFFFFFFF gives -1, as on Windows; a 64-bit value keeps all its bits. Arguments that do
// not fit the conversion print in their natural form (numbers in decimal, text as text); integers
// under a floating conversion print as floating values.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace platform::base {

/// One argument of a format call, reduced to what the formatter needs.
struct FormatArg {
    enum class Kind : unsigned char { Signed, Unsigned, Floating, Text, Pointer };
    Kind kind;
    /// Bytes of an integer after promotion: 4 or 8.
    unsigned char width = 0;
    union {
        std::uint64_t bits;
        double floating;
        const char* text;
        const void* pointer;
    };
};

template <class T>
FormatArg make_format_arg(const T& value)
{
    using U = std::remove_cv_t<T>;
    FormatArg arg{};
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        arg.kind = FormatArg::Kind::Pointer;
        arg.pointer = nullptr;
    } else if constexpr (std::is_enum_v<U>) {
        return make_format_arg(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_integral_v<U>) {
        // Types narrower than int are promoted to int, as they would be through "...".
        if constexpr (sizeof(U) < sizeof(int)) {
            return make_format_arg(static_cast<int>(value));
        } else {
            static_assert(sizeof(U) == 4 || sizeof(U) == 8);
            arg.kind = std::is_signed_v<U> ? FormatArg::Kind::Signed : FormatArg::Kind::Unsigned;
            arg.width = sizeof(U);
            arg.bits = static_cast<std::uint64_t>(value);
        }
    } else if constexpr (std::is_floating_point_v<U>) {
        arg.kind = FormatArg::Kind::Floating;
        arg.floating = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        // char pointers and arrays, and classes that hand out their text (CString).
        arg.kind = FormatArg::Kind::Text;
        arg.text = static_cast<const char*>(value);
    } else if constexpr (std::is_convertible_v<const T&, const unsigned char*>) {
        arg.kind = FormatArg::Kind::Text;
        arg.text = reinterpret_cast<const char*>(static_cast<const unsigned char*>(value));
    } else if constexpr (std::is_same_v<U, std::string>) {
        arg.kind = FormatArg::Kind::Text;
        arg.text = value.c_str();
    } else if constexpr (std::is_pointer_v<std::decay_t<T>>) {
        arg.kind = FormatArg::Kind::Pointer;
        arg.pointer = static_cast<const void*>(value);
    } else {
        static_assert(sizeof(T) == 0, "format: this argument type has no printf form");
    }
    return arg;
}

/// Formats with arguments already reduced; `format` may be null (gives "").
std::string format_arguments(const char* format, std::span<const FormatArg> args);

template <class... Args>
std::string format(const char* format, const Args&... args)
{
    const FormatArg reduced[sizeof...(Args) + 1] = {make_format_arg(args)..., FormatArg{}};
    return format_arguments(format, std::span<const FormatArg>(reduced, sizeof...(Args)));
}

} // namespace platform::base
