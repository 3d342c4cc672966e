#pragma once

// The demo's resources are a module of their own and current while the demo frame lives; the
// framework's bars and dialogs are the program's. This makes the program module current for a
// scope.

#include "platform/mfc/mfc.h"

/// Makes the program's own resources current for its scope.
class ProgramResources {
public:
    ProgramResources();
    ~ProgramResources();
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    HINSTANCE m_hSaved;
};
