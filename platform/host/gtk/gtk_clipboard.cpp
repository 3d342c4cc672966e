/*
 * Puts the program's clipboard data on the X CLIPBOARD selection through GTK and reads other
 * owners' data back as if it were a synchronous call. set_clipboard builds a target list from the
 * fields that are present, copies the data to the heap and hands GTK that copy together with
 * provide, which answers each request, and forget, which frees it. g_offered points at the same
 * copy for as long as the program owns the selection, so reads and ownership checks can be
 * answered without a round trip. read_clipboard first asks for the target list, then requests each
 * wanted format in turn, waiting on every request under one EventHold until its callback sets the
 * Request's done flag.
 */
#include "platform/host/gtk/gtk_host.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "platform/host/gtk/gtk_event_hold.h"
#include "platform/host/gtk/gtk_host_state.h"

namespace platform::host {

namespace {

// Each value ties a group of targets to one branch of provide: both RTF types share InfoRtf, and
// every image type GTK adds shares InfoImage.
enum TargetInfo : guint { InfoText = 1, InfoRtf, InfoPng, InfoImage, InfoUris };

/// The data the program put on the CLIPBOARD selection; GTK holds it until another owner comes.
ClipboardData* g_offered = nullptr;

// The CLIPBOARD selection, not PRIMARY; the object belongs to GTK and is never unreferenced here.
GtkClipboard* clipboard()
{
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

// Decodes PNG bytes into a pixbuf the caller owns, or null when the loader cannot be made, write
// fails or close fails.
GdkPixbuf* pixbuf_of_png(const std::string& png)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    GdkPixbuf* pixbuf = nullptr;
    if (loader && gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr)
        && gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The pixbuf belongs to the loader, which is released below; the extra reference keeps it
        // alive for the caller.
        if (pixbuf)
            g_object_ref(pixbuf);
    }
    if (loader)
        g_object_unref(loader);
    return pixbuf;
}

// GTK calls this each time another client asks for one of the offered targets; a field the data
// lacks leaves the selection unset, so the requester receives nothing for that target.
void provide(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data)
{
    const auto* offered = static_cast<const ClipboardData*>(data);
    switch (info) {
    case InfoText:
        if (offered->text)
            gtk_selection_data_set_text(selection, offered->text->c_str(), int(offered->text->size()));
        break;
    case InfoRtf:
        if (offered->rtf)
            gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                reinterpret_cast<const guchar*>(offered->rtf->data()), int(offered->rtf->size()));
        break;
    case InfoPng:
        if (offered->png)
            gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                reinterpret_cast<const guchar*>(offered->png->data()), int(offered->png->size()));
        break;
    case InfoImage:
        // Other image types are made by gdk-pixbuf from the PNG.
        if (offered->png) {
            if (GdkPixbuf* pixbuf = pixbuf_of_png(*offered->png)) {
                // GTK encodes the pixbuf into whichever image type was requested; the reference
                // from pixbuf_of_png is dropped right after.
                gtk_selection_data_set_pixbuf(selection, pixbuf);
                g_object_unref(pixbuf);
            }
        }
        break;
    case InfoUris:
        if (offered->files) {
            // Paths that g_filename_to_uri rejects are left out of the list rather than failing
            // the whole answer.
            std::vector<gchar*> uris;
            for (const std::string& path : *offered->files) {
                if (gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr))
                    uris.push_back(uri);
            }
            // gtk_selection_data_set_uris wants a null-terminated array; the trailing null also
            // goes through g_free below, which ignores it.
            uris.push_back(nullptr);
            gtk_selection_data_set_uris(selection, uris.data());
            for (gchar* uri : uris)
                g_free(uri);
        }
        break;
    default: break;
    }
}

// Runs when GTK gives up the data: another owner took the selection or set_clipboard replaced it.
void forget(GtkClipboard*, gpointer data)
{
    auto* offered = static_cast<ClipboardData*>(data);
    if (g_offered == offered)
        g_offered = nullptr;
    delete offered;
}

/// One answer of the clipboard owner, awaited under an event hold.
struct Request {
    bool done = false;
    std::vector<GdkAtom> targets;
    std::optional<std::string> bytes;
    std::vector<std::string> paths;
    GdkPixbuf* pixbuf = nullptr;
};

