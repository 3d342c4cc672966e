#pragma once

// A PDF document the library writes. Finished pages stream straight into a Cairo PDF surface in
// memory, so nothing of a page is kept after it is added. A logical page list (an empty first
// page while it is kept, then the streamed pages) says what the saved file holds: when it is
// exactly the streamed pages in order the stream is saved as it stands, otherwise libqpdf rewrites
// it with the logical pages.

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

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

private:
    bool finish();

    struct Outline {
        std::string title;
        int page;
        double position;
    };
    static constexpr int kEmptyPage = 0;

    std::string m_stream;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_streamed = 0;
    std::vector<int> m_pages; ///< per logical page: its stream page from 1, or kEmptyPage
    std::vector<Outline> m_outline;
    bool m_finished = false;
    std::string m_saved; ///< the file's bytes once finished
};

} // namespace pdf_canvas
