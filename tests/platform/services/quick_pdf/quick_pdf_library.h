#pragma once

// libquickpdf.so loaded from the test binary's folder, as the program loads it from its own, with
// one instance for the whole run. The library stays loaded until the process ends.

#include <string>

#include "platform/win32/base/files.h"
#include "platform/win32/base/modules.h"

namespace quick_pdf_test {

inline std::string program_folder_file(const std::string& name)
{
    char path[4096] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.rfind('/') + 1) + name;
}

inline HMODULE library()
{
    static HMODULE module = LoadLibraryA(program_folder_file("libquickpdf.so").c_str());
    return module;
}

/// An exported function of the library by name, typed by the caller.
template <typename Function>
Function function(const char* name)
{
    return reinterpret_cast<Function>(GetProcAddress(library(), name));
}

inline int instance()
{
    static const int id = function<int (*)()>("DPLCreateLibrary")();
    return id;
}

} // namespace quick_pdf_test