// With no owner the count is zero, targets stays empty and read_clipboard returns nothing.
void on_targets(GtkClipboard*, GdkAtom* atoms, gint count, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    for (gint i = 0; i < count; ++i)
        request->targets.push_back(atoms[i]);
    request->done = true;
}

void on_text(GtkClipboard*, const gchar* text, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    // A null text (no owner, or nothing convertible to UTF-8) leaves bytes empty while still
    // ending the wait.
    if (text)
        request->bytes = text;
    request->done = true;
}

void on_contents(GtkClipboard*, GtkSelectionData* selection, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    const gint length = gtk_selection_data_get_length(selection);
    // A negative length marks a failed conversion and leaves bytes unset; zero gives an empty but
    // present string.
    if (length >= 0) {
        const guchar* bytes = gtk_selection_data_get_data(selection);
        request->bytes = std::string(reinterpret_cast<const char*>(bytes), std::size_t(length));
    }
    request->done = true;
}

void on_uris(GtkClipboard*, gchar** uris, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    for (gchar** uri = uris; uri && *uri; ++uri) {
        // Only local files have a path.
        if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
            request->paths.emplace_back(path);
            g_free(path);
        }
    }
    request->done = true;
}

void on_image(GtkClipboard*, GdkPixbuf* pixbuf, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    // The callback's pixbuf is only borrowed, so a reference is taken to keep it after the
    // callback returns.
    if (pixbuf)
        request->pixbuf = GDK_PIXBUF(g_object_ref(pixbuf));
    request->done = true;
}

bool has_target(const std::vector<GdkAtom>& targets, const char* name)
{
    // Interning the same name always yields the same atom, so comparing atoms compares names.
    const GdkAtom atom = gdk_atom_intern(name, FALSE);
    for (GdkAtom target : targets) {
        if (target == atom)
            return true;
    }
    return false;
}

/// Local paths of a file URI list, one URI a line; other lines (the "copy" or "cut" that starts
/// a GNOME file list, web addresses) give none.
std::vector<std::string> paths_of_uri_lines(const std::string& lines)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (gchar* path = g_filename_from_uri(line.c_str(), nullptr, nullptr)) {
            paths.emplace_back(path);
            g_free(path);
        }
        start = end + 1;
    }
    return paths;
}

/// The local files of a file manager's copy: "text/uri-list", or the GNOME list when a file
/// manager offers only that.
std::vector<std::string> copied_files(EventHold& hold, std::vector<GdkAtom>& targets)
{
    // A uri-list holding only web addresses yields no paths and falls through to the GNOME list.
    if (gtk_targets_include_uri(targets.data(), int(targets.size()))) {
        Request uris;
        gtk_clipboard_request_uris(clipboard(), on_uris, &uris);
        hold.wait_until([&] { return uris.done; });
        if (!uris.paths.empty())
            return uris.paths;
    }
    if (has_target(targets, "x-special/gnome-copied-files")) {
        Request list;
        gtk_clipboard_request_contents(clipboard(), gdk_atom_intern_static_string("x-special/gnome-copied-files"),
            on_contents, &list);
        hold.wait_until([&] { return list.done; });
        if (list.bytes)
            return paths_of_uri_lines(*list.bytes);
    }
    return {};
}

/// Whether the selection is still the program's. GTK learns of a new owner only when it next
/// handles events; the X server knows at once.
bool program_owns_selection()
{
    // g_offered is cleared only when GTK gets round to calling forget; the owner query reports
    // null as soon as a window of another client owns the selection.
    return g_offered != nullptr && gdk_selection_owner_get(GDK_SELECTION_CLIPBOARD) != nullptr;
}

// Registered with atexit; hands the data to a clipboard manager so it survives the exit, and only
// while the program still owns the selection.
void store_at_exit()
{
    if (program_owns_selection())
        gtk_clipboard_store(clipboard());
}

} // namespace

