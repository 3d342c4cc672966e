#pragma once

// Files, folders and their names. Paths follow platform/win32/base/path.h: "\" and "/" both
// separate, names are cp1252 and cross to the file system as UTF-8, and a component missing under
// its exact name is found without regard to case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/base/types.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

/// Asynchronous file access is not offered: every call takes a null OVERLAPPED pointer.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};
using LPBY_HANDLE_FILE_INFORMATION = BY_HANDLE_FILE_INFORMATION*;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

using WIN32_FIND_DATA = WIN32_FIND_DATAA;
using LPWIN32_FIND_DATA = LPWIN32_FIND_DATAA;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_READ_DATA = 0x0001;
inline constexpr DWORD FILE_WRITE_DATA = 0x0002;
/// Without FILE_WRITE_DATA: every write goes to the end of the file, whole.
inline constexpr DWORD FILE_APPEND_DATA = 0x0004;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
/// A FIFO, socket or device: a name that opening may block on and that has no end to read up to.
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x00000040;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
/// A write that cannot put down every byte fails with ERROR_DISK_FULL; the count says how many went.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
/// Attributes, times (the creation time is the modification time), size and link count of an open
/// file; the volume serial number and file index are the device and inode numbers. A file whose
/// last name was removed or replaced has 0 links.
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
BOOL SetEndOfFile(HANDLE hFile);
BOOL FlushFileBuffers(HANDLE hFile);
/// Also drops every byte-range lock taken through the handle.
BOOL CloseHandle(HANDLE hObject);

BOOL DeleteFileA(LPCSTR lpFileName);
/// Creates one folder (mode 0777 less the umask); the folders above it must exist. FALSE with
/// ERROR_ALREADY_EXISTS when the name is taken, also by a file. The security attributes are
/// ignored.
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
/// Copies content and modification time. The new file appears whole or not at all.
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
DWORD GetFileAttributesA(LPCSTR lpFileName);
/// Attributes, times and size of the file or folder a path names; only GetFileExInfoStandard.
BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
/// Renames a file in one step, also into another folder of the same file system. Without
/// MOVEFILE_REPLACE_EXISTING an existing new name fails with ERROR_ALREADY_EXISTS; with it the
/// existing file is replaced at once, readers seeing the old file or the new one. The new name is
/// found without regard to case and keeps its existing spelling; a symbolic link there stays and
/// the file it points to is replaced, as AfxReplaceFileContents does. A folder is never replaced
/// (ERROR_ACCESS_DENIED); another file system gives ERROR_NOT_SAME_DEVICE. Other flags are refused
/// with ERROR_INVALID_PARAMETER.
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
/// Gives an existing file a second name (in the same file system) that shares its bytes; a
/// symbolic link gives the file it points to. The new name must not exist (ERROR_ALREADY_EXISTS);
/// a file system without hard links gives ERROR_ACCESS_DENIED. The security attributes are
/// ignored.
BOOL CreateHardLinkA(LPCSTR lpFileName, LPCSTR lpExistingFileName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);

/// Lists the entries of one folder that match a pattern of "*" and "?" without regard to case,
/// in the order of their names; "*.*" matches every name. Names come in cp1252, "?" standing
/// for what it cannot hold.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
/// Only the executable itself (hModule NULL) has a name.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

inline HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                         LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                         DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    return CreateFileA(lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition,
                       dwFlagsAndAttributes, hTemplateFile);
}
inline BOOL DeleteFile(LPCSTR lpFileName) { return DeleteFileA(lpFileName); }
inline BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    return CreateDirectoryA(lpPathName, lpSecurityAttributes);
}
inline BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    return CopyFileA(lpExistingFileName, lpNewFileName, bFailIfExists);
}
inline DWORD GetFileAttributes(LPCSTR lpFileName) { return GetFileAttributesA(lpFileName); }
inline BOOL GetFileAttributesEx(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    return GetFileAttributesExA(lpFileName, fInfoLevelId, lpFileInformation);
}
inline BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    return MoveFileExA(lpExistingFileName, lpNewFileName, dwFlags);
}
inline BOOL CreateHardLink(LPCSTR lpFileName, LPCSTR lpExistingFileName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    return CreateHardLinkA(lpFileName, lpExistingFileName, lpSecurityAttributes);
}
inline HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    return FindFirstFileA(lpFileName, lpFindFileData);
}
inline BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    return FindNextFileA(hFindFile, lpFindFileData);
}
inline DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer)
{
    return GetCurrentDirectoryA(nBufferLength, lpBuffer);
}
inline BOOL SetCurrentDirectory(LPCSTR lpPathName) { return SetCurrentDirectoryA(lpPathName); }
inline DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    return GetModuleFileNameA(hModule, lpFilename, nSize);
}

/// The layer's extension for code that hands a file to a library outside the layer: the UTF-8
/// file-system path a Windows path names, found as CreateFileA finds it. With bCreate the folders
/// must exist and the last component may be new; without it every component must exist. FALSE
/// with the last error set (ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND) when the path does not
/// name such a file.
BOOL AfxGetFileSystemPath(LPCSTR lpszPath, BOOL bCreate, std::string& strFileSystemPath);

/// The layer's extension for writers that put many files down and then need them all on the disk:
/// writes every pending change of the file system that holds the folder, in one call instead of
/// a flush per file. FALSE with the last error set when the folder is missing or the write fails.
BOOL AfxSyncFileSystem(LPCSTR lpszFolder);

namespace platform::base {

/// What GetFileAttributesA and a find entry tell about a file; times in seconds since 1970 (UTC).
struct FileDetails {
    DWORD attributes = 0;
    std::uint64_t size = 0; ///< 0 for a folder
    std::int64_t access_time = 0;
    std::int64_t write_time = 0;
};

/// The details of the file or folder a path names; std::nullopt with the last error set.
std::optional<FileDetails> file_details(std::string_view windows_path);

/// A path made absolute against the current folder, with "." and ".." taken out and "/"
/// between components; names keep the caller's spelling. Empty when the current folder cannot
/// be read.
std::string full_path(std::string_view windows_path);

/// FILETIME (100 ns since 1601, UTC) for a time in seconds and nanoseconds since 1970, and back.
FILETIME filetime_from_unix(std::int64_t seconds, long nanoseconds);
std::int64_t unix_seconds_from_filetime(const FILETIME& time);

} // namespace platform::base
