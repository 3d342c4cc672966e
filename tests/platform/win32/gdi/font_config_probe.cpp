// The program of FontsTest.ConfigurationNamedInTheEnvironmentWinsOverTheProgramsOwn, a process
// of its own because the layer chooses its font configuration once per process.
//
//   font_config_probe FACE
//
// Prints the first family name the face realises as, from whichever configuration the layer chose
// without being told one.

#include <cstdio>
#include <cstring>

#include "platform/win32/gdi/font_engine.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_config_probe FACE\n");
        return 2;
    }
    LOGFONTA log {};
    std::strncpy(log.lfFaceName, argv[1], LF_FACESIZE - 1);
    const auto names = platform::gdi::realized_family_names(log);
    std::printf("%s\n", names.empty() ? "" : names.front().c_str());
    return 0;
}
