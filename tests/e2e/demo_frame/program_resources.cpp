/*
 * Swaps in the executable's resource module for an object's lifetime and restores the handle saved
 * at construction.
 */
#include "tests/e2e/demo_frame/program_resources.h"

ProgramResources::ProgramResources() : m_hSaved(AfxGetResourceHandle())
{
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
}

ProgramResources::~ProgramResources()
{
    AfxSetResourceHandle(m_hSaved);
}
