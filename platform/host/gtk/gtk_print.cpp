/*
 * Keeps one process-wide printer setting and page setup, created on first use, and drives print
 * jobs and the print and colour dialogs from them. The printer query and printer selection read
 * and change that pair in place, each job prints with copies of it, and only an OK in the print
 * dialog replaces it. A job's caller draws on its surface and then calls finish, which sends the
 * spool and waits for the answer. Each dialog carries a heap run object: the response handler
 * fills its result and destroys the dialog, and the destroy handler takes the run, counts a
 * delivery and calls `done`.
 */
#include "platform/host/gtk/gtk_host.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include "platform/host/gtk/gtk_event_hold.h"
#include "platform/host/gtk/gtk_host_state.h"

namespace platform::host {

namespace {

// The process's one printer setting, which every dialog starts from and every job prints with.
GtkPrintSettings* g_settings = nullptr;
GtkPageSetup* g_page_setup = nullptr;

// Every public entry here except the colour dialog calls this first, so the globals are non-null
// wherever they are read; later calls return at once.
void ensure_settings()
{
    if (g_settings)
        return;
    g_settings = gtk_print_settings_new();
    g_page_setup = gtk_page_setup_new();
    // The program lays its documents out on A4.
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(g_page_setup, a4);
    gtk_paper_size_free(a4);
}

GtkPageOrientation gtk_orientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT;
}

// Reverse landscape counts as landscape; reverse portrait and anything else count as portrait.
PageOrientation orientation_of(GtkPageOrientation orientation)
{
    return orientation == GTK_PAGE_ORIENTATION_LANDSCAPE || orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
        ? PageOrientation::Landscape
        : PageOrientation::Portrait;
}

// `found` and `fallback` each hold their own reference, which find_printer either hands to its
// caller or drops.
struct PrinterSearch {
    std::string name;
    GtkPrinter* found = nullptr;
    GtkPrinter* fallback = nullptr; ///< the default printer, else the first one
};

// Returning TRUE stops the enumeration at a name match. Otherwise the first printer becomes the
// fallback, and a later default printer replaces it, releasing the earlier reference: for A, B
// (default), C the fallback goes A, then B, and C leaves it.
gboolean consider_printer(GtkPrinter* printer, gpointer data)
{
    auto* search = static_cast<PrinterSearch*>(data);
    if (!search->name.empty() && search->name == gtk_printer_get_name(printer)) {
        search->found = GTK_PRINTER(g_object_ref(printer));
        return TRUE;
    }
    if (!search->fallback || gtk_printer_is_default(printer)) {
        if (search->fallback)
            g_object_unref(search->fallback);
        search->fallback = GTK_PRINTER(g_object_ref(printer));
    }
    return FALSE;
}

/// The printer the settings name, else the default one; null when there is none.
GtkPrinter* find_printer()
{
    PrinterSearch search;
    // With no printer named, `name` stays empty and consider_printer never matches by name, so the
    // result is the fallback.
    if (const gchar* name = gtk_print_settings_get_printer(g_settings))
        search.name = name;
    // TRUE makes this return only once enumeration is done, so the search is complete when read
    // below.
    gtk_enumerate_printers(consider_printer, &search, nullptr, TRUE);
    // A name match wins; the fallback's reference is dropped, and the caller owns the one
    // returned.
    if (search.found) {
        if (search.fallback)
            g_object_unref(search.fallback);
        return search.found;
    }
    return search.fallback;
}

class GtkJob final : public PrintJob {
public:
    GtkJob(GtkHostState& state, GtkPrintJob* job, cairo_surface_t* surface) : m_state(state), m_job(job), m_surface(surface) {}
    ~GtkJob() override
    {
        // Unsent, the job's spool file goes with it and the printer sees nothing.
        g_object_unref(m_job);
    }
    GtkJob(const GtkJob&) = delete;
    GtkJob& operator=(const GtkJob&) = delete;

