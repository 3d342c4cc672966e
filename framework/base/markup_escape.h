#pragma once

// Text from files, other programs and the user joins the markup of the framework's markup
// controls (the markup text control and the markup view) only through EscapeMarkup, so that none
// of it is read as a tag: a contact, a title or a file name is drawn as the characters it holds.
// Neither control reads entities and both draw with DT_NOPREFIX, so "&" is drawn as itself and
// needs no escape; "<" is written as a tag of its own that both controls draw as "<". Stored
// texts keep their "<": the escape is made where the markup is put together.

#include "platform/mfc/mfc.h"

/// The tag the markup controls draw as a literal "<"; the plain-text form of markup reads it so.
inline constexpr char MARKUP_LESS_THAN_TAG[] = "<lt>";

/// The text with every "<" written as MARKUP_LESS_THAN_TAG and everything else unchanged.
CString EscapeMarkup(const CString& strText);
