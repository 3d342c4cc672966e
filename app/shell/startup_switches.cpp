/*
 * Sets the three StartupSwitches flags from the arguments. Each argument is cut into words at
 * blanks and tabs, and NoteWord sets the flag whose switch equals a word, ignoring case. Unknown
 * words and null arguments are skipped.
 */
#include "app/shell/startup_switches.h"

#include <cstring>

namespace {

constexpr char kVersionSwitch[] = "/version";
constexpr char kInitSwitch[] = "/init";
constexpr char kOpenSwitch[] = "/open";
constexpr char kWordSeparators[] = " \t";

void NoteWord(const CString& strWord, StartupSwitches& switches)
{
    if (strWord.CompareNoCase(kVersionSwitch) == 0)
        switches.m_bVersion = TRUE;
    else if (strWord.CompareNoCase(kInitSwitch) == 0)
        switches.m_bInit = TRUE;
    else if (strWord.CompareNoCase(kOpenSwitch) == 0)
        switches.m_bOpen = TRUE;
}

} // namespace

StartupSwitches ParseStartupSwitches(int nArgs, const char* const* ppszArgs)
{
    StartupSwitches switches;
    for (int i = 0; i < nArgs; i++) {
        const char* psz = ppszArgs[i];
        if (psz == nullptr)
            continue;
        while (*psz != '\0') {
            const size_t nSkip = std::strspn(psz, kWordSeparators);
            psz += nSkip;
            // Example: "/init  /OPEN" yields "/init", then, after skipping two blanks, "/OPEN",
            // setting m_bInit and m_bOpen. "C:/tmp/version" stays one word and matches nothing.
            const size_t nWord = std::strcspn(psz, kWordSeparators);
            if (nWord > 0)
                NoteWord(CString(psz, int(nWord)), switches);
            psz += nWord;
        }
    }
    return switches;
}
