/*
 * Defines the shared version number, starting from the default value.
 */
#include "framework/base/program_version.h"

std::atomic<int> ProgramVersion{DefaultProgramVersion};
