// The exported functions over a table of library instances. Each instance holds its documents,
// the selection, the last text result and its table of page-access handles. Everything runs on the
// caller's user-interface thread.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include <cairo.h>

#include "platform/services/quick_pdf/attached_bridge.h"
#include "platform/services/quick_pdf/poppler_file.h"
#include "platform/services/quick_pdf/quick_pdf_functions.h"
#include "platform/services/quick_pdf/utf16_text.h"
#include "platform/services/pdf_canvas/page_drawing.h"
#include "platform/services/pdf_canvas/qr_code.h"
#include "platform/services/pdf_canvas/text.h"
#include "platform/services/pdf_canvas/written_document.h"

namespace quick_pdf {
namespace {

using pdf_canvas::kA4Height;
using pdf_canvas::kA4Width;
using pdf_canvas::WrittenDocument;

// A page's worth of drawing: a recording surface with a layer DC on it.
struct Canvas {
    // What the layer DC draws is recorded here and later becomes a page; cr is the context over
    // it, and dc is the handle made by the bridge on cr.
    cairo_surface_t* recording = nullptr;
    cairo_t* cr = nullptr;
    void* dc = nullptr;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() { close(); }
    /// Deletes the DC and the context, keeping what was recorded.
    void close()
    {
        // dc is non-null only when create_dc of the attached bridge returned it, so the bridge is
        // asked to delete it before the context it draws on is destroyed.
        if (dc)
            attached_bridge()->delete_dc(dc);
        dc = nullptr;
        if (cr)
            cairo_destroy(cr);
        cr = nullptr;
    }
    // Unlike close, this also destroys the recording, so it is for a canvas whose drawing is no
    // longer needed or was already turned into a page.
    void discard()
    {
        close();
        if (recording)
            cairo_surface_destroy(recording);
        recording = nullptr;
    }
};

// The canvas's device units are tenths of a millimetre.
constexpr int kCanvasDpi = 254;

// The code that creates a Document sets either file (DPLLoadFromFile) or written (DPLNewDocument,
// DPLLoadFromCanvasDC); page_count dereferences whichever is set.
struct Document {
    std::string path;                       ///< the file a document was read from
    std::unique_ptr<PopplerFile> file;      ///< a document read from a file
    std::unique_ptr<WrittenDocument> written; ///< or one being written
    int selected_page = 1;
    std::vector<OutlineItem> outline;
    // The outline of a file is read on the first outline query and kept; for a written document it
    // stays empty.
    bool outline_read = false;
    // Counts DPLNewOutline calls on this document; each call's answer is the new count, so ids run
    // 1, 2, 3.
    int outline_count_written = 0;

    int page_count() const { return file ? file->page_count() : written->page_count(); }
    const std::vector<OutlineItem>& outline_items()
    {
        if (!outline_read && file) {
            outline = file->outline();
            outline_read = true;
        }
        return outline;
    }
};

struct Instance {
    std::map<int, Document> documents;
    // Ids start at 1 and are never reused, so a removed document's id keeps failing lookups
    // instead of naming a later document.
    int next_document = 1;
    int selected_document = 0;
    std::u16string string_result;
    // Page-access handles have their own numbering, separate from document ids.
    std::map<int, std::unique_ptr<PopplerFile>> direct_files;
    int next_direct_file = 1;
    std::unique_ptr<Canvas> canvas;
    // What the drawing calls draw with.
    pdf_canvas::LineStyle line;
    pdf_canvas::Color fill;
    pdf_canvas::Color text_color;
    std::vector<pdf_canvas::Font> fonts;
    pdf_canvas::Font font { "Arial", 10, false, false };
    int image = 0;

    // Adding a document also selects it, which DPLLoadFromCanvasDC relies on.
    int add_document(Document document)
    {
        const int id = next_document++;
        documents[id] = std::move(document);
        selected_document = id;
        return id;
    }

