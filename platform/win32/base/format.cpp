/*
 * Turns a printf-style format and a list of already reduced arguments into a string.
 * format_arguments walks the format, copying literal text and parsing each directive into a Spec,
 * and draws "*" values and then the argument itself from one ArgumentReader, in order. format_one
 * chooses the integer, floating, text or pointer path from the argument's kind and the conversion.
 * Each path builds a body (sign or prefix plus digits), and emit pads that body to the width. When
 * arguments run out the directive prints nothing, and surplus arguments are never read.
 */
#include "platform/win32/base/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform::base {
namespace {

// One parsed directive. An empty precision means the format gave none, which differs from an
// explicit 0: integers print no digits for 0 only under an explicit 0, and zero padding of
// integers applies only without a precision.
struct Spec {
    bool left = false;  // -
    bool plus = false;  // +
    bool space = false; // ' '
    bool alt = false;   // #
    bool zero = false;  // 0
    int width = 0;
    std::optional<int> precision;
    char conversion = 0;
};

// Hands out the arguments in order to both "*" fields and conversions, so each one consumes the
// next argument; m_next only grows.
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const FormatArg> args) : m_args(args) {}

    // Null once every argument is used, which callers treat as nothing to print.
    const FormatArg* next() { return m_next < m_args.size() ? &m_args[m_next++] : nullptr; }

    /// The value of a "*" argument; nothing when it is missing or not a number.
    std::optional<int> next_int()
    {
        const FormatArg* arg = next();
        if (arg == nullptr)
            return std::nullopt;
        long long value = 0;
        switch (arg->kind) {
        case FormatArg::Kind::Signed:
            // A 4-byte signed value keeps only its low 32 bits, read with their sign, so bits
            // 0xFFFFFFFF give -1.
            value = arg->width == 4 ? std::int32_t(arg->bits) : std::int64_t(arg->bits);
            break;
        case FormatArg::Kind::Unsigned:
            // Clamped before the cast, since bits above the signed 64-bit range would otherwise
            // turn negative and become a left-aligned width.
            value = arg->bits > std::uint64_t(INT_MAX) ? INT_MAX : static_cast<long long>(arg->bits);
            break;
        default:
            return std::nullopt;
        }
        if (value > INT_MAX)
            return INT_MAX;
        // The floor is -INT_MAX rather than INT_MIN, so negating a negative width in
        // format_arguments cannot overflow.
        if (value < -INT_MAX)
            return -INT_MAX;
        return static_cast<int>(value);
    }

private:
    std::span<const FormatArg> m_args;
    std::size_t m_next = 0;
};

// Reads decimal digits at p and leaves p just past them. Gives 0 when no digit is there, so an
// absent width is 0, and saturates at INT_MAX: "99999999999" gives 2147483647.
int parse_number(const char*& p)
{
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            value = INT_MAX;
        ++p;
    }
    return static_cast<int>(value);
}

/// Pads `body` to the width. `sign_length` leading bytes (sign, "0x") stay in front of zero padding.
void emit(std::string& out, const Spec& spec, std::string_view body, std::size_t sign_length, bool zero_pad)
{
    // A width of 0, or one not larger than the body, adds nothing; the body is never cut.
    const std::size_t width = spec.width > 0 ? std::size_t(spec.width) : 0;
    const std::size_t padding = body.size() < width ? width - body.size() : 0;
    if (spec.left) {
        out += body;
        out.append(padding, ' ');
    } else if (zero_pad) {
        out += body.substr(0, sign_length);
        out.append(padding, '0');
        out += body.substr(sign_length);
    } else {
        out.append(padding, ' ');
        out += body;
    }
}

void format_text(std::string& out, const Spec& spec, const char* text)
{
    // A null text prints "(null)", which the precision may cut like any other text.
    std::string_view view = text != nullptr ? std::string_view(text) : std::string_view("(null)");
    if (spec.precision && std::size_t(*spec.precision) < view.size())
        view = view.substr(0, std::size_t(*spec.precision));
    emit(out, spec, view, 0, false);
}

