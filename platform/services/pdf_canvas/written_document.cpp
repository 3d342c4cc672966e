#include "platform/services/pdf_canvas/written_document.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace pdf_canvas {
namespace {

constexpr double kPointsPerInch = 72.0;

cairo_status_t append_to_stream(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The logical pages as a new page list of the stream: streamed pages by their objects, empty
// pages as new blank A4 pages.
bool rewrite(const std::string& stream, const std::vector<int>& pages, std::string& result)
{
    try {
        QPDF pdf;
        pdf.processMemoryFile("stream", stream.data(), stream.size());
        QPDFPageDocumentHelper document(pdf);
        const std::vector<QPDFPageObjectHelper> streamed = document.getAllPages();
        for (const QPDFPageObjectHelper& page : streamed)
            document.removePage(page);
        for (int page : pages) {
            if (page > 0) {
                document.addPage(streamed[std::size_t(page) - 1], false);
                continue;
            }
            QPDFObjectHandle blank = QPDFObjectHandle::parse(
                "<< /Type /Page /MediaBox [0 0 " + std::to_string(kA4Width) + " " + std::to_string(kA4Height)
                + "] /Resources << >> >>");
            document.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(blank)), false);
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

bool write_all(int fd, const std::string& bytes)
{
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
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool sync_folder_of(const std::string& path)
{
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
    m_surface = cairo_pdf_surface_create_for_stream(&append_to_stream, &m_stream, kA4Width, kA4Height);
    m_cr = cairo_create(m_surface);
    if (empty_first_page)
        m_pages.push_back(kEmptyPage);
}

WrittenDocument::~WrittenDocument()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool WrittenDocument::add_page(cairo_surface_t* recording, double scale)
{
    if (m_finished || scale <= 0 || cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_save(m_cr);
    cairo_scale(m_cr, kPointsPerInch / scale, kPointsPerInch / scale);
    cairo_set_source_surface(m_cr, recording, 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    cairo_show_page(m_cr);
    m_pages.push_back(++m_streamed);
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

bool WrittenDocument::delete_pages(int first, int count)
{
    if (first < 1 || count < 1 || first - 1 + count > page_count())
        return false;
    m_pages.erase(m_pages.begin() + (first - 1), m_pages.begin() + (first - 1 + count));
    return true;
}

void WrittenDocument::add_outline(const std::string& title, int page, double position)
{
    m_outline.push_back({ title, page, position });
}

bool WrittenDocument::finish()
{
    if (m_finished)
        return !m_saved.empty();
    m_finished = true;
    bool in_order = int(m_pages.size()) == m_streamed;
    for (std::size_t i = 0; in_order && i < m_pages.size(); ++i)
        in_order = m_pages[i] == int(i) + 1;
    for (const Outline& item : m_outline) {
        // Cairo drops the whole file for a destination to a page it has not written, so an item
        // to a page that is not there, or to an empty page, keeps only its title.
        const bool exists = item.page >= 1 && item.page <= page_count() && m_pages[std::size_t(item.page) - 1] > 0;
        std::string link;
        if (exists) {
            char attributes[96];
            std::snprintf(attributes, sizeof attributes, "page=%d pos=[0 %.4f]", m_pages[std::size_t(item.page) - 1],
                          kA4Height - item.position);
            link = attributes;
        }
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
        m_saved = std::move(m_stream);
        return true;
    }
    if (!rewrite(m_stream, m_pages, m_saved))
        m_saved.clear();
    m_stream.clear();
    return !m_saved.empty();
}

bool WrittenDocument::save(const std::string& path)
{
    if (path.empty() || !finish())
        return false;
    // A short name of its own, not the target's name plus a suffix, so that a document may take
    // every name the file system does (up to 255 bytes).
    std::string temporary = folder_of(path) + "/.pdf-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the saved document gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    // The file must be on the disk before its name replaces the old one: a power cut after the
    // rename would otherwise leave an empty or torn document under the old name.
    bool written = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, m_saved) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return sync_folder_of(path);
}

} // namespace pdf_canvas
