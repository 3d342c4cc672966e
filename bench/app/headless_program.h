#pragma once

// The program's windows in a benchmark: the headless host with the standard window classes, a
// temporary base folder of the process and the application object.

#include "bench/app/program_base_folder.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"

namespace bench {

class HeadlessProgram {
public:
    /// The base folder is made as /tmp/<pszFolderPrefix>_XXXXXX.
    explicit HeadlessProgram(const char* pszFolderPrefix) : m_folder(pszFolderPrefix)
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    ProgramBaseFolder m_folder;
    CWinApp m_app {"Textverarbeitung"};
};

} // namespace bench
