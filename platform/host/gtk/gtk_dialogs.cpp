/*
 * Shows the file chooser and the message box without blocking the caller: each start function
 * builds a GTK dialog, attaches a heap-allocated run record to its signals and returns at once.
 * The response handler decides the answer into the run's result and destroys the dialog, or
 * returns early to keep it open. The destroy handler, which fires however the dialog goes,
 * including with its owner, hands the stored result to the caller's callback and frees the run.
 * Each run's result is preset before showing, so a dialog destroyed without a response still
 * answers.
 */
#include "platform/host/gtk/gtk_host.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "platform/host/gtk/conversions.h"
#include "platform/host/gtk/gtk_host_state.h"

namespace platform::host {

namespace {

// ---- dialogs ---------------------------------------------------------------------------------

struct FileDialogRun {
    // Its deliveries counter is raised by each answer, which lets the host's wait see that
    // something reached the layer.
    GtkHostState* host = nullptr;
    FileDialogRequest request;
    std::function<void(const FileDialogResult&)> done;
    // GTK filters in request order, so a filter's position here is the filter_index reported back.
    std::vector<GtkFileFilter*> filters;
    /// A dialog destroyed with its owner answers as cancelled.
    FileDialogResult result;
};

// GTK passes the display name; a file without one never matches.
gboolean filter_matches(const GtkFileFilterInfo* info, gpointer data)
{
    const auto* patterns = static_cast<const std::vector<std::string>*>(data);
    return info->display_name && matches_file_patterns(info->display_name, *patterns);
}

// GTK calls this when a filter is finalized, freeing the pattern vector allocated in
// start_file_dialog.
void free_patterns(gpointer data)
{
    delete static_cast<std::vector<std::string>*>(data);
}

// A modal error box over the chooser, with the chooser's title; any button destroys only the box,
// leaving the chooser open for another choice.
void show_refusal(GtkWidget* parent, const std::string& message)
{
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(parent),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_ERROR,
        GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(parent)));
    g_signal_connect(box, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(box);
}

// Accept reads the chosen path, other responses answer with ok false; both record the filter in
// use before the dialog is destroyed.
void on_file_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* run = static_cast<FileDialogRun*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    FileDialogResult result;
    // Kept when the current filter is not one of ours, for example when no filter was set.
    result.filter_index = run->request.filter_index;
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        // Without a filename the dialog stays open and nothing is decided.
        if (!chosen)
            return;
        result.path = chosen;
        g_free(chosen);
        if (run->request.check) {
            // A returned message refuses the path: it is shown and the chooser stays open.
            if (std::optional<std::string> refusal = run->request.check(result.path)) {
                show_refusal(GTK_WIDGET(dialog), *refusal);
                return;
            }
        }
        result.ok = true;
    }
    GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
    for (std::size_t i = 0; i < run->filters.size(); ++i) {
        if (run->filters[i] == current)
            result.filter_index = static_cast<int>(i);
    }
    run->result = result;
    // Destroying triggers on_file_dialog_destroyed, which delivers run->result.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

/// Hands a dialog's answer to its caller and frees the run; `dialog` names the kind in the
/// message when handling the answer fails.
template <class Run>
void deliver_answer(gpointer data, const char* dialog)
{
    // The run is owned here and freed when this returns, whether done returns or throws.
    std::unique_ptr<Run> run(static_cast<Run*>(data));
    // Counted before the call, so a waiting loop ends even if handling the answer fails.
    ++run->host->deliveries;
    try {
        run->done(run->result);
    } catch (const std::exception& error) {
        // std exceptions stop here instead of unwinding through GTK's C signal emission.
        std::fprintf(stderr, "scrivlo: handling %s answer failed: %s\n", dialog, error.what());
    }
}

// The answer goes out when the dialog is gone, however it went.
void on_file_dialog_destroyed(GtkWidget*, gpointer data)
{
    deliver_answer<FileDialogRun>(data, "a file dialog");
}

struct MessageBoxRun {
    GtkHostState* host = nullptr;
    int close_result = 0;
    std::function<void(MessageBoxResult)> done;
    /// A box destroyed with its owner answers as closed, or 0 when it cannot be closed.
    int result = 0;
};

// Buttons answer with their ID* value; responses of zero or below are GTK's own, such as
// GTK_RESPONSE_DELETE_EVENT from closing the window.
void on_message_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* run = static_cast<MessageBoxRun*>(data);
    int result = response;
    if (response <= 0) {
        // Closing a box without a way out (Yes/No) is refused: it stays until a button is pressed.
        if (run->close_result == 0)
            return;
        result = run->close_result;
    }
    run->result = result;
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// The dialog's own handler answers a close with GTK_RESPONSE_DELETE_EVENT and then lets the
// window go; the response handler decides that instead.
gboolean keep_on_delete(GtkWidget*, GdkEvent*, gpointer)
{
    // Returning TRUE stops the default destruction, so only on_message_response ends the box, also
    // when a close is accepted.
    return TRUE;
}

void on_message_box_destroyed(GtkWidget*, gpointer data)
{
    deliver_answer<MessageBoxRun>(data, "a message box");
}

