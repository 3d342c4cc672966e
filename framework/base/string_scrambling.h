#pragma once

// A reversible scrambling of short stored texts, so that they are not readable at a glance. It
// protects nothing: the alphabet and the algorithm are fixed, and stored data of sibling programs
// depend on both. The scrambled form uses only 0-9 and a-z and is 2 + 2 * length characters long.
//
// Every byte except 255 reads back as it was written. Byte 255 has no form of its own: it reads
// back as 0, so UnscrambleString returns a 0 byte in its place and UnscrambleStringTo stops there.

#include "platform/mfc/mfc.h"

/// The scrambled form of `text`. A start shift of 1..99 gives a repeatable result; 0 (or any
/// value outside 1..99) draws a random start shift from 0..48.
CString ScrambleString(const CString& text, int nStartShift);

/// The plain text of a scrambled one. Text that ScrambleString did not write gives meaningless
/// bytes, never an error.
CString UnscrambleString(const CString& strScrambled);

/// The plain text into `strOut`, cut at its first 0 byte. Characters outside the alphabet count
/// as 0.
void UnscrambleStringTo(const CString& strScrambled, CString& strOut);
