/*
 * Provides the headless host's printing and its print and colour dialogs. The only printer writes
 * PDF files: select_printer or an accepted print dialog answer sets the output path, and
 * start_print_job opens a PdfJob whose page size comes from PrinterSetup's paper and the request's
 * orientation. Starting a dialog records its request and pushes a PendingDialog on the shared
 * m_dialogs stack under m_mutex. A scripted answer queues a step that later pops the top entry,
 * stores the result in the matching record and calls the caller's callback after unlocking.
 */
#include "platform/host/headless/headless_host.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include <cairo-pdf.h>
#include <cairo.h>

namespace platform::host {

namespace {

/// A job of the headless printer: a PDF file, written under a temporary name beside the target
/// and renamed when the job is finished, so that a cancelled job leaves nothing behind and an
/// older file of the same name survives it.
class PdfJob final : public PrintJob {
public:
    // The surface writes to the partial name, so out.pdf is built as out.pdf.partial until finish
    // renames it; a failed create shows up through valid rather than as an exception.
    PdfJob(std::string path, double width, double height) : m_path(std::move(path)), m_partial(m_path + ".partial")
    {
        m_surface = cairo_pdf_surface_create(m_partial.c_str(), width, height);
    }
    ~PdfJob() override
    {
        // An unfinished job is finished first so cairo has done with the file, then the partial
        // file is removed; the error code swallows removal errors so the destructor never throws.
        if (!m_finished) {
            cairo_surface_finish(m_surface);
            std::error_code ignored;
            std::filesystem::remove(m_partial, ignored);
        }
        // The surface is released in both the finished and the unfinished case.
        cairo_surface_destroy(m_surface);
    }
    // A copy would give two owners to one surface and one partial file.
    PdfJob(const PdfJob&) = delete;
    PdfJob& operator=(const PdfJob&) = delete;

