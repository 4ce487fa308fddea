// The save panel on the desktop: GTK 3's file chooser in save mode, shown over our
// windows and run by our loop (never the toolkit's own), so that timers, the event
// script and our windows' drawing go on while it is up.
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "platform/ui/desktop/DesktopToolkit.h"
#include "platform/ui/desktop/DesktopX11.h"

namespace Native {

namespace {

// The toolkit windows whose next close request destroys their dialog (a GtkWidget*)
// without an answer, as the event script's "save-panel destroy" asks.
std::vector<std::pair<GdkWindow*, GtkWidget*>>& DestroyedOnClose()
{
    static auto* windows = new std::vector<std::pair<GdkWindow*, GtkWidget*>>;
    return *windows;
}

void ToToolkit(void* event)
{
    auto* e = static_cast<GdkEvent*>(event);
    auto& armed = DestroyedOnClose();
    const auto it = std::find_if(armed.begin(), armed.end(), [e](const auto& w) { return w.first == e->any.window; });
    if (e->type == GDK_DELETE && it != armed.end()) {
        GtkWidget* dialog = it->second;
        armed.erase(it);
        gtk_widget_destroy(dialog);
        return;
    }
    gtk_main_do_event(e);
}

// Whether the user's session has a message bus, where the toolkit keeps its settings.
bool HasSessionBus()
{
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

void* PresentOverFrontWindow(void* dialog)
{
    GtkWidget* widget = static_cast<GtkWidget*>(dialog);
    gtk_widget_show(widget);
    GdkWindow* over = nullptr;
    for (Window* w : OrderedWindows())
        if (w->Level() == kNormalWindowLevel) {
            // Held, so that a window gone meanwhile is only seen as gone.
            over = static_cast<GdkWindow*>(DisplayWindowOf(*w));
            if (over) {
                g_object_ref(over);
                gdk_window_set_transient_for(gtk_widget_get_window(widget), over);
            }
            break;
        }
    gtk_window_present(GTK_WINDOW(widget));
    return over;
}

void HideFromWindow(void* dialog, void* window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(dialog);
    GdkWindow* over = static_cast<GdkWindow*>(window);
    if (!gtk_widget_get_visible(widget))
        return;
    gtk_widget_hide(widget);
    if (over && !gdk_window_is_destroyed(over) && gdk_window_is_visible(over))
        FocusWindow(over);
}

bool ShownFrameOf(void* dialog, Rect& frame)
{
    GtkWidget* widget = static_cast<GtkWidget*>(dialog);
    GdkWindow* shown = gtk_widget_get_window(widget);
    if (!shown || !gtk_widget_get_visible(widget))
        return false;
    int x = 0, y = 0;
    gdk_window_get_origin(shown, &x, &y);
    const int w = gdk_window_get_width(shown), h = gdk_window_get_height(shown);
    // Screen coordinates have y up from the bottom of the first screen.
    const auto screens = Screens::All();
    const double top = screens.empty() ? 0 : screens[0].frame.origin.y + screens[0].frame.size.height;
    frame = {{double(x), top - double(y + h)}, {double(w), double(h)}};
    return true;
}

bool ToolkitReady()
{
    static int ready = -1;
    if (ready < 0) {
        // The process's locale stays as it is: numbers are written with a point.
        gtk_disable_setlocale();
        // Without a session bus the chooser's settings (its size, the last folder
        // shown) live in memory for the run instead of failing on every change.
        if (!HasSessionBus())
            g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        ready = gtk_init_check(nullptr, nullptr) ? 1 : 0;
        if (ready)
            ShareEventsWithToolkit(&ToToolkit);
        else
            g_printerr("GTK could not start on this display; the save panel and the colour chooser cancel\n");
    }
    return ready == 1;
}

namespace {

// A label's text with its underscores kept (the toolkit reads one as a mnemonic).
std::string Literal(const std::u16string& text)
{
    std::string out;
    for (char c : ToUTF8(text)) {
        out.push_back(c);
        if (c == '_')
            out.push_back('_');
    }
    return out;
}

// "*.[dD][xX][fF]": the toolkit's patterns match case.
std::string PatternFor(const std::string& extension)
{
    std::string pattern = "*.";
    for (char c : extension) {
        if (g_ascii_isalpha(c)) {
            pattern += '[';
            pattern += g_ascii_tolower(c);
            pattern += g_ascii_toupper(c);
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            pattern += '\\';
            pattern += c;
        } else {
            pattern += c;
        }
    }
    return pattern;
}

void FindNameEntry(GtkWidget* widget, gpointer data)
{
    auto** found = static_cast<GtkWidget**>(data);
    if (*found)
        return;
    if (GTK_IS_ENTRY(widget) && g_strcmp0(G_OBJECT_TYPE_NAME(widget), "GtkFileChooserEntry") == 0) {
        *found = widget;
        return;
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), &FindNameEntry, data);
}

// The chooser runs a loop of the toolkit's own for its messages (a folder that is
// not there); meanwhile our timers still fire, so the event script and the windows'
// timers go on.
class ForeignLoopPump {
public:
    ForeignLoopPump() : base_(g_main_depth()), source_(g_timeout_add(50, &ForeignLoopPump::Tick, this)) {}
    ~ForeignLoopPump() { g_source_remove(source_); }
    ForeignLoopPump(const ForeignLoopPump&) = delete;
    ForeignLoopPump& operator=(const ForeignLoopPump&) = delete;

private:
    static gboolean Tick(gpointer self)
    {
        // One level is our own loop dispatching this source; more is a loop inside it.
        if (g_main_depth() > static_cast<ForeignLoopPump*>(self)->base_ + 1)
            RunLoop::Main().RunOnce(kModalPanelRunLoopMode, 0);
        return G_SOURCE_CONTINUE;
    }
    int base_;
    guint source_;
};

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A chooser destroyed when its panel is done has the toolkit still report the folders
// it reads (its name field's completions) to the parts it has let go, which it complains
// of: kept hidden instead, it serves the next panel.
struct SpareChooser {
    GtkWidget* dialog = nullptr; // held
    GtkWidget* message = nullptr;
};

SpareChooser& Spare()
{
    static SpareChooser spare;
    return spare;
}

void SpareDestroyed(GtkWidget* dialog, gpointer)
{
    if (Spare().dialog == dialog) {
        Spare() = {};
        g_object_unref(dialog);
    }
}

class ChooserPeer : public SavePanelPeer {
public:
    ChooserPeer() = default;
    ~ChooserPeer() override
    {
        Discard();
        if (over_)
            g_object_unref(over_);
    }
    ChooserPeer(const ChooserPeer&) = delete;
    ChooserPeer& operator=(const ChooserPeer&) = delete;

    int Ask(SavePanel& panel) override
    {
        // Asked again, a chooser gone meanwhile (closed behind its question, or destroyed
        // by the toolkit) is made anew with the folder and the name the user chose: the
        // toolkit would show one it hid again in the process's working folder.
        if (!Live() || !gtk_widget_get_visible(dialog_)) {
            Discard();
            Make(panel);
        }
        gtk_widget_set_sensitive(dialog_, TRUE);
        if (!gtk_widget_get_visible(dialog_)) {
            if (over_)
                g_object_unref(over_);
            over_ = static_cast<GdkWindow*>(PresentOverFrontWindow(dialog_));
        } else {
            // Asked again once a replacement was declined: the window the question went
            // back to (the dialog) took the keyboard and stands over the chooser.
            gtk_window_present(GTK_WINDOW(dialog_));
        }
        response_ = kNoResponse;
        answered_ = false;
        chosen_.clear();
        asking_ = true;
        // A chooser that goes without an answer (destroyed, hidden) answers Cancel.
        const bool answered = RunToolkitDialog(dialog_, over_, [this] { return response_ != kNoResponse; });
        asking_ = false;
        if (!answered || response_ != GTK_RESPONSE_ACCEPT) {
            Hide();
            return kSavePanelCancel;
        }
        std::string chosen = chosen_;
        if (chosen.empty()) {
            GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog_));
            char* path = file ? g_file_get_path(file) : nullptr;
            if (file)
                g_object_unref(file);
            if (!path) {
                Hide();
                return kSavePanelCancel;
            }
            chosen = path;
            g_free(path);
        }
        // A name without an extension takes the chosen filter's.
        const std::size_t slash = chosen.rfind('/');
        const std::string name = chosen.substr(slash + 1);
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
            GtkFileFilter* current = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog_));
            for (const Filter& f : filters_)
                if (f.filter == current)
                    chosen += "." + f.extension;
        }
        panel.TakeTypedName(chosen);
        // Until the panel asks again (a replacement declined), the chooser waits.
        if (!gone_)
            gtk_widget_set_sensitive(dialog_, FALSE);
        return kSavePanelOK;
    }

    std::string Answer(bool confirm, const std::string& typed) override
    {
        if (!IsAsking())
            return {};
        if (!confirm) {
            answered_ = true;
            gtk_dialog_response(GTK_DIALOG(dialog_), GTK_RESPONSE_CANCEL);
            return {};
        }
        // The text is taken as the name field takes it, from the folder shown now.
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
        const SavePanel::TypedName t = SavePanel::ResolveTypedName(typed, shown_);
        if (!IsFolder(t.folder))
            return "no folder " + t.folder;
        gtk_file_chooser_set_current_folder(chooser, t.folder.c_str());
        shown_ = t.folder;
        if (t.name.empty())
            return {};
        // The chooser shows the answer; the choice is the answer itself, not what the
        // chooser makes of it while it is still reading the folder.
        gtk_file_chooser_set_current_name(chooser, t.name.c_str());
        answered_ = true;
        chosen_ = t.folder + "/" + t.name;
        response_ = GTK_RESPONSE_ACCEPT;
        return {};
    }

    bool IsAsking() const override { return asking_ && !answered_ && response_ == kNoResponse; }
    bool HasKeyboard() const override
    {
        return IsAsking() && Live() && gtk_widget_get_mapped(dialog_) && gtk_window_is_active(GTK_WINDOW(dialog_));
    }
    std::vector<std::string> FilterNames() const override
    {
        std::vector<std::string> names;
        if (!Live())
            return names;
        GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog_));
        for (GSList* f = filters; f; f = f->next) {
            const char* name = gtk_file_filter_get_name(GTK_FILE_FILTER(f->data));
            names.push_back(name ? name : "");
        }
        g_slist_free(filters);
        return names;
    }

    bool Frame(Rect& frame) const override { return Live() && ShownFrameOf(dialog_, frame); }

    bool PerformEditCommand(const std::string& selector) override
    {
        if (!Live())
            return false;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog_));
        if (!focus || !GTK_IS_EDITABLE(focus))
            focus = NameEntry();
        if (!focus || !GTK_IS_EDITABLE(focus))
            return false;
        GtkEditable* field = GTK_EDITABLE(focus);
        if (selector == "cut:")
            gtk_editable_cut_clipboard(field);
        else if (selector == "copy:")
            gtk_editable_copy_clipboard(field);
        else if (selector == "paste:")
            gtk_editable_paste_clipboard(field);
        else if (selector == "delete:")
            gtk_editable_delete_selection(field);
        else if (selector == "selectAll:")
            gtk_editable_select_region(field, 0, -1);
        else
            return false;
        return true;
    }

    // Both come through the display after the keys played before them: the toolkit's
    // destroying the chooser without an answer stands behind the window manager's close
    // request, as the script asks.
    bool CloseWindow(bool destroy) override
    {
        GdkWindow* shown = Live() && gtk_widget_get_visible(dialog_) ? gtk_widget_get_window(dialog_) : nullptr;
        if (!shown)
            return false;
        if (destroy)
            DestroyedOnClose().emplace_back(shown, dialog_);
        return PlayCloseRequestTo(shown);
    }

