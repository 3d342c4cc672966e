/*
 * Holds one set-up built on first use; Reset assigns a fresh default one.
 */
#include "app/documents/editor_page_setup.h"

EditorPageSetup& EditorPageSetup::Get()
{
    static EditorPageSetup setup;
    return setup;
}

void EditorPageSetup::Reset()
{
    *this = EditorPageSetup();
}