    Document* selected()
    {
        auto found = documents.find(selected_document);
        return found == documents.end() ? nullptr : &found->second;
    }
    PopplerFile* direct_file(int handle)
    {
        auto found = direct_files.find(handle);
        return found == direct_files.end() ? nullptr : found->second.get();
    }
};

// Every exported call first looks its instance up here; an unknown id makes the call answer 0,
// null or an empty text.
std::map<int, Instance> instances;
int next_instance = 1;

Instance* find_instance(int id)
{
    auto found = instances.find(id);
    return found == instances.end() ? nullptr : &found->second;
}

Document* selected_document(int id)
{
    Instance* instance = find_instance(id);
    return instance ? instance->selected() : nullptr;
}

std::unique_ptr<PopplerFile> open_file(const char16_t* path, const char16_t* password)
{
    std::string path_utf8;
    std::string password_utf8;
    if (!utf16_to_utf8(path, path_utf8) || !utf16_to_utf8(password, password_utf8))
        return nullptr;
    return PopplerFile::open(path_utf8, password_utf8);
}

const OutlineItem* outline_item(int id, int item)
{
    Document* document = selected_document(id);
    if (!document || item < 1)
        return nullptr;
    const std::vector<OutlineItem>& items = document->outline_items();
    // Items are numbered from 1: item 3 is index 2 and needs at least 3 items.
    return std::size_t(item) <= items.size() ? &items[std::size_t(item) - 1] : nullptr;
}

// A file reports the page's own size, or 0 when page_size fails; a written document reports A4 for
// any page up to its count, and 0 beyond it.
double selected_page_size(int id, bool width)
{
    Document* document = selected_document(id);
    double w = 0;
    double h = 0;
    if (document && document->file) {
        document->file->page_size(document->selected_page, w, h);
    } else if (document && document->selected_page <= document->page_count()) {
        w = kA4Width;
        h = kA4Height;
    }
    return width ? w : h;
}

double direct_page_size(int id, int handle, int reference, bool width)
{
    Instance* instance = find_instance(id);
    PopplerFile* file = instance ? instance->direct_file(handle) : nullptr;
    double w = 0;
    double h = 0;
    if (file)
        file->page_size(reference, w, h);
    return width ? w : h;
}

/// The page of the selected written document that drawing goes to.
struct Drawing {
    Instance* instance = nullptr;
    Document* document = nullptr;
    cairo_t* cr = nullptr;
    double height = 0;

    explicit Drawing(int id)
    {
        instance = find_instance(id);
        document = instance ? instance->selected() : nullptr;
        if (document && document->written)
            cr = document->written->drawing_page(height);
    }
    explicit operator bool() const { return cr != nullptr; }
};

pdf_canvas::Color color(double red, double green, double blue)
{
    // Components are clamped, so 1.5 becomes 1 and -0.2 becomes 0.
    return { std::clamp(red, 0.0, 1.0), std::clamp(green, 0.0, 1.0), std::clamp(blue, 0.0, 1.0) };
}

int add_font(Instance& instance, pdf_canvas::Font font)
{
    // A font's id is its position from 1; fonts are never removed, so ids stay valid for the
    // instance's life.
    instance.fonts.push_back(std::move(font));
    return int(instance.fonts.size());
}

int draw_box(int id, double left, double top, double width, double height, double radius, int options)
{
    Drawing drawing(id);
    // Options outside 0..2 are refused rather than mapped to a paint.
    if (!drawing || options < 0 || options > 2)
        return 0;
    const pdf_canvas::BoxPaint paint = options == 0 ? pdf_canvas::BoxPaint::Outline
                                       : options == 1 ? pdf_canvas::BoxPaint::Fill
                                                      : pdf_canvas::BoxPaint::FillAndOutline;
    pdf_canvas::draw_box(drawing.cr, drawing.height, left, top, width, height, radius, paint,
                         drawing.instance->line, drawing.instance->fill);
    return 1;
}

} // namespace
} // namespace quick_pdf

using namespace quick_pdf;

extern "C" {

int DPLCreateLibrary()
{
    const int id = next_instance++;
    // Indexing the map default-constructs the new instance.
    instances[id];
    return id;
}

int DPLReleaseLibrary(int instance)
{
    // erase answers how many entries it removed, 0 for an unknown id.
    return instances.erase(instance) ? 1 : 0;
}

int DPLLoadFromFile(int id, const char16_t* path, const char16_t* password)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    std::unique_ptr<PopplerFile> file = open_file(path, password);
    if (!file)
        return 0;
    Document document;
    document.file = std::move(file);
    // The path is kept for DPLMergeDocument, which re-reads the file by path; if conversion fails
    // the path stays empty and merging this document is refused.
    utf16_to_utf8(path, document.path);
    instance->add_document(std::move(document));
    return 1;
}