    cairo_surface_t* surface() override { return m_surface; }
    // Finishing the surface first writes out the last page before the spool is sent. The send
    // answers through a callback that writes into the stack-local `sent`, which is why this must
    // not return before `done` is set.
    bool finish() override
    {
        cairo_surface_finish(m_surface);
        struct Sent {
            bool done = false;
            bool ok = false;
        } sent;
        gtk_print_job_send(m_job,
            [](GtkPrintJob*, gpointer data, const GError* error) {
                auto* result = static_cast<Sent*>(data);
                result->ok = error == nullptr;
                if (error)
                    std::fprintf(stderr, "scrivlo: printing failed: %s\n", error->message);
                result->done = true;
            },
            &sent, nullptr);
        // The caller learns the outcome before it goes on, as EndDoc reports it.
        EventHold hold(m_state);
        hold.wait_until([&] { return sent.done; });
        return sent.ok;
    }

private:
    GtkHostState& m_state;
    GtkPrintJob* m_job = nullptr;
    cairo_surface_t* m_surface = nullptr; ///< owned by the job
};

// Made by start_print_dialog and owned by the dialog's destroy handler, which frees it; the
// response handler only borrows it.
struct PrintDialogRun {
    GtkHostState* host = nullptr;
    std::function<void(const PrintDialogResult&)> done;
    PrintDialogResult result; ///< cancelled unless OK sets it
};

// Any response but OK leaves the result cancelled. On OK the dialog's settings replace the
// process's, and its page setup is copied rather than kept. GTK's ranges are zero-based and the
// result's one-based: a range 0 to 2 becomes pages 1 to 3. Destroying the dialog fires
// on_print_dialog_destroyed, which reports the result.
void on_print_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* run = static_cast<PrintDialogRun*>(data);
    GtkPrintUnixDialog* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    if (response == GTK_RESPONSE_OK) {
        GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(print_dialog);
        g_object_unref(g_settings);
        g_settings = chosen;
        // The chosen printer's name is stored so that find_printer picks it for the next job.
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print_dialog))
            gtk_print_settings_set_printer(g_settings, gtk_printer_get_name(printer));
        GtkPageSetup* page_setup = gtk_print_unix_dialog_get_page_setup(print_dialog);
        g_object_unref(g_page_setup);
        g_page_setup = gtk_page_setup_copy(page_setup);
        PrintDialogResult result;
        result.ok = true;
        result.orientation = orientation_of(gtk_page_setup_get_orientation(g_page_setup));
        switch (gtk_print_settings_get_print_pages(g_settings)) {
        case GTK_PRINT_PAGES_RANGES: {
            gint count = 0;
            GtkPageRange* ranges = gtk_print_settings_get_page_ranges(g_settings, &count);
            for (gint i = 0; i < count; ++i)
                result.ranges.push_back({ ranges[i].start + 1, ranges[i].end + 1 });
            g_free(ranges);
            // A range mode with no ranges reports the whole document.
            result.scope = result.ranges.empty() ? PrintDialogRequest::Scope::All : PrintDialogRequest::Scope::Pages;
            break;
        }
        case GTK_PRINT_PAGES_SELECTION: result.scope = PrintDialogRequest::Scope::Selection; break;
        default: result.scope = PrintDialogRequest::Scope::All; break;
        }
        run->result = result;
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_print_dialog_destroyed(GtkWidget*, gpointer data)
{
    // The run is freed once `done` returns; the counted delivery lets a pending event wait end.
    std::unique_ptr<PrintDialogRun> run(static_cast<PrintDialogRun*>(data));
    ++run->host->deliveries;
    run->done(run->result);
}

struct ColorDialogRun {
    GtkHostState* host = nullptr;
    std::function<void(const ColorDialogResult&)> done;
    std::vector<std::uint32_t> custom;
    ColorDialogResult result;
};

// Channels are rounded to 0 to 255 and packed red in the low byte, green next, blue above: red
// 1.0, green 0.5, blue 0.0 gives 255, 128 (127.5 + 0.5), 0, that is 0x0080FF.
void on_color_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* run = static_cast<ColorDialogRun*>(data);
    if (response == GTK_RESPONSE_OK) {
        GdkRGBA rgba {};
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
        auto channel = [](double value) { return std::uint32_t(value * 255.0 + 0.5) & 0xFF; };
        run->result.ok = true;
        run->result.color = channel(rgba.red) | (channel(rgba.green) << 8) | (channel(rgba.blue) << 16);
        run->result.custom = run->custom;
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_color_dialog_destroyed(GtkWidget*, gpointer data)
{
    std::unique_ptr<ColorDialogRun> run(static_cast<ColorDialogRun*>(data));
    ++run->host->deliveries;
    run->done(run->result);
}

} // namespace