    bool valid() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    cairo_surface_t* surface() override { return m_surface; }
    bool finish() override
    {
        // Finishing writes the rest of the PDF; on success the partial file is renamed over the
        // target, replacing any older file there, and false comes back if cairo or the rename
        // reports an error.
        cairo_surface_finish(m_surface);
        m_finished = true;
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
            return false;
        std::error_code error;
        std::filesystem::rename(m_partial, m_path, error);
        return !error;
    }

private:
    std::string m_path;
    std::string m_partial;
    cairo_surface_t* m_surface = nullptr;
    bool m_finished = false;
};

} // namespace

// The name is always PDF; the orientation is the one last accepted through a print dialog, and the
// other fields keep PrinterSetup's defaults.
std::optional<PrinterSetup> HeadlessHost::printer()
{
    std::scoped_lock lock(m_mutex);
    PrinterSetup setup;
    setup.name = "PDF";
    setup.orientation = m_print_orientation;
    return setup;
}

bool HeadlessHost::select_printer(const std::string& name, const std::string& output_path)
{
    // An empty name also selects the PDF printer; any other name is refused and leaves the output
    // path unchanged.
    if (!name.empty() && name != "PDF")
        return false;
    std::scoped_lock lock(m_mutex);
    m_print_output = output_path;
    return true;
}

std::unique_ptr<PrintJob> HeadlessHost::start_print_job(const PrintJobRequest& request, std::string& error)
{
    std::string path;
    {
        // The path is copied under the lock so the PDF is created without holding m_mutex.
        std::scoped_lock lock(m_mutex);
        path = m_print_output;
    }
    if (path.empty()) {
        error = "the headless printer has no output file";
        return nullptr;
    }
    // A default PrinterSetup supplies the paper; landscape swaps the sides, so a W by H sheet
    // becomes an H by W page.
    const PrinterSetup setup;
    const bool landscape = request.orientation == PageOrientation::Landscape;
    auto job = std::make_unique<PdfJob>(path, landscape ? setup.paper_height : setup.paper_width,
        landscape ? setup.paper_width : setup.paper_height);
    if (!job->valid()) {
        error = "cannot write " + path;
        return nullptr;
    }
    cairo_pdf_surface_set_metadata(job->surface(), CAIRO_PDF_METADATA_TITLE, request.title.c_str());
    return job;
}

void HeadlessHost::start_print_dialog(NativeWindow owner, const PrintDialogRequest& request,
    std::function<void(const PrintDialogResult&)> done)
{
    std::scoped_lock lock(m_mutex);
    // The record index is the position just pushed, so the third print dialog gets record 2; the
    // PendingDialog finds its record through it.
    m_print_dialogs.push_back({ owner, request, std::nullopt });
    PendingDialog dialog { DialogKind::Print, m_print_dialogs.size() - 1, {}, {} };
    dialog.print_done = std::move(done);
    m_dialogs.push_back(std::move(dialog));
}

void HeadlessHost::start_color_dialog(NativeWindow owner, const ColorDialogRequest& request,
    std::function<void(const ColorDialogResult&)> done)
{
    std::scoped_lock lock(m_mutex);
    m_color_dialogs.push_back({ owner, request, std::nullopt });
    PendingDialog dialog { DialogKind::Color, m_color_dialogs.size() - 1, {}, {} };
    dialog.color_done = std::move(done);
    m_dialogs.push_back(std::move(dialog));
}

void HeadlessHost::answer_print_dialog(const PrintDialogResult& result, const std::string& pdf_path, bool keep_orientation)
{
    // The answer is queued as a step that answers a dialog, so it waits until some dialog is open.
    add_step("print dialog answer " + pdf_path,
        [this, result, pdf_path, keep_orientation] { finish_print_dialog(result, pdf_path, keep_orientation); }, true);
}

void HeadlessHost::cancel_print_dialog()
{
    add_step("print dialog cancel", [this] { finish_print_dialog(PrintDialogResult {}, std::string(), false); }, true);
}

void HeadlessHost::answer_color_dialog(std::uint32_t color)
{
    add_step("colour dialog answer", [this, color] {
        ColorDialogResult result;
        result.ok = true;
        result.color = color;
        finish_color_dialog(result);
    }, true);
}

void HeadlessHost::cancel_color_dialog()
{
    add_step("colour dialog cancel", [this] { finish_color_dialog(ColorDialogResult {}); }, true);
}

void HeadlessHost::finish_print_dialog(const PrintDialogResult& answer, const std::string& pdf_path, bool keep_orientation)
{
    std::unique_lock lock(m_mutex);
    // Only the newest open dialog can be answered, and it has to be a print dialog.
    if (m_dialogs.empty() || m_dialogs.back().kind != DialogKind::Print)
        fail_run("the script answers a print dialog, but " + open_dialog_text_locked());
    PendingDialog dialog = std::move(m_dialogs.back());
    m_dialogs.pop_back();
    PrintDialogResult result = answer;
    // With keep_orientation the answer's orientation is replaced by the one the dialog was opened
    // with.
    if (keep_orientation)
        result.orientation = m_print_dialogs[dialog.record].request.orientation;
    if (result.ok) {
        // What the dialog showed stays where the answer leaves it open.
        if (!pdf_path.empty())
            m_print_output = pdf_path;
        m_print_orientation = result.orientation;
    }
    m_print_dialogs[dialog.record].result = result;
    // The callback runs unlocked because it may open another dialog or call back into the host.
    lock.unlock();
    dialog.print_done(result);
}

void HeadlessHost::finish_color_dialog(const ColorDialogResult& answer)
{
    std::unique_lock lock(m_mutex);
    if (m_dialogs.empty() || m_dialogs.back().kind != DialogKind::Color)
        fail_run("the script answers a colour dialog, but " + open_dialog_text_locked());
    PendingDialog dialog = std::move(m_dialogs.back());
    m_dialogs.pop_back();
    ColorDialogResult result = answer;
    // The headless dialog has no editor for custom colours: they come back as they went in.
    result.custom = m_color_dialogs[dialog.record].request.custom;
    m_color_dialogs[dialog.record].result = result;
    lock.unlock();
    dialog.color_done(result);
}

std::vector<PrintDialogRecord> HeadlessHost::print_dialogs() const
{
    std::scoped_lock lock(m_mutex);
    // Callers get a copy, so later dialogs don't change what they read.
    return m_print_dialogs;
}

std::vector<ColorDialogRecord> HeadlessHost::color_dialogs() const
{
    std::scoped_lock lock(m_mutex);
    return m_color_dialogs;
}

} // namespace platform::host
