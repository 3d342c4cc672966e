#pragma once

// What the cloud drive client's log shows of a body or reply. Secrets are found by the JSON
// structure, not by their text, so that a password with a quote, a backslash or an umlaut is
// masked however the JSON escapes it, and a one-letter password does not garble the log. Only a
// reply that is not JSON falls back to masking texts.

#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

/// The mask of passwords and tokens in the logs.
inline constexpr char DriveLogSecretMask[] = "****";

/// Every member named "password" or "token", at any depth, becomes DriveLogSecretMask; every
/// member named "data64" becomes "...(<n> Bytes)..." with the length of its text.
void MaskDriveSecrets(XJsonValue& value);
/// A line that is not JSON: every occurrence of the password and of the token, as they are, in
/// UTF-8 and JSON-escaped in both, becomes DriveLogSecretMask; so does the value of every member
/// "token" (the text between the quote that opens it and the next quote), and the value of every
/// member "data64" becomes "...(<n> Bytes)..." with the number of characters replaced. An empty
/// password or token is not looked for.
CString MaskDriveLogLine(const char* pszLine, const CString& strPassword, const CString& strToken);
/// The log form of a body or reply in UTF-8 JSON: the compact UTF-8 text of its masked copy when
/// it is a JSON object or array, else MaskDriveLogLine. An empty text stays empty.
CString MaskedDriveLogText(const char* pszUtf8, const CString& strPassword, const CString& strToken);
/// The same for a text already parsed: parsed is what XJsonValue::ParseUtf8 made of it and
/// bParsed that call's result. A container without any member that is masked is written as it
/// is, without a masked copy; replies of many rows are logged whole.
CString MaskedDriveLogText(const char* pszUtf8, const XJsonValue& parsed, BOOL bParsed, const CString& strPassword,
                           const CString& strToken);
