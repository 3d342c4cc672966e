// The stationery files come from shared data folders and the sibling programs: any bytes must read,
// the first two pages of what was read must draw, and a saved stationery must read back to the
// same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/stationery/papier.h"
#include "framework/base/page_document.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

/// The slot the input is read from and the two the copies are saved to.
constexpr int k_read_slot = 0;
constexpr int k_first_save = 1;
constexpr int k_second_save = 2;
/// Pages drawn; the first has its own margins, the second those of every later page.
constexpr int k_pages = 2;
/// A page of A4 at 96 DPI.
constexpr int k_page_width = 794;
constexpr int k_page_height = 1123;

std::string slot_file(int nSlot)
{
    return fuzz_support::fuzz_folder().file("daten/papier" + std::to_string(nSlot) + ".txt");
}

void draw_pages(CPapier& papier)
{
    static const HDC hdc = CreateCompatibleDC(nullptr);
    static const HBITMAP hbm = CreateCompatibleBitmap(hdc, k_page_width, k_page_height);
    static const HGDIOBJ hOld [[maybe_unused]] = SelectObject(hdc, hbm);
    CPageDocument document;
    for (int nPage = 1; nPage <= k_pages; ++nPage)
        papier.DrawOnPage(&document, nPage);
    for (int nPage = 0; nPage < k_pages; ++nPage)
        document.DrawPage(CDC::FromHandle(hdc), nPage, 0, 0, 0, k_page_width, k_page_height);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::enter_as_base_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::write_input("daten/papier" + std::to_string(k_read_slot) + ".txt", data, size);
    CPapier papier;
    if (!papier.Load(k_read_slot))
        std::abort();
    draw_pages(papier);
    if (!papier.Save(k_first_save))
        std::abort();
    CPapier again;
    if (!again.Load(k_first_save) || !again.Save(k_second_save))
        std::abort();
    if (test_support::read_file(slot_file(k_first_save)) != test_support::read_file(slot_file(k_second_save)))
        std::abort();
    return 0;
}