// Only the formats present in data are offered, each under the info value that provide switches
// on.
void GtkHost::set_clipboard(const ClipboardData& data)
{
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    if (data.text)
        gtk_target_list_add_text_targets(list, InfoText);
    if (data.rtf) {
        gtk_target_list_add(list, gdk_atom_intern_static_string("text/rtf"), 0, InfoRtf);
        gtk_target_list_add(list, gdk_atom_intern_static_string("application/rtf"), 0, InfoRtf);
    }
    if (data.png) {
        gtk_target_list_add(list, gdk_atom_intern_static_string("image/png"), 0, InfoPng);
        // TRUE limits the added image types to those gdk-pixbuf can write.
        gtk_target_list_add_image_targets(list, InfoImage, TRUE);
    }
    if (data.files)
        gtk_target_list_add_uri_targets(list, InfoUris);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    // GTK keeps this pointer beyond the call and passes it to provide and forget, so the data is
    // copied to the heap.
    auto* offered = new ClipboardData(data);
    if (gtk_clipboard_set_with_data(clipboard(), targets, guint(count), provide, forget, offered)) {
        g_offered = offered;
        // No target table means every offered target may be stored by a clipboard manager.
        gtk_clipboard_set_can_store(clipboard(), nullptr, 0);
        // The exit hook is registered once per process, however often the clipboard is set.
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(store_at_exit);
        }
    } else {
        // When GTK refuses the data, forget is never called for it, so the copy is freed here.
        delete offered;
    }
    // GTK keeps its own copy of the target table, so the temporary table and list are released
    // either way.
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
}

bool GtkHost::owns_clipboard()
{
    return program_owns_selection();
}

ClipboardData GtkHost::read_clipboard()
{
    ClipboardData data;
    // The program's own data is returned from the copy directly, without asking X.
    if (program_owns_selection())
        return *g_offered;
    // One hold covers every request below; events for the layer that arrive meanwhile are queued
    // and go out after this function returns.
    EventHold hold(*m_state);
    Request targets;
    gtk_clipboard_request_targets(clipboard(), on_targets, &targets);
    hold.wait_until([&] { return targets.done; });
    if (targets.targets.empty())
        return data;

    // A file manager's copy comes as a file list alone: the paths it also offers as text are not
    // the content the user copied.
    if (std::vector<std::string> paths = copied_files(hold, targets.targets); !paths.empty()) {
        data.files = std::move(paths);
        return data;
    }
    // Text, RTF and image are each tried independently, so one copy can yield several formats
    // together.
    if (gtk_targets_include_text(targets.targets.data(), int(targets.targets.size()))) {
        Request text;
        gtk_clipboard_request_text(clipboard(), on_text, &text);
        hold.wait_until([&] { return text.done; });
        data.text = text.bytes;
    }
    // text/rtf is tried first; the loop stops at the first type that actually delivers bytes.
    for (const char* rtf_type : { "text/rtf", "application/rtf" }) {
        if (!has_target(targets.targets, rtf_type))
            continue;
        Request rtf;
        gtk_clipboard_request_contents(clipboard(), gdk_atom_intern(rtf_type, FALSE), on_contents, &rtf);
        hold.wait_until([&] { return rtf.done; });
        if (rtf.bytes) {
            data.rtf = rtf.bytes;
            break;
        }
    }
    // PNG bytes are taken as they come; otherwise any image type GTK can read is decoded and
    // re-encoded as PNG.
    if (has_target(targets.targets, "image/png")) {
        Request png;
        gtk_clipboard_request_contents(clipboard(), gdk_atom_intern_static_string("image/png"), on_contents, &png);
        hold.wait_until([&] { return png.done; });
        data.png = png.bytes;
    } else if (gtk_targets_include_image(targets.targets.data(), int(targets.targets.size()), FALSE)) {
        Request image;
        gtk_clipboard_request_image(clipboard(), on_image, &image);
        hold.wait_until([&] { return image.done; });
        if (image.pixbuf) {
            gchar* buffer = nullptr;
            gsize size = 0;
            if (gdk_pixbuf_save_to_buffer(image.pixbuf, &buffer, &size, "png", nullptr, nullptr)) {
                data.png = std::string(buffer, size);
                g_free(buffer);
            }
            g_object_unref(image.pixbuf);
        }
    }
    return data;
}

} // namespace platform::host
