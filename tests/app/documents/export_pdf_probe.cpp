// Started by the PDF export tests as a copy in a folder of its own, without the PDF library
// beside it: exports a two-page letter to the path given and prints 1 or 0 for the result.

#include <cstdio>

#include "app/documents/text_document.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    platform::host::use_headless_fallback();
    platform::user::headless_host();
    platform::controls::register_standard_classes();
    CWinApp app("Textverarbeitung");
    CWnd main;
    main.CreateEx(0, nullptr, "Textverarbeitung", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    app.m_pMainWnd = &main;
    CTextDocument document;
    document.m_data.m_papier = -1;
    const char rtf[] = "{\\rtf1\\ansi eins\\page zwei\\par}";
    document.m_body.Write(rtf, sizeof rtf - 1);
    std::printf("%d\n", document.ExportPdf(argv[1], FALSE) ? 1 : 0);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    return 0;
}
