/*
 * Rewrites a letter's RTF in one pass. Unchanged bytes are copied in runs, and each bracket token
 * that names a placeholder or an outline marker is replaced. Outline titles are also appended to
 * the outline table.
 */
#include "app/documents/placeholder_merge.h"

#include <cstring>
#include <string>
#include <string_view>

#include "app/documents/outline_table.h"
#include "app/documents/placeholder_table.h"
#include "app/documents/rtf_bracket_text.h"

namespace {

constexpr const char* kOutlineMark = "+++";
constexpr int kOutlineMarkLength = 3;

} // namespace

CString MergePlaceholders(const char* pRtf, int nLength, const PlaceholderTable& table, OutlineTable& outline)
{
    std::string strOut;
    int nRunStart = 0;
    // Appends the pending unchanged bytes from nRunStart up to, but not including, nEnd.
    auto flushRun = [&](int nEnd) {
        if (nEnd > nRunStart)
            strOut.append(pRtf + nRunStart, size_t(nEnd - nRunStart));
    };
    for (int p = 0; p < nLength; ++p) {
        // With an empty table no bracket is examined, so outline markers also stay as text and the
        // outline table gets nothing.
        if (pRtf[p] != '[' || table.GetCount() == 0)
            continue;
        int nEnd = p;
        const CString strToken = ReadBracketToken(pRtf, &nEnd, nLength);
        if (strToken.IsEmpty())
            continue; // the "[" stays part of the run
        const int nIndex = table.Find(strToken);
        if (nIndex >= 0) {
            flushRun(p);
            strOut += LPCSTR(table.GetRtfValue(nIndex));
        } else if (std::strncmp(strToken, kOutlineMark, kOutlineMarkLength) == 0) {
            flushRun(p);
            // For example, the token "+++Intro+++Part" gives "Intro   Part". Each "+++" becomes
            // three blanks, so the title keeps the token's length.
            CString strTitle = strToken.Mid(kOutlineMarkLength);
            strTitle.Replace(kOutlineMark, "   ");
            strOut += LPCSTR(strTitle);
            outline.Add(strTitle);
        } else {
            continue; // the bracket text stays; scanning goes on after the "["
        }
        // The replaced span runs from the "[" through nEnd. Scanning and the next run both resume
        // after it.
        p = nEnd;
        nRunStart = nEnd + 1;
    }
    flushRun(nLength);
    return CString(std::string_view(strOut));
}
