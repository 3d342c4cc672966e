#pragma once

// The letterhead the letter benchmarks print and preview on: a new-form stationery with a PNG logo
// at the top right, the sender's lines in three alignments, a rule under the letterhead, one text
// on the first page only and one from the second on, and a footer rule with the bank line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/stationery/papier.h"
#include "app/stationery/papier_item2.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/gdi/png_codec.h"

namespace bench {

/// The logo: 600 x 240 pixels, 50 x 20 mm at 300 dpi, in one colour.
inline constexpr int kLogoWidth = 600;
inline constexpr int kLogoHeight = 240;
inline constexpr std::uint32_t kLogoColour = 0x0080FF;

/// Writes the logo to that PNG file and fills the stationery slot with the letterhead around it.
inline void FillLetterheadStationery(int nSlot, const std::filesystem::path& logo)
{
    platform::gdi::PlainImage image;
    image.width = kLogoWidth;
    image.height = kLogoHeight;
    image.pixels.assign(std::size_t(kLogoWidth) * kLogoHeight, kLogoColour);
    std::ofstream(logo, std::ios::binary) << platform::gdi::encode_png(image);

    CPapier* pPaper = GetPapier(nSlot);
    pPaper->ClearItems();
    pPaper->m_kind = PAPIER_FORM_NEW;
    const auto add = [pPaper](int typ, const char* pszName, RECT draw, int align, int page) {
        PapierItem2 item;
        item.typ = typ;
        item.name = pszName;
        item.draw = draw;
        item.size = 10;
        item.align = align;
        item.page = page;
        item.color = RGB(0, 0, 80);
        pPaper->AddItem2(item);
    };
    add(PAPIER_ITEM2_PICTURE, logo.c_str(), RECT {1400, 100, 1900, 300}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_EVERY);
    add(PAPIER_ITEM2_TEXT, "Muster GmbH", RECT {200, 150, 900, 200}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_EVERY);
    add(PAPIER_ITEM2_TEXT, "Hauptstra\xDF" "e 1 \xB7 12345 Berlin", RECT {700, 350, 1400, 400}, PAPIER_ALIGN_CENTER,
        PAPIER_PAGE_EVERY);
    add(PAPIER_ITEM2_TEXT, "Telefon 030 123456", RECT {1200, 400, 1900, 450}, PAPIER_ALIGN_RIGHT, PAPIER_PAGE_EVERY);
    add(PAPIER_ITEM2_LINE, "", RECT {200, 480, 1900, 490}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_EVERY);
    add(PAPIER_ITEM2_TEXT, "Muster GmbH \xB7 Hauptstra\xDF" "e 1 \xB7 12345 Berlin", RECT {200, 500, 1000, 540},
        PAPIER_ALIGN_LEFT, PAPIER_PAGE_FIRST);
    add(PAPIER_ITEM2_TEXT, "Fortsetzung", RECT {200, 500, 1000, 540}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_FOLLOWING);
    add(PAPIER_ITEM2_LINE, "", RECT {200, 2820, 1900, 2830}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_EVERY);
    add(PAPIER_ITEM2_TEXT, "Bankverbindung: IBAN DE00 1234 5678 9012 3456 78", RECT {700, 2850, 1400, 2900},
        PAPIER_ALIGN_CENTER, PAPIER_PAGE_EVERY);
}

} // namespace bench