// Paper size is in points, from the page setup; `dpi` is filled only when the settings carry a
// resolution. Every path returns a setup.
std::optional<PrinterSetup> GtkHost::printer()
{
    ensure_settings();
    PrinterSetup setup;
    if (const gchar* name = gtk_print_settings_get_printer(g_settings))
        setup.name = name;
    GtkPaperSize* paper = gtk_page_setup_get_paper_size(g_page_setup);
    setup.paper_width = gtk_paper_size_get_width(paper, GTK_UNIT_POINTS);
    setup.paper_height = gtk_paper_size_get_height(paper, GTK_UNIT_POINTS);
    if (gtk_print_settings_has_key(g_settings, GTK_PRINT_SETTINGS_RESOLUTION))
        setup.dpi = gtk_print_settings_get_resolution(g_settings);
    setup.orientation = orientation_of(gtk_page_setup_get_orientation(g_page_setup));
    return setup;
}

// An empty name keeps the current printer and an empty path keeps the current output. A path is
// stored as a file URI with PDF output; the only failure is a path that cannot become a URI, after
// which a given name has already been stored.
bool GtkHost::select_printer(const std::string& name, const std::string& output_path)
{
    ensure_settings();
    if (!name.empty())
        gtk_print_settings_set_printer(g_settings, name.c_str());
    if (!output_path.empty()) {
        gchar* uri = g_filename_to_uri(output_path.c_str(), nullptr, nullptr);
        if (!uri)
            return false;
        gtk_print_settings_set(g_settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
        gtk_print_settings_set(g_settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        g_free(uri);
    }
    return true;
}

// Returns null with the reason in `error` when no printer is found or the job gives no surface.
std::unique_ptr<PrintJob> GtkHost::start_print_job(const PrintJobRequest& request, std::string& error)
{
    ensure_settings();
    GtkPrinter* printer = find_printer();
    if (!printer) {
        error = "no printer";
        return nullptr;
    }
    // The sheet is turned by the surface's page size below; the job itself prints upright pages.
    GtkPageSetup* page_setup = gtk_page_setup_copy(g_page_setup);
    gtk_page_setup_set_orientation(page_setup, GTK_PAGE_ORIENTATION_PORTRAIT);
    GtkPrintSettings* settings = gtk_print_settings_copy(g_settings);
    gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_PORTRAIT);
    GtkPrintJob* job = gtk_print_job_new(request.title.c_str(), printer, settings, page_setup);
    g_object_unref(settings);
    g_object_unref(printer);
    GError* failure = nullptr;
    cairo_surface_t* surface = gtk_print_job_get_surface(job, &failure);
    if (!surface) {
        // The message is copied into `error` before the GError is freed.
        error = failure ? failure->message : "the printer gives no surface";
        if (failure)
            g_error_free(failure);
        g_object_unref(page_setup);
        g_object_unref(job);
        return nullptr;
    }
    // Landscape swaps the surface's width and height, so A4 of about 595 by 842 points becomes 842
    // by 595; surfaces other than PDF or PostScript keep the upright size.
    if (request.orientation == PageOrientation::Landscape) {
        GtkPaperSize* paper = gtk_page_setup_get_paper_size(page_setup);
        const double width = gtk_paper_size_get_height(paper, GTK_UNIT_POINTS);
        const double height = gtk_paper_size_get_width(paper, GTK_UNIT_POINTS);
        if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF)
            cairo_pdf_surface_set_size(surface, width, height);
        else if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PS)
            cairo_ps_surface_set_size(surface, width, height);
    }
    g_object_unref(page_setup);
    return std::make_unique<GtkJob>(*m_state, job, surface);
}