private:
    static constexpr int kNoResponse = 1;
    struct Filter {
        GtkFileFilter* filter;
        std::string extension;
    };

    // Whether the chooser is there to be used: made, and not destroyed since.
    bool Live() const { return dialog_ && !gone_; }

    // The toolkit's chooser for the panel as it stands: its folder, and its name with the
    // part before the extension selected.
    void Make(SavePanel& panel)
    {
        const std::string title = panel.Title().empty() ? std::string("Save") : ToUTF8(panel.Title());
        const std::string prompt = panel.Prompt().empty() ? std::string("_Save") : Literal(panel.Prompt());
        gone_ = false;
        if (SpareChooser& spare = Spare(); spare.dialog) {
            g_signal_handlers_disconnect_by_func(spare.dialog, reinterpret_cast<gpointer>(&SpareDestroyed), nullptr);
            dialog_ = std::exchange(spare.dialog, nullptr);
            if (GtkWidget* message = std::exchange(spare.message, nullptr))
                gtk_widget_destroy(message);
            GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog_));
            for (GSList* f = filters; f; f = f->next)
                gtk_file_chooser_remove_filter(GTK_FILE_CHOOSER(dialog_), GTK_FILE_FILTER(f->data));
            g_slist_free(filters);
            gtk_window_set_title(GTK_WINDOW(dialog_), title.c_str());
            if (GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog_), GTK_RESPONSE_ACCEPT))
                gtk_button_set_label(GTK_BUTTON(accept), prompt.c_str());
        } else {
            dialog_ = gtk_file_chooser_dialog_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, prompt.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
            g_object_ref_sink(dialog_);
            gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_ACCEPT);
            gtk_window_set_position(GTK_WINDOW(dialog_), GTK_WIN_POS_CENTER);
        }
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
        gtk_file_chooser_set_local_only(chooser, TRUE);
        gtk_file_chooser_set_create_folders(chooser, panel.CanCreateDirectories());
        // The panel asks before a file is replaced, once the extension is settled.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
        gtk_file_chooser_set_current_folder(chooser, panel.Directory().c_str());
        const std::string name = ToUTF8(panel.NameFieldStringValue());
        gtk_file_chooser_set_current_name(chooser, name.c_str());
        const std::vector<std::string>& allowed = panel.AllowedFileTypes();
        const std::vector<std::u16string>& names = panel.FileTypeNames();
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            const std::string& extension = allowed[i];
            const std::string filterName =
                i < names.size() && !names[i].empty() ? ToUTF8(names[i]) : extension + " (." + extension + ")";
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, filterName.c_str());
            gtk_file_filter_add_pattern(filter, PatternFor(extension).c_str());
            gtk_file_chooser_add_filter(chooser, filter);
            filters_.push_back({filter, extension});
        }
        if (!filters_.empty() && panel.AllowsOtherFileTypes()) {
            GtkFileFilter* all = gtk_file_filter_new();
            gtk_file_filter_set_name(all, "All Files");
            gtk_file_filter_add_pattern(all, "*");
            gtk_file_chooser_add_filter(chooser, all);
        }
        if (!filters_.empty())
            gtk_file_chooser_set_filter(chooser, filters_.front().filter);
        if (!panel.Message().empty()) {
            GtkWidget* label = gtk_label_new(ToUTF8(panel.Message()).c_str());
            gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
            gtk_widget_set_margin_top(label, 6);
            gtk_widget_set_margin_bottom(label, 6);
            GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog_));
            gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 0);
            gtk_box_reorder_child(GTK_BOX(area), label, 0);
            gtk_widget_show(label);
            message_ = label;
        }
        g_signal_connect(dialog_, "response", G_CALLBACK(&ChooserPeer::Responded), this);
        g_signal_connect(dialog_, "delete-event", G_CALLBACK(&ChooserPeer::Closing), this);
        g_signal_connect(dialog_, "destroy", G_CALLBACK(&ChooserPeer::Destroyed), this);
        g_signal_connect(dialog_, "map-event", G_CALLBACK(&ChooserPeer::Mapped), this);
        g_signal_connect(dialog_, "current-folder-changed", G_CALLBACK(&ChooserPeer::FolderChanged), this);
        shown_ = panel.Directory();
        nameLength_ = g_utf8_strlen(name.c_str(), -1);
        // Made anew, the chosen name's base is selected, as the proposed one's was.
        const std::size_t dot = name.rfind('.');
        selection_ = made_ && dot != std::string::npos && dot > 0 ? std::size_t(g_utf8_strlen(name.c_str(), glong(dot)))
                                                                  : panel.NameFieldSelection();
        made_ = true;
    }

    // The chooser goes: hidden and no longer heard, kept for the next panel unless the
    // toolkit destroyed it.
    void Discard()
    {
        if (!dialog_)
            return;
        Hide();
        std::erase_if(DestroyedOnClose(), [this](const auto& w) { return w.second == dialog_; });
        g_signal_handlers_disconnect_by_data(dialog_, this);
        // The toolkit took the name field with the chooser it destroyed.
        if (entry_ && !gone_)
            g_signal_handlers_disconnect_by_data(entry_, this);
        entry_ = nullptr;
        if (SpareChooser& spare = Spare(); !gone_ && !spare.dialog) {
            spare = {dialog_, message_};
            g_signal_connect(dialog_, "destroy", G_CALLBACK(&SpareDestroyed), nullptr);
        } else {
            if (!gone_)
                gtk_widget_destroy(dialog_);
            g_object_unref(dialog_);
        }
        dialog_ = message_ = nullptr;
        filters_.clear();
    }

    void Hide()
    {
        if (Live())
            HideFromWindow(dialog_, over_);
    }

    GtkWidget* NameEntry() const
    {
        GtkWidget* found = nullptr;
        if (Live())
            FindNameEntry(dialog_, &found);
        return found;
    }

    // The folder the user went to; the chooser answers none while it reads one.
    static void FolderChanged(GtkFileChooser* chooser, gpointer self)
    {
        if (char* folder = gtk_file_chooser_get_current_folder(chooser)) {
            if (folder[0] == '/')
                static_cast<ChooserPeer*>(self)->shown_ = folder;
            g_free(folder);
        }
    }
    static void Responded(GtkDialog*, gint response, gpointer self)
    {
        auto* peer = static_cast<ChooserPeer*>(self);
        // An answer the chooser gives while it waits behind its question is none.
        if (peer->asking_)
            peer->response_ = response;
    }
    // The toolkit destroys a dialog that closes (Escape, the window manager's close
    // button) once it has answered: kept, the chooser can ask again. One closed while it
    // waits behind its question leaves the screen until then, the question keeping the keys.
    static gboolean Closing(GtkWidget* dialog, GdkEvent*, gpointer self)
    {
        if (!static_cast<ChooserPeer*>(self)->asking_)
            gtk_widget_hide(dialog);
        return TRUE;
    }
    static void Destroyed(GtkWidget*, gpointer self) { static_cast<ChooserPeer*>(self)->gone_ = true; }
    // Return in the name field chooses the file the field names at once, as a script's
    // answer does: the keys typed after it go to what comes next (the question, the
    // dialog), where the chooser went on reading the folder and took them, an Escape
    // cancelling the choice already made. A text that names no file in a folder that is
    // there (none, a folder, a folder not there) stays the chooser's to answer.
    static void NameEntered(GtkEntry* entry, gpointer self)
    {
        auto* peer = static_cast<ChooserPeer*>(self);
        if (!peer->IsAsking())
            return;
        const SavePanel::TypedName t = SavePanel::ResolveTypedName(gtk_entry_get_text(entry), peer->shown_);
        if (t.name.empty() || !IsFolder(t.folder))
            return;
        g_signal_stop_emission_by_name(entry, "activate");
        peer->chosen_ = t.folder + "/" + t.name;
        peer->response_ = GTK_RESPONSE_ACCEPT;
    }
    // The name's base is selected as the panel asks, once the field is shown.
    static gboolean Mapped(GtkWidget*, GdkEvent*, gpointer self)
    {
        auto* peer = static_cast<ChooserPeer*>(self);
        if (GtkWidget* entry = peer->NameEntry()) {
            if (!peer->entry_) {
                peer->entry_ = entry;
                g_signal_connect(entry, "activate", G_CALLBACK(&ChooserPeer::NameEntered), peer);
                // The list of the folder's names that matched, which came up over the
                // field once the folder was read, took the Escape or the Return typed
                // before or after it came as its own: what a key does depends on nothing
                // the user cannot see coming.
                if (GtkEntryCompletion* completion = gtk_entry_get_completion(GTK_ENTRY(entry)))
                    gtk_entry_completion_set_popup_completion(completion, FALSE);
            }
            gtk_widget_grab_focus(entry);
            const glong end = std::min<glong>(glong(peer->selection_), peer->nameLength_);
            if (end > 0)
                gtk_editable_select_region(GTK_EDITABLE(entry), 0, gint(end));
            else
                gtk_editable_set_position(GTK_EDITABLE(entry), -1);
        }
        return FALSE;
    }

    GtkWidget* dialog_ = nullptr;
    GtkWidget* message_ = nullptr; // the panel's message above the chooser, when it has one
    GtkWidget* entry_ = nullptr; // the name field, once the chooser has shown it
    bool gone_ = false; // destroyed by the toolkit
    bool made_ = false;
    GdkWindow* over_ = nullptr;
    std::string shown_; // the folder shown, for the names typed
    std::vector<Filter> filters_;
    int response_ = kNoResponse;
    bool asking_ = false, answered_ = false;
    std::string chosen_; // the file chosen as typed (a script's answer, Return in the name field)
    std::size_t selection_ = 0;
    glong nameLength_ = 0;
};

} // namespace

bool RunToolkitDialog(void* dialog, void* over, const std::function<bool()>& answered)
{
    auto* widget = static_cast<GtkWidget*>(dialog);
    // Destroyed, the dialog is hidden and has no display window.
    const auto answerable = [widget] { return gtk_widget_get_visible(widget) && gtk_widget_get_window(widget); };
    if (!answered() && answerable()) {
        const ToolkitDialogAsking asking(gtk_widget_get_window(widget), over);
        ForeignLoopPump pump;
        SavePanel::RunUntil([&] { return answered() || !answerable(); },
                            [widget, &answerable](const Event& e) {
                                if (!answerable())
                                    return;
                                if (auto* key =
                                        static_cast<GdkEvent*>(ToolkitKeyEvent(e, gtk_widget_get_window(widget)))) {
                                    gtk_main_do_event(key);
                                    gdk_event_free(key);
                                }
                            });
    }
    return answered();
}

std::unique_ptr<SavePanelPeer> MakeDesktopSavePanelPeer(SavePanel&)
{
    if (!ToolkitReady())
        return nullptr;
    return std::make_unique<ChooserPeer>();
}

} // namespace Native
