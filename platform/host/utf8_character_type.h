#pragma once

namespace platform::host {

/// Makes the process's character type UTF-8, so that GTK, input methods and the tools the program
/// starts take UTF-8 text: the user's LC_CTYPE when its codeset is UTF-8, "C.UTF-8" otherwise (no
/// locale named, "C", "POSIX", a Latin-1 locale). Every other category stays "C": numbers are
/// never formatted or parsed by the user's conventions behind the program's back; the layer's
/// locale calls read the user's LC_TIME, LC_NUMERIC and LC_MESSAGES on their own.
void use_utf8_character_type();

} // namespace platform::host
