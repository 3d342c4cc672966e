/*
 * Builds a PDF by streaming drawn and replayed pages through a Cairo PDF surface into m_stream,
 * while m_pages keeps the logical order of empty, streamed and merged pages and m_links the links.
 * A page is open for drawing from new_page or drawing_page until the next page-changing call
 * closes it with a show_page. finish runs once: when the logical list is exactly the stream's
 * pages in order without links it keeps the stream, otherwise rewrite rebuilds the page list with
 * libqpdf. save and finished_bytes both go through finish, after which the adding calls refuse.
 */
#include "platform/services/pdf_canvas/written_document.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/picture_file/image_decoder.h"
#include "platform/picture_file/read_picture_file.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace pdf_canvas {
namespace {

constexpr double kPointsPerInch = 72.0;

// Cairo's write callback: each chunk the surface emits is appended to the string given as closure,
// m_stream; it never reports an error.
cairo_status_t append_to_stream(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Four decimals for numbers spliced into PDF object text, e.g. 595.2756 for the A4 width.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// A picture as a Cairo surface: JPEG files keep their bytes, which the PDF surface embeds as they
// are; others are decoded into pixels. Null when a check or the decoding fails.
cairo_surface_t* picture_surface(const std::string& path)
{
    namespace pictures = platform::picture_file;
    struct stat status {};
    std::string bytes;
    if (!pictures::read_picture_file(path, status, bytes))
        return nullptr;
    const std::optional<pictures::ImageFormat> format = pictures::sniff_image_format(bytes);
    if (!format)
        return nullptr;
    if (*format == pictures::ImageFormat::Jpeg) {
        const std::optional<pictures::ImageSize> size = pictures::image_header_size(*format, bytes);
        // The size from the JPEG header is checked against the pixel cap because the image surface
        // below is allocated at that size.
        if (!size || !pictures::within_pixel_cap(size->width, size->height))
            return nullptr;
        // The pixels are never drawn: the PDF surface writes the JPEG data instead.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(size->width), int(size->height));
        // The bytes move to the heap so the surface can own them: Cairo calls the lambda with this
        // pointer when it drops the mime data.
        auto* data = new std::string(std::move(bytes));
        if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(data->data()),
                                        data->size(), [](void* owned) { delete static_cast<std::string*>(owned); }, data)
            != CAIRO_STATUS_SUCCESS) {
            delete data;
            cairo_surface_destroy(surface);
            return nullptr;
        }
        return surface;
    }
    std::optional<pictures::DecodedImage> image = pictures::decode_image(*format, bytes);
    if (!image)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Direct pixel access needs a flush before writing into the surface's memory and mark_dirty
    // afterwards.
    cairo_surface_flush(surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Row by row because the surface's stride may exceed width times 4 bytes, while the decoded
    // pixels lie packed, one 32-bit value each.
    for (int y = 0; y < image->height; ++y)
        std::memcpy(target + std::size_t(y) * std::size_t(stride), image->pixels.data() + std::size_t(y) * std::size_t(image->width),
                    std::size_t(image->width) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

// The logical pages as a new page list of the stream: streamed pages by their objects, empty
// pages as new blank pages of their size, foreign pages copied in; then the links between pages.
bool WrittenDocument::rewrite(const std::string& stream, std::string& result) const
{
    try {
        QPDF pdf;
        pdf.processMemoryFile("stream", stream.data(), stream.size());
        QPDFPageDocumentHelper document(pdf);
        // The original pages are taken before removal; the removed page objects stay in the file
        // and are added back below in logical order.
        const std::vector<QPDFPageObjectHelper> streamed = document.getAllPages();
        for (const QPDFPageObjectHelper& page : streamed)
            document.removePage(page);
        std::vector<std::vector<QPDFPageObjectHelper>> foreign;
        for (const std::shared_ptr<QPDF>& file : m_foreign)
            foreign.push_back(QPDFPageDocumentHelper(*file).getAllPages());
        std::vector<QPDFObjectHandle> placed;
        for (const Page& page : m_pages) {
            if (page.kind == PageKind::Streamed) {
                // Stream indices count from 1, foreign page indices from 0; false appends at the
                // end.
                document.addPage(streamed[std::size_t(page.index) - 1], false);
            } else if (page.kind == PageKind::Foreign) {
                document.addPage(foreign[std::size_t(page.file)][std::size_t(page.index)], false);
            } else {
                // An empty page has only a media box of its recorded size and empty resources, so
                // it shows blank.
                QPDFObjectHandle blank = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + number(page.width) + " "
                                                                 + number(page.height) + "] /Resources << >> >>");
                document.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(blank)), false);
            }
        }
        const std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
        for (const PageLink& link : m_links) {
            const bool to_page = link.uri.empty();
            // A link whose page, or page target, is outside the final list, for instance after
            // delete_pages, is skipped instead of failing the rewrite.
            if (link.page < 1 || link.page > int(pages.size())
                || (to_page && (link.target < 1 || link.target > int(pages.size()))))
                continue;
            // The rectangle runs from top - height up to top: left 50, top 700, width 100, height
            // 20 gives [50 680 150 700].
            QPDFObjectHandle annotation = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + number(link.left) + " " + number(link.top - link.height)
                + " " + number(link.left + link.width) + " " + number(link.top) + "] >>"));
            if (to_page) {
                // [page /XYZ null position null]: the nulls keep the viewer's left offset and
                // zoom, and position is the top from the page's bottom.
                QPDFObjectHandle destination = QPDFObjectHandle::newArray();
                destination.appendItem(pages[std::size_t(link.target) - 1].getObjectHandle());
                destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
                destination.appendItem(QPDFObjectHandle::newNull());
                destination.appendItem(QPDFObjectHandle::newReal(link.position, 4));
                destination.appendItem(QPDFObjectHandle::newNull());
                annotation.replaceKey("/Dest", destination);
            } else {
                QPDFObjectHandle action = QPDFObjectHandle::parse("<< /S /URI >>");
                action.replaceKey("/URI", QPDFObjectHandle::newString(link.uri));
                annotation.replaceKey("/A", action);
            }
            QPDFObjectHandle page = pages[std::size_t(link.page) - 1].getObjectHandle();
            // A page without an /Annots array gets a new one before the link is appended.
            if (!page.getKey("/Annots").isArray())
                page.replaceKey("/Annots", QPDFObjectHandle::newArray());
            page.getKey("/Annots").appendItem(annotation);
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        result.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

bool write_all(int fd, const std::string& bytes)
{
    // write may take fewer bytes than asked, so the loop resumes after those already written;
    // EINTR retries, and 0 bytes counts as failure so the loop cannot spin.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

/// Makes a rename in the folder of `path` survive a power cut. A file system that cannot sync a
/// folder (EINVAL) keeps its names by its own means.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // The part before the last slash: "out.pdf" gives ".", "/out.pdf" gives "/", "a/b/c.pdf" gives
    // "a/b".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool sync_folder_of(const std::string& path)
{
    // O_DIRECTORY makes the open fail unless the path is a folder.
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

WrittenDocument::WrittenDocument(bool empty_first_page)
{
    // The surface writes into m_stream by its address for its whole life, and copying the object
    // is deleted. It starts at A4.
    m_surface = cairo_pdf_surface_create_for_stream(&append_to_stream, &m_stream, kA4Width, kA4Height);
    m_cr = cairo_create(m_surface);
    if (empty_first_page)
        m_pages.push_back({ PageKind::Empty, 0, 0, kA4Width, kA4Height });
}

WrittenDocument::~WrittenDocument()
{
    // The context goes before the surface; destroying an unfinished surface finishes it, writing
    // into m_stream, which is still alive in the destructor body.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
    for (cairo_surface_t* image : m_images)
        cairo_surface_destroy(image);
}

void WrittenDocument::close_drawn_page()
{
    if (m_drawing == 0)
        return;
    // Emits the open page into the stream; 0 in m_drawing means no page is open.
    cairo_show_page(m_cr);
    m_drawing = 0;
}

bool WrittenDocument::add_page(cairo_surface_t* recording, double scale)
{
    if (m_finished || scale <= 0 || cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        return false;
    close_drawn_page();
    // Replayed pages are A4; the size applies to the page the replay draws next.
    cairo_pdf_surface_set_size(m_surface, kA4Width, kA4Height);
    cairo_save(m_cr);
    // Recording units become points: scale 96 gives 72 / 96 = 0.75 points per unit.
    cairo_scale(m_cr, kPointsPerInch / scale, kPointsPerInch / scale);
    cairo_set_source_surface(m_cr, recording, 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    // The page is shown at once and m_drawing stays 0, so links cannot be added to it.
    cairo_show_page(m_cr);
    // m_streamed counts pages emitted into the stream, so it gives this page's index there.
    m_pages.push_back({ PageKind::Streamed, ++m_streamed, 0, kA4Width, kA4Height });
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

bool WrittenDocument::new_page(double width, double height)
{
    if (m_finished || width <= 0 || height <= 0 || cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        return false;
    close_drawn_page();
    m_page_width = width;
    m_page_height = height;
    // The size is set before anything is drawn; the page stays open, m_drawing holding its logical
    // number from 1, until the next page-changing call or finish.
    cairo_pdf_surface_set_size(m_surface, width, height);
    m_pages.push_back({ PageKind::Streamed, ++m_streamed, 0, width, height });
    m_drawing = page_count();
    return true;
}

void WrittenDocument::set_page_size(double width, double height)
{
    if (width <= 0 || height <= 0)
        return;
    m_page_width = width;
    m_page_height = height;
    // The open page and its stream size follow the new size; without an open page a trailing empty
    // page takes it, and in either case new pages do.
    if (m_drawing > 0) {
        Page& page = m_pages[std::size_t(m_drawing) - 1];
        page.width = width;
        page.height = height;
        cairo_pdf_surface_set_size(m_surface, width, height);
    } else if (!m_pages.empty() && m_pages.back().kind == PageKind::Empty) {
        m_pages.back().width = width;
        m_pages.back().height = height;
    }
}

cairo_t* WrittenDocument::drawing_page(double& height)
{
    if (m_finished)
        return nullptr;
    if (m_drawing == 0) {
        // Drawing on the empty page a new document starts with makes it a page of the stream.
        if (m_pages.empty() || m_pages.back().kind != PageKind::Empty)
            return nullptr;
        Page& page = m_pages.back();
        // The surface gets the empty page's size before the first drawing on it.
        cairo_pdf_surface_set_size(m_surface, page.width, page.height);
        page.kind = PageKind::Streamed;
        page.index = ++m_streamed;
        m_drawing = page_count();
    }
    // The open page's height, which callers use to flip y.
    height = m_pages[std::size_t(m_drawing) - 1].height;
    return m_cr;
}

int WrittenDocument::add_image(const std::string& path)
{
    // Pictures are cached by path string, so a path decodes once; a file that fails is not cached
    // and is tried again on the next call.
    const auto known = m_image_ids.find(path);
    if (known != m_image_ids.end())
        return known->second;
    cairo_surface_t* surface = picture_surface(path);
    if (!surface)
        return 0;
    m_images.push_back(surface);
    // Ids are positions in m_images from 1, leaving 0 to mean failure.
    const int id = int(m_images.size());
    m_image_ids[path] = id;
    return id;
}

cairo_surface_t* WrittenDocument::image(int id) const
{
    // Id 0, a negative id or one past the end gives null.
    return id >= 1 && id <= int(m_images.size()) ? m_images[std::size_t(id) - 1] : nullptr;
}

bool WrittenDocument::add_page_link(double left, double top, double width, double height, int target, double position)
{
    if (m_finished || m_drawing == 0)
        return false;
    // The link keeps the logical number of the open page; its target is checked only when rewrite
    // places it.
    m_links.push_back({ m_drawing, left, top, width, height, target, position, {} });
    return true;
}

bool WrittenDocument::add_web_link(double left, double top, double width, double height, const std::string& uri)
{
    // An empty uri marks a page link in rewrite, so a web link must have one.
    if (m_finished || m_drawing == 0 || uri.empty())
        return false;
    m_links.push_back({ m_drawing, left, top, width, height, 0, 0, uri });
    return true;
}

bool WrittenDocument::merge_file(const std::string& path)
{
    if (m_finished)
        return false;
    try {
        auto file = std::make_shared<QPDF>();
        // The whole file is parsed now; failures come as exceptions.
        file->processFile(path.c_str());
        if (file->isEncrypted())
            return false;
        // Counted before anything changes, so a throw up to here leaves the document as it was.
        const int pages = int(QPDFPageDocumentHelper(*file).getAllPages().size());
        // The merged pages follow the open page, which is closed so no drawing goes onto it
        // afterwards.
        close_drawn_page();
        const int index = int(m_foreign.size());
        m_foreign.push_back(file);
        for (int page = 0; page < pages; ++page)
            m_pages.push_back({ PageKind::Foreign, page, index, 0, 0 });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WrittenDocument::delete_pages(int first, int count)
{
    // The range must lie inside the list: first 2 with count 3 on 4 pages reaches page 4 and
    // passes, count 4 fails.
    if (first < 1 || count < 1 || first - 1 + count > page_count())
        return false;
    // Only logical entries go; a streamed page stays in the stream, but the list no longer matches
    // it, so finish rewrites and leaves that page out.
    m_pages.erase(m_pages.begin() + (first - 1), m_pages.begin() + (first - 1 + count));
    return true;
}

void WrittenDocument::add_outline(const std::string& title, int page, double position)
{
    // The page is checked only in finish.
    m_outline.push_back({ title, page, position });
}

bool WrittenDocument::finish()
{
    // Later calls return the first outcome without redoing any work.
    if (m_finished)
        return !m_saved.empty();
    close_drawn_page();
    // Set first, so every call that adds to the document refuses from here on.
    m_finished = true;
    // The stream is kept as is only when every logical page is a streamed page at its own stream
    // position and there are no links: after deleting page 2 of 3, 2 pages against 3 streamed
    // forces a rewrite.
    bool in_order = int(m_pages.size()) == m_streamed && m_links.empty();
    for (std::size_t i = 0; in_order && i < m_pages.size(); ++i)
        in_order = m_pages[i].kind == PageKind::Streamed && m_pages[i].index == int(i) + 1;
    for (const Outline& item : m_outline) {
        // Cairo drops the whole file for a destination to a page it has not written, so an item
        // to a page that is not there, or to an empty page, keeps only its title.
        const bool exists = item.page >= 1 && item.page <= page_count() && m_pages[std::size_t(item.page) - 1].kind == PageKind::Streamed;
        std::string link;
        if (exists) {
            char attributes[96];
            const Page& page = m_pages[std::size_t(item.page) - 1];
            // The destination uses the stream page number and a pos from the top, height minus
            // position: on a page 842 high, position 800 becomes pos [0 42].
            std::snprintf(attributes, sizeof attributes, "page=%d pos=[0 %.4f]", page.index, page.height - item.position);
            link = attributes;
        }
        // Every item is top-level; an empty link string adds a title without a destination.
        cairo_pdf_surface_add_outline(m_surface, CAIRO_PDF_OUTLINE_ROOT, item.title.c_str(), link.c_str(), cairo_pdf_outline_flags_t(0));
    }
    if (m_streamed == 0) {
        // Cairo writes no file without a page; the empty pages come from the rewrite.
        cairo_show_page(m_cr);
    }
    cairo_surface_finish(m_surface);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return false;
    if (in_order && m_streamed > 0) {
        // The stream becomes the result without a copy.
        m_saved = std::move(m_stream);
        return true;
    }
    // A failed rewrite leaves an empty result, which finish reports as failure; the stream is
    // dropped either way.
    if (!rewrite(m_stream, m_saved))
        m_saved.clear();
    m_stream.clear();
    return !m_saved.empty();
}

const std::string* WrittenDocument::finished_bytes()
{
    return finish() ? &m_saved : nullptr;
}

bool WrittenDocument::save(const std::string& path)
{
    if (path.empty() || !finish())
        return false;
    // A short name of its own, not the target's name plus a suffix, so that a document may take
    // every name the file system does (up to 255 bytes).
    std::string temporary = folder_of(path) + "/.pdf-XXXXXX";
    // mkstemp replaces the X's with a unique name and creates the file exclusively, so it never
    // opens an existing file.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the saved document gets the usual permissions.
    const mode_t mask = umask(0);
    // umask can only be read by setting it, so it is set to 0 and put back at once; a mask of 022
    // then gives 0644.
    umask(mask);
    // The file must be on the disk before its name replaces the old one: a power cut after the
    // rename would otherwise leave an empty or torn document under the old name.
    bool written = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, m_saved) && ::fsync(fd) == 0;
    // close comes first here so it runs even after a failed write, and its own error also fails
    // the save.
    written = ::close(fd) == 0 && written;
    // The temporary file is in the target's folder, so the rename stays on one file system and
    // replaces the target in one step.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename has happened, so a false here leaves the new file in place.
    return sync_folder_of(path);
}

} // namespace pdf_canvas
