#pragma once

// The file errors a test makes the program report, instead of lines on standard error.

#include <string>
#include <vector>

#include "framework/base/file_error.h"

namespace app_test {

/// The file errors reported while it lives, each as the file's name and the system's text; the
/// reporter it found is back afterwards. One at a time.
class FileErrorsSeen {
public:
    FileErrorsSeen() : m_pPrevious(SetFileErrorReporter(Record)) { s_pSeen = this; }
    ~FileErrorsSeen()
    {
        SetFileErrorReporter(m_pPrevious);
        s_pSeen = nullptr;
    }
    FileErrorsSeen(const FileErrorsSeen&) = delete;
    FileErrorsSeen& operator=(const FileErrorsSeen&) = delete;

    std::vector<std::string> m_files;
    std::vector<std::string> m_texts;

private:
    static void Record(const char* pszFileName, const CString& strErrorText)
    {
        s_pSeen->m_files.emplace_back(pszFileName);
        s_pSeen->m_texts.emplace_back(static_cast<const char*>(strErrorText));
    }
    static inline FileErrorsSeen* s_pSeen = nullptr;
    FileErrorReporter m_pPrevious;
};

} // namespace app_test
