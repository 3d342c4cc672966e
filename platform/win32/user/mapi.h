#pragma once

// Simple MAPI's MAPISendMail. The mail goes to the desktop's mail composer, xdg-email, which opens
// the user's mail program with a new mail for the user to check and send; there is no mail
// system of our own. The composer is started from an argument vector, never through a shell,
// and a message's texts cannot add recipients, headers or files of their own: recipients pass
// only as plain addresses, texts only percent-encoded inside the one "mailto:" address, and files
// are only the ones the message lists.

#include "platform/win32/base/types.h"

using LHANDLE = ULONG_PTR;
using FLAGS = ULONG;

inline constexpr ULONG SUCCESS_SUCCESS = 0;
inline constexpr ULONG MAPI_USER_ABORT = 1;
inline constexpr ULONG MAPI_E_FAILURE = 2;
inline constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;

// Recipient classes.
inline constexpr ULONG MAPI_ORIG = 0;
inline constexpr ULONG MAPI_TO = 1;
inline constexpr ULONG MAPI_CC = 2;
inline constexpr ULONG MAPI_BCC = 3;

inline constexpr FLAGS MAPI_LOGON_UI = 0x00000001;
inline constexpr FLAGS MAPI_DIALOG = 0x00000008;

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;
    LPSTR lpszName;
    LPSTR lpszAddress;
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};
using lpMapiRecipDesc = MapiRecipDesc*;

struct MapiFileDesc {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    LPSTR lpszPathName;
    LPSTR lpszFileName;
    LPVOID lpFileType;
};
using lpMapiFileDesc = MapiFileDesc*;

struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    FLAGS flFlags;
    lpMapiRecipDesc lpOriginator;
    ULONG nRecipCount;
    lpMapiRecipDesc lpRecips;
    ULONG nFileCount;
    lpMapiFileDesc lpFiles;
};
using lpMapiMessage = MapiMessage*;

/// Opens the mail program's compose window with the message, through xdg-email found on the
/// layer's PATH. With files it is started with "--utf8" and "--attach" and the absolute path of
/// each file; its last (or only) argument is the whole message as one "mailto:" address: the
/// address of each MAPI_TO recipient (its lpszAddress without an "SMTP:" prefix, else its
/// lpszName) that is one plain address, of at most 254 bytes, letters, digits and "._+-" on both
/// sides of its one "@", starting with a letter or digit, separated by ","; then "?subject=" and
/// "body=" (joined by "&") for the texts that are not empty. Other recipients are left out, so
/// the mail opens without them. Texts go from Windows-1252 to UTF-8, lose control characters
/// other than line breaks and Tab, have every line break as CR LF, and are percent-encoded: every
/// byte but letters, digits and "-._~" as "%XX", so CR LF is "%0D%0A" (as in the recipients,
/// where only "@" stays as it is).
///
/// The compose window is always shown (MAPI_DIALOG or not); lhSession, the other flags and
/// ulReserved are not used. Every file must be an existing regular file, else the result is
/// MAPI_E_ATTACHMENT_NOT_FOUND and nothing starts. The call waits for xdg-email to end, at most
/// 10 seconds of the layer's clock, with the messages of the calling thread flowing and the
/// top-level window of ulUIParam (an HWND, or 0) disabled: SUCCESS_SUCCESS when it ended with 0
/// or is still running (the compose window is up; it is reaped when it ends), MAPI_E_FAILURE when
/// it ended otherwise or could not start, or when no xdg-email is on PATH. The mail program
/// decides later, so a cancel is never reported.
ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, lpMapiMessage lpMessage, FLAGS flFlags,
                   ULONG ulReserved);
