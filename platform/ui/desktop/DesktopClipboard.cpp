#include "platform/ui/desktop/DesktopClipboard.h"

#include <memory>

#include "platform/ui/Pasteboard.h"
#include "platform/ui/RunLoop.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <gdk/gdkx.h>

namespace Native {

namespace {

// A pass of the loop in this mode runs no timer or observer: a read waits for the
// owner's answer without running the program's own work under the caller.
constexpr RunLoopMode kClipboardWaitMode = RunLoopMode(8);

GdkAtom Clipboard()
{
    return gdk_atom_intern_static_string("CLIPBOARD");
}
GdkAtom Utf8Type()
{
    return gdk_atom_intern_static_string("UTF8_STRING");
}
GdkAtom Latin1Type()
{
    return gdk_atom_intern_static_string("STRING");
}
GdkAtom Targets()
{
    return gdk_atom_intern_static_string("TARGETS");
}

// Requests and replies name other clients' windows, which may be gone by now: their
// errors are ignored rather than ending the program.
class ErrorTrap {
public:
    explicit ErrorTrap(GdkDisplay* display) : display_(GDK_IS_X11_DISPLAY(display) ? display : nullptr)
    {
        if (display_)
            gdk_x11_display_error_trap_push(display_);
    }
    ~ErrorTrap()
    {
        if (display_)
            gdk_x11_display_error_trap_pop_ignored(display_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    GdkDisplay* display_;
};

// Characters outside Latin-1 become "?"; the text is valid UTF-8.
std::string ToLatin1(const std::string& utf8)
{
    std::string out;
    for (const char* p = utf8.c_str(); p < utf8.c_str() + utf8.size(); p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        out += c < 256 ? char(c) : '?';
    }
    return out;
}

// False for text holding a NUL, which neither type carries.
bool FromLatin1(const char* bytes, std::size_t length, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0)
            return false;
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return true;
}

} // namespace

DesktopClipboard::~DesktopClipboard()
{
    if (!window_)
        return;
    if (Owned())
        gdk_selection_owner_set_for_display(display_, nullptr, Clipboard(), GDK_CURRENT_TIME, FALSE);
    gdk_window_destroy(window_);
}

GdkWindow* DesktopClipboard::EnsureWindow()
{
    if (!window_) {
        GdkWindowAttr attr = {};
        attr.window_type = GDK_WINDOW_TEMP;
        attr.wclass = GDK_INPUT_ONLY;
        attr.x = -100;
        attr.y = -100;
        attr.width = 1;
        attr.height = 1;
        attr.event_mask = GDK_PROPERTY_CHANGE_MASK;
        window_ = gdk_window_new(gdk_screen_get_root_window(gdk_display_get_default_screen(display_)), &attr,
                                 GDK_WA_X | GDK_WA_Y);
    }
    return window_;
}

bool DesktopClipboard::Owned()
{
    return offering_ && window_ && gdk_selection_owner_get_for_display(display_, Clipboard()) == window_;
}

void DesktopClipboard::Offer(const std::string* utf8)
{
    if (!utf8) {
        if (Owned())
            gdk_selection_owner_set_for_display(display_, nullptr, Clipboard(), GDK_CURRENT_TIME, FALSE);
        offering_ = false;
        text_.clear();
        return;
    }
    text_ = *utf8;
    GdkWindow* window = EnsureWindow();
    offering_ = window && gdk_selection_owner_set_for_display(display_, window, Clipboard(), GDK_CURRENT_TIME, FALSE);
    gdk_display_flush(display_);
}

Backend::ClipboardAnswer DesktopClipboard::Text(std::string& utf8)
{
    // A read inside a read's wait has no answer of its own to wait for.
    if (waiting_)
        return Backend::ClipboardAnswer::NoText;
    if (Owned())
        return Backend::ClipboardAnswer::Ours;
    GdkWindow* window = EnsureWindow();
    if (!window)
        return Backend::ClipboardAnswer::NoText;
    waiting_ = true;
    answered_ = false;
    received_.reset();
    struct EndWait {
        bool& waiting;
        ~EndWait() { waiting = false; }
    } endWait{waiting_};
    // An earlier answer left on the window must not pass for this one's.
    gdk_property_delete(window, gdk_atom_intern_static_string("GDK_SELECTION"));
    gdk_selection_convert(window, Clipboard(), Utf8Type(), GDK_CURRENT_TIME);
    gdk_display_flush(display_);
    RunLoop& loop = RunLoop::Main();
    const double end = loop.Now() + kWaitSeconds;
    while (!answered_ && loop.Now() < end)
        loop.RunOnce(kClipboardWaitMode, end);
    if (!answered_ || !received_)
        return Backend::ClipboardAnswer::NoText;
    utf8 = std::move(*received_);
    received_.reset();
    return Backend::ClipboardAnswer::Theirs;
}

bool DesktopClipboard::Handle(GdkEvent* event)
{
    if (!window_ || event->any.window != window_)
        return false;
    switch (event->type) {
    case GDK_SELECTION_REQUEST:
        Answer(event->selection);
        break;
    case GDK_SELECTION_NOTIFY:
        Receive(event->selection);
        break;
    case GDK_SELECTION_CLEAR:
        if (event->selection.selection == Clipboard() && offering_) {
            offering_ = false;
            Pasteboard::NoteTakenByAnotherClient();
        }
        break;
    default:
        break;
    }
    return true;
}

void DesktopClipboard::Answer(const GdkEventSelection& request)
{
    GdkWindow* requestor = request.requestor;
    if (!requestor)
        return;
    // Clients of the old protocol name no property: the target's name stands for it.
    const GdkAtom property = request.property == GDK_NONE ? request.target : request.property;
    const bool sendable = text_.size() <= kMaxBytes && g_utf8_validate(text_.data(), gssize(text_.size()), nullptr);
    bool given = false;
    ErrorTrap trap(display_);
    if (request.selection == Clipboard() && offering_) {
        if (request.target == Targets()) {
            const GdkAtom targets[] = {Targets(), Utf8Type(), Latin1Type()};
            gdk_property_change(requestor, property, GDK_SELECTION_TYPE_ATOM, 32, GDK_PROP_MODE_REPLACE,
                                reinterpret_cast<const guchar*>(targets), 3);
            given = true;
        } else if (sendable && request.target == Utf8Type()) {
            gdk_property_change(requestor, property, Utf8Type(), 8, GDK_PROP_MODE_REPLACE,
                                reinterpret_cast<const guchar*>(text_.data()), gint(text_.size()));
            given = true;
        } else if (sendable && request.target == Latin1Type()) {
            const std::string latin1 = ToLatin1(text_);
            gdk_property_change(requestor, property, Latin1Type(), 8, GDK_PROP_MODE_REPLACE,
                                reinterpret_cast<const guchar*>(latin1.data()), gint(latin1.size()));
            given = true;
        }
    }
    gdk_selection_send_notify_for_display(display_, requestor, request.selection, request.target,
                                          given ? property : GDK_NONE, request.time);
    gdk_display_flush(display_);
}

void DesktopClipboard::Receive(const GdkEventSelection& notify)
{
    if (!waiting_ || notify.selection != Clipboard())
        return;
    answered_ = true;
    if (notify.property == GDK_NONE)
        return;
    guchar* data = nullptr;
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    {
        ErrorTrap trap(display_);
        length = gdk_selection_property_get(window_, &data, &type, &format);
    }
    std::unique_ptr<guchar, void (*)(gpointer)> hold(data, &g_free);
    if (length < 0 || std::size_t(length) > kMaxBytes || format != 8 || (!data && length > 0))
        return;
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t size = std::size_t(length);
    if (type == Utf8Type()) {
        // Nothing but valid UTF-8 without NULs becomes our text.
        if (size > 0 && !g_utf8_validate(bytes, gssize(size), nullptr))
            return;
        received_ = std::string(bytes ? bytes : "", size);
    } else if (type == Latin1Type()) {
        std::string text;
        if (FromLatin1(bytes, size, text))
            received_ = std::move(text);
    }
}

} // namespace Native
