/*
 * Opens a PDF file through Poppler and answers page counts, page sizes, page drawing and the
 * outline from it. A PopplerFile owns one reference to its PopplerDocument and drops it when
 * destroyed. Pages are numbered from 1 here and from 0 in Poppler, and each query holds a page
 * reference only for that call. Drawing goes through the attached device-context bridge, whose
 * paint runs draw_page on the DC's Cairo context.
 */
#include "platform/services/quick_pdf/poppler_file.h"

#include <poppler.h>

#include "platform/services/quick_pdf/attached_bridge.h"

namespace quick_pdf {
namespace {

constexpr double kPointsPerInch = 72.0;

struct PageDrawing {
    PopplerPage* page;
    double scale;
};

void draw_page(cairo_t* cr, int printing, void* data)
{
    const auto* drawing = static_cast<const PageDrawing*>(data);
    // The scale is dpi / 72, so at 144 dpi each point becomes 2 device pixels; it is applied
    // before rendering because Poppler draws in points.
    cairo_scale(cr, drawing->scale, drawing->scale);
    // Printer DCs take the printing path, which leaves out annotations meant for the screen only.
    if (printing)
        poppler_page_render_for_printing(drawing->page, cr);
    else
        poppler_page_render(drawing->page, cr);
}

// A named destination has no page number until it is looked up in the document's name table; an
// unknown name gives 0, meaning no page.
int destination_page(PopplerDocument* document, PopplerDest* destination)
{
    if (destination->type != POPPLER_DEST_NAMED)
        return destination->page_num;
    PopplerDest* named = poppler_document_find_dest(document, destination->named_dest);
    if (!named)
        return 0;
    const int page = named->page_num;
    poppler_dest_free(named);
    return page;
}

void collect(PopplerDocument* document, PopplerIndexIter* iter, std::vector<OutlineItem>& items)
{
    // Each item is appended before its children and its children before its next sibling, which
    // makes the list depth-first in document order.
    do {
        PopplerAction* action = poppler_index_iter_get_action(iter);
        OutlineItem item;
        if (action) {
            if (action->any.title)
                item.title = action->any.title;
            if (action->type == POPPLER_ACTION_GOTO_DEST && action->goto_dest.dest)
                item.page = destination_page(document, action->goto_dest.dest);
            poppler_action_free(action);
        }
        // A page outside 1..page_count becomes 0; a 0 from a failed lookup passes the check and
        // stays 0.
        if (item.page < 0 || item.page > poppler_document_get_n_pages(document))
            item.page = 0;
        items.push_back(std::move(item));
        if (PopplerIndexIter* child = poppler_index_iter_get_child(iter)) {
            collect(document, child, items);
            // The child iterator is freed here once its subtree is collected; the caller frees the
            // top-level iterator.
            poppler_index_iter_free(child);
        }
    } while (poppler_index_iter_next(iter));
}

} // namespace

std::unique_ptr<PopplerFile> PopplerFile::open(const std::string& path, const std::string& password)
{
    // Relative paths are refused before the path is turned into a file URI.
    if (path.empty() || path[0] != '/')
        return nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri)
        return nullptr;
    PopplerDocument* document = poppler_document_new_from_file(uri, password.c_str(), nullptr);
    g_free(uri);
    if (!document)
        return nullptr;
    return std::unique_ptr<PopplerFile>(new PopplerFile(document));
}

PopplerFile::~PopplerFile()
{
    g_object_unref(m_document);
}

int PopplerFile::page_count() const
{
    return poppler_document_get_n_pages(m_document);
}

bool PopplerFile::page_size(int page, double& width, double& height) const
{
    width = height = 0;
    if (page < 1 || page > page_count())
        return false;
    PopplerPage* handle = poppler_document_get_page(m_document, page - 1);
    if (!handle)
        return false;
    poppler_page_get_size(handle, &width, &height);
    g_object_unref(handle);
    return true;
}

bool PopplerFile::render(int page, double dpi, void* dc) const
{
    const DeviceContextBridge* bridge = attached_bridge();
    if (!bridge || dpi <= 0 || page < 1 || page > page_count())
        return false;
    PopplerPage* handle = poppler_document_get_page(m_document, page - 1);
    if (!handle)
        return false;
    PageDrawing drawing { handle, dpi / kPointsPerInch };
    // The page reference is released only after paint returns, because draw_page uses it during
    // the call; paint answers 0 for a handle that is not a DC.
    const int painted = bridge->paint(dc, &draw_page, &drawing);
    g_object_unref(handle);
    return painted != 0;
}

std::vector<OutlineItem> PopplerFile::outline() const
{
    std::vector<OutlineItem> items;
    if (PopplerIndexIter* iter = poppler_index_iter_new(m_document)) {
        collect(m_document, iter, items);
        poppler_index_iter_free(iter);
    }
    return items;
}

} // namespace quick_pdf