int DPLSelectedDocument(int id)
{
    Instance* instance = find_instance(id);
    return instance ? instance->selected_document : 0;
}

int DPLSelectDocument(int id, int document)
{
    Instance* instance = find_instance(id);
    if (!instance || !instance->documents.count(document))
        return 0;
    instance->selected_document = document;
    return 1;
}

int DPLRemoveDocument(int id, int document)
{
    Instance* instance = find_instance(id);
    if (!instance || !instance->documents.erase(document))
        return 0;
    if (instance->selected_document == document)
        instance->selected_document = instance->documents.empty() ? 0 : instance->documents.begin()->first;
    return 1;
}

int DPLPageCount(int id)
{
    Document* document = selected_document(id);
    return document ? document->page_count() : 0;
}

int DPLSelectPage(int id, int page)
{
    Document* document = selected_document(id);
    if (!document || page < 1 || page > document->page_count())
        return 0;
    document->selected_page = page;
    return 1;
}

int DPLSelectedPage(int id)
{
    Document* document = selected_document(id);
    return document ? document->selected_page : 0;
}

double DPLPageWidth(int id)
{
    return selected_page_size(id, true);
}

double DPLPageHeight(int id)
{
    return selected_page_size(id, false);
}

int DPLRenderPageToDC(int id, double dpi, int page, void* dc)
{
    Document* document = selected_document(id);
    // Only documents read from a file can be drawn; a written document answers 0.
    return document && document->file && document->file->render(page, dpi, dc) ? 1 : 0;
}

int DPLOutlineCount(int id)
{
    Document* document = selected_document(id);
    return document ? int(document->outline_items().size()) : 0;
}

int DPLGetOutlineID(int id, int index)
{
    // An outline item's id is its index.
    return outline_item(id, index) ? index : 0;
}

const char16_t* DPLOutlineTitle(int id, int item)
{
    Instance* instance = find_instance(id);
    // Without an instance there is no string_result to point into, so a literal empty text is
    // answered.
    if (!instance)
        return u"";
    const OutlineItem* found = outline_item(id, item);
    // The answer points into string_result and so stays valid only until the next call that
    // returns a text; a missing item gives an empty text.
    instance->string_result = found ? utf8_to_utf16(found->title) : std::u16string();
    return instance->string_result.c_str();
}

int DPLStringResultLength(int id)
{
    Instance* instance = find_instance(id);
    return instance ? int(instance->string_result.size()) : 0;
}

int DPLGetOutlinePage(int id, int item)
{
    const OutlineItem* found = outline_item(id, item);
    return found ? found->page : 0;
}

int DPLDAOpenFile(int id, const char16_t* path, const char16_t* password)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    std::unique_ptr<PopplerFile> file = open_file(path, password);
    if (!file)
        return 0;
    const int handle = instance->next_direct_file++;
    instance->direct_files[handle] = std::move(file);
    return handle;
}

int DPLDACloseFile(int id, int handle)
{
    Instance* instance = find_instance(id);
    return instance && instance->direct_files.erase(handle) ? 1 : 0;
}

int DPLDAGetPageCount(int id, int handle)
{
    Instance* instance = find_instance(id);
    PopplerFile* file = instance ? instance->direct_file(handle) : nullptr;
    return file ? file->page_count() : 0;
}

int DPLDAFindPage(int id, int handle, int page)
{
    Instance* instance = find_instance(id);
    PopplerFile* file = instance ? instance->direct_file(handle) : nullptr;
    // A page's reference is its number: Poppler finds pages by index at no cost.
    return file && page >= 1 && page <= file->page_count() ? page : 0;
}

double DPLDAGetPageWidth(int id, int handle, int page_reference)
{
    return direct_page_size(id, handle, page_reference, true);
}

double DPLDAGetPageHeight(int id, int handle, int page_reference)
{
    return direct_page_size(id, handle, page_reference, false);
}