/// An integer in the given base; `negative` adds the sign to the magnitude.
void format_integer(std::string& out, const Spec& spec, bool negative, std::uint64_t magnitude)
{
    const char conversion = spec.conversion;
    const int base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
    char digits_buffer[32];
    // 32 bytes hold the longest result, the 22 octal digits of the largest 64-bit value.
    auto result = std::to_chars(digits_buffer, digits_buffer + sizeof digits_buffer, magnitude, base);
    std::string digits(digits_buffer, result.ptr);
    if (conversion == 'X') {
        for (char& c : digits)
            c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    if (spec.precision) {
        // An explicit precision of 0 prints no digits for 0.
        if (*spec.precision == 0 && magnitude == 0)
            digits.clear();
        // The precision is a minimum digit count: 5 with precision 3 gives "005".
        if (digits.size() < std::size_t(*spec.precision))
            digits.insert(0, std::size_t(*spec.precision) - digits.size(), '0');
    }

    std::string prefix;
    const bool is_signed = conversion == 'd' || conversion == 'i';
    if (negative)
        prefix = "-";
    else if (is_signed && spec.plus)
        prefix = "+";
    else if (is_signed && spec.space)
        prefix = " ";
    // As in C, '#' adds no "0x" to a zero value.
    if (spec.alt && base == 16 && magnitude != 0)
        prefix += conversion == 'X' ? "0X" : "0x";
    // '#' with octal only ensures a leading 0, so nothing is added when the precision already
    // produced one; 0 under "%#.0o" still prints "0".
    if (spec.alt && base == 8 && (digits.empty() || digits[0] != '0'))
        digits.insert(0, "0");

    // A precision turns the 0 flag off for integers, and '-' wins over it.
    const bool zero_pad = spec.zero && !spec.left && !spec.precision;
    emit(out, spec, prefix + digits, prefix.size(), zero_pad);
}

/// The value of an integer argument under a signed (d, i) or unsigned conversion, at the width
/// of the argument's type.
void format_integer_arg(std::string& out, const Spec& spec, const FormatArg& arg)
{
    const bool as_signed = spec.conversion == 'd' || spec.conversion == 'i';
    if (as_signed) {
        const std::int64_t value = arg.width == 4 ? std::int32_t(std::uint32_t(arg.bits)) : std::int64_t(arg.bits);
        // Negating in unsigned arithmetic keeps the most negative 64-bit value right: its
        // magnitude 9223372036854775808 fits in uint64 but not in int64.
        const std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
        format_integer(out, spec, value < 0, magnitude);
    } else {
        // A 4-byte value keeps only its low 32 bits here, so int -1 under %u gives 4294967295.
        format_integer(out, spec, false, arg.width == 4 ? std::uint32_t(arg.bits) : arg.bits);
    }
}

/// The most characters a finite double takes besides its decimals: 309 integer digits in fixed
/// form ("1.8e308"), the point, and room for "e+308" in exponent form.
constexpr std::size_t k_float_digits_beside_decimals = 320;

/// The digits of a finite value in C's fixed ('f') or exponent ('e') form, without the sign.
std::string float_digits(double magnitude, char form, int precision)
{
    const std::chars_format format = form == 'f' ? std::chars_format::fixed : std::chars_format::scientific;
    // The buffer is sized from the precision so that a single to_chars call writes it.
    std::string digits(k_float_digits_beside_decimals + std::size_t(precision), '\0');
    for (;;) {
        auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, format, precision);
        if (result.ec == std::errc()) {
            digits.resize(std::size_t(result.ptr - digits.data()));
            return digits;
        }
        // Not reached for a double; growing keeps a miscount from ever returning unwritten bytes.
        digits.resize(digits.size() * 2);
    }
}

// Drops the trailing zeros of the mantissa and then a bare point, keeping the exponent:
// "1.2300e+05" becomes "1.23e+05". Text without a point, such as "100", is left alone.
void strip_trailing_zeros(std::string& digits)
{
    const std::size_t exponent = digits.find('e');
    std::string mantissa = digits.substr(0, exponent);
    const std::string tail = exponent == std::string::npos ? std::string() : digits.substr(exponent);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    digits = mantissa + tail;
}