// Returns as soon as the dialog shows; `done` runs later, from the destroy handler. The dialog
// starts from a copy of the settings, so a cancel leaves the process's setting untouched.
void GtkHost::start_print_dialog(NativeWindow owner, const PrintDialogRequest& request,
    std::function<void(const PrintDialogResult&)> done)
{
    ensure_settings();
    NativeWin* parent = m_state->find(owner);
    GtkWidget* dialog = gtk_print_unix_dialog_new(request.title.c_str(), parent ? GTK_WINDOW(parent->widget) : nullptr);
    GtkPrintUnixDialog* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    GtkPrintSettings* settings = gtk_print_settings_copy(g_settings);
    // Zero-based pages are clamped: from 3 to 5 gives 2 to 4, from 0 gives 0, and a `to` below
    // `from` is raised to it, so from 3 to 1 gives 2 to 2.
    GtkPageRange range { std::max(request.pages.from, 1) - 1, std::max(request.pages.to, request.pages.from) - 1 };
    gtk_print_settings_set_page_ranges(settings, &range, 1);
    gtk_print_settings_set_print_pages(settings,
        request.scope == PrintDialogRequest::Scope::Pages        ? GTK_PRINT_PAGES_RANGES
            : request.scope == PrintDialogRequest::Scope::Selection ? GTK_PRINT_PAGES_SELECTION
                                                                    : GTK_PRINT_PAGES_ALL);
    gtk_print_unix_dialog_set_settings(print_dialog, settings);
    g_object_unref(settings);
    GtkPageSetup* page_setup = gtk_page_setup_copy(g_page_setup);
    gtk_page_setup_set_orientation(page_setup, gtk_orientation(request.orientation));
    gtk_print_unix_dialog_set_page_setup(print_dialog, page_setup);
    g_object_unref(page_setup);
    gtk_print_unix_dialog_set_embed_page_setup(print_dialog, TRUE);
    gtk_print_unix_dialog_set_support_selection(print_dialog, request.offer_selection);
    gtk_print_unix_dialog_set_has_selection(print_dialog, request.offer_selection);
    gtk_print_unix_dialog_set_manual_capabilities(print_dialog,
        // Copies and collation are the job's; odd/even page sets are not offered, since the
        // program lays out every page it is asked for. The range field cannot be hidden: a range
        // chosen where none was offered is ignored by the caller.
        GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE
            | GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_GENERATE_PS));
    // Destroyed with its parent, the dialog still fires its destroy handler, so `done` is called
    // with a cancelled result even when no response came.
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    auto run = std::make_unique<PrintDialogRun>();
    run->host = m_state.get();
    run->done = std::move(done);
    g_signal_connect(dialog, "response", G_CALLBACK(on_print_response), run.get());
    // Ownership of the run passes to the destroy handler; the response handler above holds the
    // same pointer without owning it.
    g_signal_connect(dialog, "destroy", G_CALLBACK(on_print_dialog_destroyed), run.release());
    gtk_widget_show(dialog);
}

// The request's colour is packed like the result, red in the low byte; alpha is turned off and
// opacity fixed at 1.
void GtkHost::start_color_dialog(NativeWindow owner, const ColorDialogRequest& request,
    std::function<void(const ColorDialogResult&)> done)
{
    NativeWin* parent = m_state->find(owner);
    GtkWidget* dialog = gtk_color_chooser_dialog_new(request.title.c_str(), parent ? GTK_WINDOW(parent->widget) : nullptr);
    const GdkRGBA rgba { (request.color & 0xFF) / 255.0, ((request.color >> 8) & 0xFF) / 255.0,
        ((request.color >> 16) & 0xFF) / 255.0, 1.0 };
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
    // Asking for full open shows the custom-colour editor at once instead of the palette.
    if (request.full_open)
        g_object_set(dialog, "show-editor", TRUE, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    auto run = std::make_unique<ColorDialogRun>();
    run->host = m_state.get();
    run->done = std::move(done);
    // The desktop's chooser keeps its own custom colours; the program's come back unchanged.
    run->custom = request.custom;
    g_signal_connect(dialog, "response", G_CALLBACK(on_color_response), run.get());
    g_signal_connect(dialog, "destroy", G_CALLBACK(on_color_dialog_destroyed), run.release());
    gtk_widget_show(dialog);
}

} // namespace platform::host