int DPLDARenderPageToDC(int id, int handle, int page_reference, double dpi, void* dc)
{
    Instance* instance = find_instance(id);
    PopplerFile* file = instance ? instance->direct_file(handle) : nullptr;
    return file && file->render(page_reference, dpi, dc) ? 1 : 0;
}

int DPLNewDocument(int id)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    Document document;
    document.written = std::make_unique<WrittenDocument>(true);
    return instance->add_document(std::move(document));
}

void* DPLGetCanvasDC(int id, int width, int height)
{
    Instance* instance = find_instance(id);
    if (!instance || !attached_bridge() || width <= 0 || height <= 0)
        return nullptr;
    // An instance keeps one canvas: a canvas that was not turned into a page is discarded with
    // what was drawn on it.
    if (instance->canvas)
        instance->canvas->discard();
    auto canvas = std::make_unique<Canvas>();
    const cairo_rectangle_t extents { 0, 0, double(width), double(height) };
    // The recording is bounded to width x height device units of a tenth of a millimetre, so a
    // width of 2100 is 210 mm.
    canvas->recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    canvas->cr = cairo_create(canvas->recording);
    canvas->dc = attached_bridge()->create_dc(canvas->cr, width, height, kCanvasDpi);
    // On failure discard frees the new context and recording.
    if (!canvas->dc) {
        canvas->discard();
        return nullptr;
    }
    instance->canvas = std::move(canvas);
    return instance->canvas->dc;
}

int DPLNewPageFromCanvasDC(int id, double scale, int /*options*/)
{
    Instance* instance = find_instance(id);
    Document* document = instance ? instance->selected() : nullptr;
    if (!document || !document->written || !instance->canvas)
        return 0;
    // The canvas is taken from the instance first, so it is used once whether or not the page is
    // added.
    std::unique_ptr<Canvas> canvas = std::move(instance->canvas);
    // The DC and context are deleted before the recording is turned into a page, so the drawing is
    // finished first.
    canvas->close();
    const bool added = document->written->add_page(canvas->recording, scale);
    canvas->discard();
    return added ? 1 : 0;
}

int DPLLoadFromCanvasDC(int id, double scale, int options)
{
    Instance* instance = find_instance(id);
    if (!instance || !instance->canvas)
        return 0;
    Document document;
    document.written = std::make_unique<WrittenDocument>(false);
    // The new document is added and selected first because DPLNewPageFromCanvasDC adds to the
    // selected document; on failure it is removed and the previous selection restored, though the
    // canvas is consumed either way.
    const int previous = instance->selected_document;
    const int created = instance->add_document(std::move(document));
    if (DPLNewPageFromCanvasDC(id, scale, options))
        return 1;
    instance->documents.erase(created);
    instance->selected_document = previous;
    return 0;
}

int DPLSetPageSize(int id, const char16_t* name)
{
    // A null name is treated as empty and matches neither size.
    const std::u16string size = name ? name : u"";
    if (size == u"A4")
        return DPLSetPageDimensions(id, kA4Width, kA4Height);
    if (size == u"A4 Landscape")
        return DPLSetPageDimensions(id, kA4Height, kA4Width);
    return 0;
}

int DPLSetPageDimensions(int id, double width, double height)
{
    Document* document = selected_document(id);
    // The negated comparisons also refuse NaN.
    if (!document || !document->written || !(width > 0) || !(height > 0))
        return 0;
    document->written->set_page_size(width, height);
    return 1;
}

int DPLSetMeasurementUnits(int id, int /*units*/)
{
    // Only the instance is checked; the value is not stored.
    return find_instance(id) ? 1 : 0;
}

int DPLSetOrigin(int id, int /*origin*/)
{
    return find_instance(id) ? 1 : 0;
}

int DPLSetJPEGQuality(int id, int /*quality*/)
{
    return find_instance(id) ? 1 : 0;
}

int DPLDeletePages(int id, int first, int count)
{
    Document* document = selected_document(id);
    return document && document->written && document->written->delete_pages(first, count) ? 1 : 0;
}

int DPLNewOutline(int id, int /*parent*/, const char16_t* title, int page, double position)
{
    Document* document = selected_document(id);
    std::string text;
    if (!document || !document->written || !utf16_to_utf8(title, text))
        return 0;
    document->written->add_outline(text, page, position);
    // The parent is not used, so every item is top-level.
    return ++document->outline_count_written;
}