void format_floating(std::string& out, const Spec& spec, double value)
{
    const char conversion = spec.conversion;
    const bool upper = conversion == 'E' || conversion == 'G';
    const char lower_conversion = upper ? char(conversion - 'A' + 'a') : conversion;
    // signbit rather than a comparison, so -0.0 prints as "-0".
    const bool negative = std::signbit(value);
    std::string prefix = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";

    if (!std::isfinite(value)) {
        std::string text = std::isnan(value) ? "nan" : "inf";
        if (upper)
            text = std::isnan(value) ? "NAN" : "INF";
        // Infinity and NaN ignore the precision and never take zero padding, but the sign and the
        // width still apply.
        emit(out, spec, prefix + text, prefix.size(), false);
        return;
    }

    const double magnitude = std::fabs(value);
    // C's default of 6 decimals, or 6 significant digits under g.
    int precision = spec.precision ? *spec.precision : 6;
    std::string digits;
    if (lower_conversion == 'g') {
        // C's rule: the exponent X of the 'e' form with P significant digits decides between
        // 'f' with P-1-X decimals and 'e' with P-1.
        if (precision == 0)
            precision = 1;
        // For 1234.5 under %g: P is 6, the e form is "1.23450e+03" and X is 3. Since 6 > 3 >= -4
        // the value prints as 'f' with 2 decimals, "1234.50", which stripping turns into "1234.5".
        // For 0.00001, X is -5, so the e form stays and becomes "1e-05".
        const std::string scientific = float_digits(magnitude, 'e', precision - 1);
        const char* exponent_text = scientific.c_str() + scientific.find('e') + 1;
        // The exponent is signed, as in "e+03" or "e-05"; from_chars accepts a minus but no plus,
        // so the plus is skipped.
        if (*exponent_text == '+')
            ++exponent_text;
        int exponent = 0;
        std::from_chars(exponent_text, scientific.c_str() + scientific.size(), exponent);
        if (precision > exponent && exponent >= -4)
            digits = float_digits(magnitude, 'f', precision - 1 - exponent);
        else
            digits = scientific;
        if (!spec.alt)
            strip_trailing_zeros(digits);
    } else {
        digits = float_digits(magnitude, lower_conversion, precision);
    }
    // '#' always leaves a point: "%#.0f" of 3 gives "3.", and in the e form the point goes before
    // the exponent, as in "3.e+00".
    if (spec.alt && digits.find('.') == std::string::npos) {
        const std::size_t exponent = digits.find('e');
        digits.insert(exponent == std::string::npos ? digits.size() : exponent, ".");
    }
    if (upper) {
        for (char& c : digits)
            c = c == 'e' ? 'E' : c;
    }
    // Unlike integers, floating values take zero padding even with a precision.
    emit(out, spec, prefix + digits, prefix.size(), spec.zero && !spec.left);
}

void format_pointer(std::string& out, const Spec& spec, std::uint64_t address)
{
    // Windows prints a pointer as all its hex digits, upper case, without "0x".
    Spec hex = spec;
    hex.conversion = 'X';
    // Two hex digits per byte of a pointer, 16 on a 64-bit build, so the precision pads the
    // address with leading zeros. The width and '-' of the directive still apply.
    hex.precision = int(sizeof(void*) * 2);
    hex.alt = false;
    format_integer(out, hex, false, address);
}

