#pragma once

// A PDF file opened by Poppler: its pages, their sizes, its outline, and drawing a page into a DC
// of the layer through the device-context bridge. Poppler loads pages lazily, so holding a file
// open costs little beyond its cross-reference table.

#include <memory>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;

namespace quick_pdf {

struct OutlineItem {
    std::string title; ///< UTF-8
    int page = 0;      ///< from 1; 0 when the item goes to no page
};

class PopplerFile {
public:
    /// Null for a missing file, a file that is not a PDF file, or a wrong or missing password.
    static std::unique_ptr<PopplerFile> open(const std::string& path, const std::string& password);
    ~PopplerFile();
    PopplerFile(const PopplerFile&) = delete;
    PopplerFile& operator=(const PopplerFile&) = delete;

    int page_count() const;
    /// The page as displayed, its rotation applied; false outside 1..page_count.
    bool page_size(int page, double& width, double& height) const;
    /// Draws a page at the DC's device origin at dpi / 72 device pixels per point; false outside
    /// 1..page_count, without the bridge, or for a handle that is not a DC.
    bool render(int page, double dpi, void* dc) const;
    /// The outline flattened depth-first in document order.
    std::vector<OutlineItem> outline() const;

private:
    explicit PopplerFile(PopplerDocument* document) : m_document(document) {}
    PopplerDocument* m_document;
};

} // namespace quick_pdf