int DPLSaveToFile(int id, const char16_t* path)
{
    Document* document = selected_document(id);
    std::string target;
    if (!document || !document->written || !utf16_to_utf8(path, target))
        return 0;
    return document->written->save(target) ? 1 : 0;
}

int DPLNewPage(int id)
{
    Document* document = selected_document(id);
    if (!document || !document->written)
        return 0;
    // new_page gets these A4 values if current_page_size leaves them unchanged.
    double width = kA4Width;
    double height = kA4Height;
    document->written->current_page_size(width, height);
    // Answers the page count after the new page, 0 when new_page fails.
    return document->written->new_page(width, height) ? document->written->page_count() : 0;
}

int DPLSetLineColor(int id, double red, double green, double blue)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    instance->line.color = color(red, green, blue);
    return 1;
}

int DPLSetFillColor(int id, double red, double green, double blue)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    instance->fill = color(red, green, blue);
    return 1;
}

int DPLSetTextColor(int id, double red, double green, double blue)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    instance->text_color = color(red, green, blue);
    return 1;
}

int DPLSetLineWidth(int id, double width)
{
    Instance* instance = find_instance(id);
    // Zero is accepted; negative values and NaN are refused.
    if (!instance || !(width >= 0))
        return 0;
    instance->line.width = width;
    return 1;
}

int DPLSetLineDash(int id, double on, double off)
{
    Instance* instance = find_instance(id);
    if (!instance || !(on >= 0) || !(off >= 0))
        return 0;
    instance->line.dash = on;
    instance->line.gap = off;
    return 1;
}

int DPLSetLineCap(int id, int cap)
{
    Instance* instance = find_instance(id);
    if (!instance || (cap != 0 && cap != 1))
        return 0;
    // Cap 1 gives round caps, cap 0 butt caps.
    instance->line.round_caps = cap == 1;
    return 1;
}

int DPLDrawLine(int id, double start_x, double start_y, double end_x, double end_y)
{
    Drawing drawing(id);
    if (!drawing)
        return 0;
    pdf_canvas::draw_line(drawing.cr, drawing.height, start_x, start_y, end_x, end_y, drawing.instance->line);
    return 1;
}

int DPLDrawBox(int id, double left, double top, double width, double height, int options)
{
    return draw_box(id, left, top, width, height, 0, options);
}

int DPLDrawRoundedBox(int id, double left, double top, double width, double height, double radius, int options)
{
    // A negative radius becomes 0 and draws a plain box.
    return draw_box(id, left, top, width, height, std::max(radius, 0.0), options);
}

int DPLAddStandardFont(int id, int standard_font)
{
    // The face is picked by standard_font / 2: 5 gives index 2, Arial, and bold because it is odd;
    // 2, 3, 6 and 7 give an odd index and are refused, so the null entries are never read.
    static const char* const faces[] = { "Courier New", nullptr, "Arial", nullptr, "Times New Roman" };
    Instance* instance = find_instance(id);
    if (!instance || standard_font < 0 || standard_font > 9 || (standard_font / 2) % 2 == 1)
        return 0;
    // The font takes the current text size; the underline flag is cleared.
    return add_font(*instance, { faces[standard_font / 2], instance->font.size, standard_font % 2 == 1, false });
}

int DPLAddTrueTypeFont(int id, const char16_t* name, int /*embed*/)
{
    Instance* instance = find_instance(id);
    std::string face;
    if (!instance || !utf16_to_utf8(name, face) || face.empty())
        return 0;
    static const std::string bold_suffix = " [bold]";
    std::string lower = face;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The suffix is matched on a lower-cased copy, and the name must be longer than the suffix, so
    // a name that is only the suffix is not bold; "Arial [BOLD]" becomes "Arial", bold.
    const bool bold = lower.size() > bold_suffix.size() && lower.compare(lower.size() - bold_suffix.size(), bold_suffix.size(), bold_suffix) == 0;
    if (bold)
        face.resize(face.size() - bold_suffix.size());
    return add_font(*instance, { face, instance->font.size, bold, false });
}

