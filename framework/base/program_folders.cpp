/*
 * Reads the current directory and the executable's folder, each at most once per successful read,
 * through one mutex-guarded cache per folder, and builds file paths from them by joining texts.
 * All base-folder helpers start from GetBaseFolder(), so its first successful call fixes the base
 * for the run.
 */
#include "framework/base/program_folders.h"

#include <mutex>
#include <vector>

#include "framework/base/file_paths.h"

namespace {

// A folder read at its first successful request and kept for the run. A failed read leaves it
// empty, so that a later request tries again.
class CCachedFolder {
public:
    template <class Read>
    CString Get(Read read)
    {
        // The lock makes simultaneous first requests read the folder once, and the result is
        // returned as a copy taken under the lock.
        std::scoped_lock lock(m_Mutex);
        if (m_strFolder.IsEmpty())
            m_strFolder = read();
        return m_strFolder;
    }

private:
    std::mutex m_Mutex;
    CString m_strFolder;
};

CString ReadCurrentFolder()
{
    // The size protocol: a folder deeper than any fixed buffer is still read whole.
    DWORD dwSize = MAX_PATH;
    for (;;) {
        std::vector<char> buffer(dwSize);
        // When the buffer is too small, GetCurrentDirectoryA returns the size needed including the
        // NUL, e.g. 301 for a 300-character folder, and the next pass allocates that much. On
        // success it returns the length without the NUL, which is below the size.
        const DWORD dwLength = GetCurrentDirectoryA(dwSize, buffer.data());
        if (dwLength == 0)
            return CString();
        if (dwLength < dwSize)
            return AddTrailingBackslash(CString(buffer.data(), int(dwLength)));
        dwSize = dwLength;
    }
}

CString ReadExecutableFolder()
{
    DWORD dwSize = MAX_PATH;
    for (;;) {
        std::vector<char> buffer(dwSize);
        const DWORD dwLength = GetModuleFileNameA(nullptr, buffer.data(), dwSize);
        if (dwLength == 0)
            return CString();
        if (dwLength < dwSize)
            return GetFolderPart(CString(buffer.data(), int(dwLength)));
        // A name that is cut off makes GetModuleFileNameA return the full buffer size instead of
        // the size needed, so the buffer doubles each pass: 260, 520, 1040 and so on.
        dwSize *= 2;
    }
}

CString SubfolderFile(const char* pszFolder, const char* pszName)
{
    CString strPath;
    // A null or empty name gives e.g. "daten/" after the base folder, that is, the folder with its
    // separator.
    strPath.Format("%s%s/%s", GetBaseFolder(), pszFolder, pszName != nullptr ? pszName : "");
    return strPath;
}

CString SubfolderFileOrFolder(const char* pszFolder, const char* pszName)
{
    // Unlike SubfolderFile, an empty or null name here gives the bare "tmp" or "pdf" after the
    // base folder.
    if (pszName == nullptr || *pszName == '\0')
        return GetBaseFolder() + pszFolder;
    return SubfolderFile(pszFolder, pszName);
}

} // namespace

CString GetBaseFolder()
{
    // Each getter has its own static cache, so the two folders are read and retried independently.
    static CCachedFolder s_Folder;
    return s_Folder.Get(ReadCurrentFolder);
}

CString BaseFolderFile(const char* pszName)
{
    return GetBaseFolder() + (pszName != nullptr ? pszName : "");
}

CString GetProgramFolder()
{
    static CCachedFolder s_Folder;
    return s_Folder.Get(ReadExecutableFolder);
}

CString ProgramFolderFile(const char* pszName)
{
    return AddTrailingBackslash(GetProgramFolder()) + (pszName != nullptr ? pszName : "");
}

CString DataFolderFile(const char* pszName)
{
    return SubfolderFile("daten", pszName);
}

CString ImageFolderFile(const char* pszName)
{
    return SubfolderFile("bilder", pszName);
}

CString TmpFolderFile(const char* pszName)
{
    return SubfolderFileOrFolder("tmp", pszName);
}

CString PdfFolderFile(const char* pszName)
{
    return SubfolderFileOrFolder("pdf", pszName);
}
