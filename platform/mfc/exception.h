#pragma once

// The MFC exceptions. They are thrown as heap pointers and caught by pointer:
//
//     try { ... } catch (CFileException* e) { ...; e->Delete(); }

#include "platform/mfc/object.h"
#include "platform/mfc/string.h"
#include "platform/win32/base/types.h"

/// The base of every MFC exception.
class CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    /// An exception that is not auto-deleting (a static or stack object) survives Delete.
    explicit CException(BOOL bAutoDelete = TRUE);

    /// Frees a caught exception; the catch block calls it instead of delete.
    void Delete();
    /// Copies the text describing the error, cut to nMaxError - 1 characters, and sets
    /// *pnHelpContext to 0. FALSE, with an empty text, when there is no text.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

    BOOL m_bAutoDelete;
};

/// A failed file operation: the MFC cause, the Windows code and the file name.
class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)

public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1,
                            LPCSTR lpszArchiveName = nullptr);

    /// Back to cause none, no code and no file name, for an object passed to CFile::Open.
    void Clear();
    /// The system's text for m_lOsError, without its line end.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    /// Throws for a Windows code. The code is also left as the thread's last error, where
    /// callers that report file errors read it after the catch.
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);
    /// Throws for an errno value, translated to its Windows code (the file name tells a missing
    /// file from a missing folder).
    [[noreturn]] static void ThrowErrno(int nErrno, LPCSTR lpszFileName = nullptr);
    /// The cause that stands for a Windows code; genericException for codes without one.
    static int OsErrorToException(LONG lOsError);

    int m_cause;
    LONG m_lOsError; ///< the Windows code, -1 when none is known
    CString m_strFileName;
};

/// Memory ran out in the layer's containers, CString or CMemFile.
class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)

public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

/// A bad argument, such as an index outside an array or a string.
class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)

public:
    explicit CInvalidArgException(BOOL bAutoDelete = TRUE);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

/// A Windows object (a GDI object, a resource) could not be created or loaded.
class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)

public:
    explicit CResourceException(BOOL bAutoDelete = TRUE);
};

/// Sets the thread's last error to lOsError unless it is -1, then throws.
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);
/// Throws one preallocated exception, since allocating a new one may fail just then; its
/// Delete does nothing.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