/// Formats one argument, choosing the form from the conversion when the argument's type fits
/// it and from the type otherwise.
void format_one(std::string& out, Spec spec, const FormatArg& arg)
{
    const char conversion = spec.conversion;
    // Callers pass only conversions they have already checked, so the conversion is never '\0',
    // which strchr would match as the terminator.
    const bool integer_conversion = std::strchr("diuxXoc", conversion) != nullptr;
    const bool floating_conversion = std::strchr("eEfgG", conversion) != nullptr;
    switch (arg.kind) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
        if (conversion == 'c') {
            Spec text = spec;
            text.precision.reset();
            // %c prints the low byte of the integer.
            const char c[2] = {static_cast<char>(arg.bits), 0};
            emit(out, text, std::string_view(c, 1), 0, false);
        } else if (integer_conversion) {
            format_integer_arg(out, spec, arg);
        } else if (floating_conversion) {
            // The integer becomes a double at its type's width, so a 4-byte unsigned 0xFFFFFFFF
            // prints as 4294967295.000000 under %f.
            const double value = arg.kind == FormatArg::Kind::Signed
                                     ? double(arg.width == 4 ? std::int32_t(arg.bits) : std::int64_t(arg.bits))
                                     : double(arg.width == 4 ? std::uint32_t(arg.bits) : arg.bits);
            format_floating(out, spec, value);
        } else if (conversion == 'p') {
            format_pointer(out, spec, arg.bits);
        } else {
            // Any other conversion, such as %s, prints the integer in decimal; the precision is
            // dropped so "%.3s" of 5 prints "5" and not "005".
            spec.conversion = arg.kind == FormatArg::Kind::Signed ? 'd' : 'u';
            spec.precision.reset();
            format_integer_arg(out, spec, arg);
        }
        break;
    case FormatArg::Kind::Floating:
        if (!floating_conversion) {
            // Under a non-floating conversion the value prints as %g with its default precision.
            spec.conversion = 'g';
            spec.precision.reset();
        }
        format_floating(out, spec, arg.floating);
        break;
    case FormatArg::Kind::Text:
        if (conversion == 'p') {
            // A text argument under %p prints the address of its characters.
            format_pointer(out, spec, reinterpret_cast<std::uintptr_t>(arg.text));
        } else {
            // Under a numeric conversion the precision means digits, not a cut of the text.
            if (conversion != 's')
                spec.precision.reset();
            format_text(out, spec, arg.text);
        }
        break;
    case FormatArg::Kind::Pointer:
        // A null pointer under %s prints "(null)"; any other pointer prints its address, even
        // under %s.
        if (arg.pointer == nullptr && conversion == 's')
            format_text(out, spec, nullptr);
        else
            format_pointer(out, spec, reinterpret_cast<std::uintptr_t>(arg.pointer));
        break;
    }
}

} // namespace

std::string format_arguments(const char* format, std::span<const FormatArg> args)
{
    std::string out;
    // A null format gives an empty string and reads no argument.
    if (format == nullptr)
        return out;
    ArgumentReader reader(args);
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            // A run of literal text is copied in one step, up to the next '%' or the end.
            const char* next = std::strchr(p, '%');
            const std::size_t length = next != nullptr ? std::size_t(next - p) : std::strlen(p);
            out.append(p, length);
            p += length;
            continue;
        }
        // The directive's start is kept so that an unknown one can be copied unchanged.
        const char* start = p++;
        Spec spec;
        // Flags may come in any order and may repeat.
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alt = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            // A "*" whose argument is missing or not an integer leaves the width at 0, and even a
            // non-integer argument is used up.
            if (std::optional<int> width = reader.next_int()) {
                // As in C, a negative "*" width means left alignment: "%*d" with -5 pads to 5 on
                // the right.
                if (*width < 0) {
                    spec.left = true;
                    spec.width = -*width;
                } else {
                    spec.width = *width;
                }
            }
        } else {
            spec.width = parse_number(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                // A negative precision counts as none.
                std::optional<int> precision = reader.next_int();
                if (precision && *precision >= 0)
                    spec.precision = precision;
            } else {
                // A '.' with no digits after it gives precision 0, as in C.
                spec.precision = parse_number(p);
            }
        }
        // Length modifiers say what the caller thought the type was; the argument knows better.
        if (p[0] == 'h' || p[0] == 'l')
            p += p[1] == p[0] ? 2 : 1;
        else if (p[0] == 'I' && p[1] == '6' && p[2] == '4')
            p += 3;
        else if (p[0] == 'z')
            ++p;

        spec.conversion = *p;
        // "%%" takes no argument, and any flags or width before it are dropped.
        if (spec.conversion == '%') {
            out += '%';
            ++p;
            continue;
        }
        // An unknown directive is copied as written, so "%5q" stays "%5q", and any "*" arguments
        // it read stay used. A directive cut off by the end of the format is copied without the
        // terminator.
        if (spec.conversion == '\0' || std::strchr("diuxXocsfeEgGp", spec.conversion) == nullptr) {
            // Not a conversion this formatter knows: the text stays as it was written.
            const char* end = spec.conversion == '\0' ? p : p + 1;
            out.append(start, std::size_t(end - start));
            p = end;
            continue;
        }
        ++p;
        // A directive with no argument left prints nothing.
        if (const FormatArg* arg = reader.next())
            format_one(out, spec, *arg);
    }
    return out;
}

} // namespace platform::base
