#pragma once

// PDF files for the library's tests, drawn with Cairo: pages of one flat colour each, with an
// optional outline.

#include <string>
#include <vector>

namespace quick_pdf_test {

struct FixturePage {
    double width;
    double height;
    unsigned rgb; ///< 0xRRGGBB over the whole page
};

struct FixtureOutline {
    int parent;            ///< 0 for top level, else the 1-based number of an earlier item
    std::string title;     ///< UTF-8
    std::string link;      ///< Cairo link attributes: "page=2", "dest='name'", "uri='...'"
};

/// Writes the pages with the outline; `named_page` > 0 defines the destination "target" there.
void write_fixture(const std::string& path, const std::vector<FixturePage>& pages,
                   const std::vector<FixtureOutline>& outline = {}, int named_page = 0);

} // namespace quick_pdf_test