// Underscores mark the mnemonic letter; the return after the switch covers values outside the
// enumeration.
const char* button_label(MessageBoxLayout::Label label)
{
    using Label = MessageBoxLayout::Label;
    switch (label) {
    case Label::Ok: return "_OK";
    case Label::Cancel: return "_Cancel";
    case Label::Abort: return "_Abort";
    case Label::Retry: return "_Retry";
    case Label::Ignore: return "_Ignore";
    case Label::Yes: return "_Yes";
    case Label::No: return "_No";
    case Label::TryAgain: return "_Try Again";
    case Label::Continue: return "_Continue";
    }
    return "_OK";
}

// Icon::None maps to GTK_MESSAGE_OTHER, which shows no icon.
GtkMessageType message_type(MessageBoxLayout::Icon icon)
{
    using Icon = MessageBoxLayout::Icon;
    switch (icon) {
    case Icon::Error: return GTK_MESSAGE_ERROR;
    case Icon::Question: return GTK_MESSAGE_QUESTION;
    case Icon::Warning: return GTK_MESSAGE_WARNING;
    case Icon::Information: return GTK_MESSAGE_INFO;
    case Icon::None: break;
    }
    return GTK_MESSAGE_OTHER;
}

} // namespace

void GtkHost::start_file_dialog(NativeWindow owner, const FileDialogRequest& request,
    std::function<void(const FileDialogResult&)> done)
{
    // An unknown owner gives a dialog with no transient parent.
    NativeWin* parent = m_state->find(owner);
    const bool save = request.save;
    // An empty title passes null so GTK uses its default title.
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? nullptr : request.title.c_str(),
        parent ? GTK_WINDOW(parent->widget) : nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    // Only local files, so the chooser always has a filename for the check and the result.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, save && request.overwrite_prompt);

    auto run = std::make_unique<FileDialogRun>();
    run->host = m_state.get();
    run->request = request;
    run->done = std::move(done);
    // Preset so a dialog destroyed with its owner answers cancelled with the requested filter.
    run->result.filter_index = request.filter_index;
    for (std::size_t i = 0; i < run->request.filters.size(); ++i) {
        const FileFilter& filter = run->request.filters[i];
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        // GTK's own patterns match case-sensitively; files copied from elsewhere are "*.TXT".
        gtk_file_filter_add_custom(gtk_filter, GTK_FILE_FILTER_DISPLAY_NAME, filter_matches,
            new std::vector<std::string>(filter.patterns), free_patterns);
        gtk_file_chooser_add_filter(chooser, gtk_filter);
        run->filters.push_back(gtk_filter);
        // An index that matches no filter leaves the chooser's own choice of filter.
        if (static_cast<int>(i) == request.filter_index)
            gtk_file_chooser_set_filter(chooser, gtk_filter);
    }
    if (!request.initial_folder.empty())
        gtk_file_chooser_set_current_folder(chooser, request.initial_folder.c_str());
    if (!request.proposed_name.empty()) {
        if (save) {
            gtk_file_chooser_set_current_name(chooser, request.proposed_name.c_str());
        } else if (request.proposed_name.find_first_of("*?") == std::string::npos) {
            const std::string path = request.proposed_name.front() == '/' || request.initial_folder.empty()
                ? request.proposed_name
                : request.initial_folder + "/" + request.proposed_name;
            gtk_file_chooser_set_filename(chooser, path.c_str());
        }
    }
    // The response handler only borrows the run; the destroy handler receives ownership through
    // release, so only deliver_answer frees it.
    g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), run.get());
    g_signal_connect(dialog, "destroy", G_CALLBACK(on_file_dialog_destroyed), run.release());
    gtk_widget_show(dialog);
}

void GtkHost::start_message_box(NativeWindow owner, const MessageBoxRequest& request,
    std::function<void(MessageBoxResult)> done)
{
    NativeWin* parent = m_state->find(owner);
    const MessageBoxLayout layout = message_box_layout(request.style);
    GtkWidget* dialog = gtk_message_dialog_new(parent ? GTK_WINDOW(parent->widget) : nullptr,
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), message_type(layout.icon),
        GTK_BUTTONS_NONE, "%s", request.text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
    for (const MessageBoxLayout::Button& button : layout.buttons)
        gtk_dialog_add_button(GTK_DIALOG(dialog), button_label(button.label), button.result);
    // Enter activates the button whose ID* value the layout names as default.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), layout.default_result);
    auto run = std::make_unique<MessageBoxRun>();
    run->host = m_state.get();
    run->close_result = layout.close_result;
    // Preset so a box destroyed with its owner answers as closed, or 0 when it cannot be closed.
    run->result = layout.close_result;
    run->done = std::move(done);
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), run.get());
    g_signal_connect(dialog, "delete-event", G_CALLBACK(keep_on_delete), nullptr);
    g_signal_connect(dialog, "destroy", G_CALLBACK(on_message_box_destroyed), run.release());
    gtk_widget_show(dialog);
}

} // namespace platform::host
