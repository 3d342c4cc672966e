#include "framework/ui/default_command_images.h"

#include "framework/controls/command_image_map.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

namespace {

/// A command's image in the classic look and in a colour scheme (-1: the same in both).
struct DefaultCommandImage {
    UINT nCommandId;
    int nDefaultImage;
    int nSchemeImage;
};

constexpr int SameInScheme = -1;

// The scheme column names images of the built-in icon strip (their names after each row).
constexpr DefaultCommandImage DefaultCommandImages[] = {
    {ID_PAGE_BACK,              0,           25}, // Back
    {ID_APP_ABOUT,             19,            2}, // info
    {ID_PRINT_PAGE_ZOOM,       23,           13}, // view
    {ID_PRINT_PAGE_LANDSCAPE,  14,           51}, // Landscape
    {ID_PRINT_PAGE_PDF,         1,           14}, // document
    {ID_PRINT_PAGE_PDF_MAIL,   25,           41}, // Mail
    {ID_PRINT_PAGE_PRINT,      32,            9}, // printer
    {ID_FRAME_ABOUT,           19,            2}, // info
    {ID_WINDOW_EXIT_APP,        3, SameInScheme},
    {ID_WINDOW_RESTORE_SIZE,    4, SameInScheme},
    {ID_WINDOW_MINIMIZE_FRAME,  5, SameInScheme},
    {ID_PREVIEW_LARGER,         1, SameInScheme},
    {ID_PREVIEW_SMALLER,        0, SameInScheme},
    {ID_PREVIEW_FLICKER_CODE,   2, SameInScheme},
    {ID_PREVIEW_QR_CODE,        3, SameInScheme},
    {ID_PREVIEW_ZOOM,           4, SameInScheme},
};

} // namespace

void StoreDefaultCommandImages()
{
    for (const DefaultCommandImage& entry : DefaultCommandImages)
        SetCommandImage(entry.nCommandId, entry.nDefaultImage);
}

void StoreSchemeCommandImages()
{
    for (const DefaultCommandImage& entry : DefaultCommandImages) {
        if (entry.nSchemeImage != SameInScheme)
            SetCommandImage(entry.nCommandId, entry.nSchemeImage);
    }
}

bool HasDefaultPrintImage()
{
    for (const DefaultCommandImage& entry : DefaultCommandImages) {
        if (entry.nCommandId == ID_PRINT_PAGE_PRINT)
            return GetCommandImage(entry.nCommandId) == entry.nDefaultImage;
    }
    return false;
}
