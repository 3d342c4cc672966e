#pragma once

// A PDF document the libraries write. Pages stream straight into a Cairo PDF surface in memory,
// so nothing of a page is kept after the next one starts. A logical page list (empty pages,
// streamed pages, pages of other PDF files) says what the saved file holds: when it is exactly the
// streamed pages in order, without links, the stream is saved as it stands; otherwise libqpdf
// rewrites it with the logical pages and adds the links (Cairo's own link tags would also write a
// structure tree, and Cairo 1.16 leaves a reference in it dangling).
//
// Coordinates are points from the page's bottom-left corner, as in the file; a page is drawn with
// the calls of page_drawing.h, text.h and qr_code.h on the context drawing_page gives.

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class QPDF;

namespace pdf_canvas {

inline constexpr double kA4Width = 595.2756;
inline constexpr double kA4Height = 841.8898;

class WrittenDocument {
public:
    /// `empty_first_page`: the document starts with one empty page that has not been streamed.
    explicit WrittenDocument(bool empty_first_page);
    ~WrittenDocument();
    WrittenDocument(const WrittenDocument&) = delete;
    WrittenDocument& operator=(const WrittenDocument&) = delete;

    int page_count() const { return int(m_pages.size()); }
    /// Starts the next page, `width` x `height` points, to be drawn on; false once saved.
    bool new_page(double width, double height);
    /// The size of the page being drawn while nothing is on it, of a kept empty last page and of
    /// the pages after.
    void set_page_size(double width, double height);
    /// The size set last, which new pages take.
    void current_page_size(double& width, double& height) const
    {
        width = m_page_width;
        height = m_page_height;
    }
    /// The context of the page the drawing calls go to, its user space in points from the top-left
    /// corner, and the page's height; a kept empty last page becomes a drawn page. Null once saved
    /// or without a page.
    cairo_t* drawing_page(double& height);
    /// A picture file for drawing on any page, read, checked and decoded once however often it is
    /// added or drawn; JPEG files go into the document as they are. Its id from 1, 0 when the file
    /// fails the checks or does not decode.
    int add_image(const std::string& path);
    /// The picture's surface, or null for an unknown id.
    cairo_surface_t* image(int id) const;
    /// A link on the page being drawn to the logical page `target`, `position` points from its
    /// bottom: a rectangle `left`, `top` (its upper edge from the page's bottom), `width`,
    /// `height`. A link whose target is not a page of the saved document is left out.
    bool add_page_link(double left, double top, double width, double height, int target, double position);
    /// A link on the page being drawn that opens `uri`, over a rectangle as above.
    bool add_web_link(double left, double top, double width, double height, const std::string& uri);
    /// Appends every page of a PDF file, read whole now; false for a file libqpdf cannot read or
    /// that is encrypted, and then nothing is appended.
    bool merge_file(const std::string& path);
    /// Replays a recorded canvas as the next page at 72 / scale points per unit; false once the
    /// document has been saved.
    bool add_page(cairo_surface_t* recording, double scale);
    /// Removes pages from the logical list; false when the range is not inside it.
    bool delete_pages(int first, int count);
    /// A top-level outline item to a logical page, `position` points from the page's bottom. An
    /// item to a page that does not exist keeps its title and goes nowhere.
    void add_outline(const std::string& title, int page, double position);
    /// Writes the document through a temporary file in the target folder, synced and renamed over
    /// the target, then syncs the folder. On any failure before the rename nothing of it is left
    /// and an existing file is untouched; false after it when the folder cannot be synced, since
    /// the new name might not outlast a power cut.
    bool save(const std::string& path);
    /// Finishes the document as save does and gives its bytes, kept until the document is
    /// destroyed; null when it cannot be finished.
    const std::string* finished_bytes();

private:
    bool finish();
    void close_drawn_page();
    bool rewrite(const std::string& stream, std::string& result) const;

    enum class PageKind { Empty, Streamed, Foreign };
    struct Page {
        PageKind kind;
        int index;     ///< the stream page from 1, or the page of the foreign file from 0
        int file;      ///< the foreign file
        double width;
        double height;
    };
    struct PageLink {
        int page; ///< the logical page the link is on, from 1
        double left, top, width, height;
        int target;      ///< the page a link to a page goes to
        double position;
        std::string uri; ///< or the address a web link opens
    };
    struct Outline {
        std::string title;
        int page;
        double position;
    };
    std::string m_stream;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_streamed = 0;
    std::vector<Page> m_pages;
    int m_drawing = 0; ///< the logical page being drawn, from 1, while it is open
    double m_page_width = kA4Width;
    double m_page_height = kA4Height;
    std::vector<PageLink> m_links;
    std::vector<std::shared_ptr<QPDF>> m_foreign;
    std::map<std::string, int> m_image_ids;
    std::vector<cairo_surface_t*> m_images;
    std::vector<Outline> m_outline;
    bool m_finished = false;
    std::string m_saved; ///< the file's bytes once finished
};

} // namespace pdf_canvas