int DPLSelectFont(int id, int font)
{
    Instance* instance = find_instance(id);
    if (!instance || font < 1 || font > int(instance->fonts.size()))
        return 0;
    // Only face and bold are copied, so the current size and underline carry over to the newly
    // selected font.
    const pdf_canvas::Font& chosen = instance->fonts[std::size_t(font) - 1];
    instance->font.face = chosen.face;
    instance->font.bold = chosen.bold;
    return 1;
}

int DPLCompressFonts(int id, int /*compress*/)
{
    return find_instance(id) ? 1 : 0;
}

int DPLSetTextSize(int id, double size)
{
    Instance* instance = find_instance(id);
    if (!instance || !(size > 0))
        return 0;
    instance->font.size = size;
    return 1;
}

int DPLSetTextUnderline(int id, int underline)
{
    Instance* instance = find_instance(id);
    if (!instance)
        return 0;
    instance->font.underline = underline != 0;
    return 1;
}

double DPLGetTextWidth(int id, const char16_t* text)
{
    Instance* instance = find_instance(id);
    std::string line;
    if (!instance || !utf16_to_utf8(text, line))
        return 0;
    // The width uses the instance's current font and needs no written document.
    return pdf_canvas::text_width(instance->font, line);
}

int DPLDrawText(int id, double x, double y, const char16_t* text)
{
    Drawing drawing(id);
    std::string line;
    if (!drawing || !utf16_to_utf8(text, line))
        return 0;
    pdf_canvas::draw_text(drawing.cr, drawing.height, x, y, drawing.instance->font, drawing.instance->text_color, line);
    return 1;
}

int DPLAddImageFromFile(int id, const char16_t* path, int /*options*/)
{
    Instance* instance = find_instance(id);
    Document* document = instance ? instance->selected() : nullptr;
    std::string file;
    if (!document || !document->written || !utf16_to_utf8(path, file))
        return 0;
    const int image = document->written->add_image(file);
    // A failed add answers 0 and leaves the previously selected image in place.
    if (image)
        instance->image = image;
    return image;
}

int DPLSelectImage(int id, int image)
{
    Instance* instance = find_instance(id);
    Document* document = instance ? instance->selected() : nullptr;
    // The lookup in the selected written document checks that the id exists there.
    if (!document || !document->written || !document->written->image(image))
        return 0;
    instance->image = image;
    return 1;
}

int DPLDrawImage(int id, double left, double top, double width, double height)
{
    Drawing drawing(id);
    if (!drawing)
        return 0;
    // The selected image is looked up in the document being drawn; a failed lookup answers 0.
    cairo_surface_t* image = drawing.document->written->image(drawing.instance->image);
    return image && pdf_canvas::draw_image(drawing.cr, drawing.height, image, left, top, width, height) ? 1 : 0;
}

int DPLAddLinkToWeb(int id, double left, double top, double width, double height, const char16_t* link, int /*options*/)
{
    Drawing drawing(id);
    std::string uri;
    if (!drawing || !utf16_to_utf8(link, uri))
        return 0;
    return drawing.document->written->add_web_link(left, top, width, height, uri) ? 1 : 0;
}

int DPLAddLinkToPage(int id, double left, double top, double width, double height, int page, double position,
                     int /*options*/)
{
    Drawing drawing(id);
    return drawing && drawing.document->written->add_page_link(left, top, width, height, page, position) ? 1 : 0;
}

int DPLMergeDocument(int id, int document)
{
    Instance* instance = find_instance(id);
    Document* target = instance ? instance->selected() : nullptr;
    if (!target || !target->written)
        return 0;
    auto source = instance->documents.find(document);
    // The source must be a document read from a file with a known path, because its pages are
    // merged by reading that file again.
    if (source == instance->documents.end() || !source->second.file || source->second.path.empty())
        return 0;
    return target->written->merge_file(source->second.path) ? 1 : 0;
}

int DPLDrawQRCode(int id, double left, double top, double size, const char16_t* text, int /*encode_options*/,
                  int /*draw_options*/)
{
    Drawing drawing(id);
    std::string data;
    if (!drawing || !utf16_to_utf8(text, data))
        return 0;
    // The encode and draw options are not used.
    return pdf_canvas::draw_qr_code(drawing.cr, drawing.height, left, top, size, data) ? 1 : 0;
}

} // extern "C"
