// A sibling program's side of the exit messages: it registers a message name and posts it with a
// wParam to every top-level window, which reaches every process of the user that registered the
// same name.
//
//   broadcast NAME WPARAM
#include <cstdio>
#include <cstdlib>

#include "platform/win32/user/messages.h"
#include "platform/win32/windows.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NAME WPARAM\n", argv[0]);
        return 2;
    }
    const UINT nMessage = ::RegisterWindowMessageA(argv[1]);
    if (nMessage == 0 || !::PostMessageA(HWND_BROADCAST, nMessage, WPARAM(strtoll(argv[2], nullptr, 10)), 0)) {
        std::fprintf(stderr, "broadcast: %s could not be sent\n", argv[1]);
        return 1;
    }
    return 0;
}
