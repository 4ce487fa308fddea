// The colour panel on the desktop: GTK 3's colour chooser, shown over our windows
// with the panel's colour and run by our loop (never the toolkit's own), as the save
// panel's file chooser is.
#include <gtk/gtk.h>

#include <cmath>

#include "platform/ui/ColorPanel.h"
#include "platform/ui/desktop/DesktopToolkit.h"

namespace Native {

namespace {

GdkRGBA ToRGBA(PanelColor c)
{
    return GdkRGBA{c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0};
}

std::uint8_t Channel(double v)
{
    return std::uint8_t(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
}

class ChooserPeer : public ColorPanelPeer {
public:
    explicit ChooserPeer(ColorPanel& panel)
    {
        const std::string title = panel.Title().empty() ? std::string("Colors") : panel.Title();
        dialog_ = gtk_color_chooser_dialog_new(title.c_str(), nullptr);
        g_object_ref_sink(dialog_);
        gtk_window_set_position(GTK_WINDOW(dialog_), GTK_WIN_POS_CENTER);
        // The paint colour has no transparency to choose.
        gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog_), FALSE);
        const GdkRGBA shown = ToRGBA(panel.Color());
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog_), &shown);
        g_signal_connect(dialog_, "response", G_CALLBACK(&ChooserPeer::Responded), this);
    }
    ~ChooserPeer() override
    {
        HideFromWindow(dialog_, over_);
        g_signal_handlers_disconnect_by_data(dialog_, this);
        gtk_widget_destroy(dialog_);
        g_object_unref(dialog_);
        if (over_)
            g_object_unref(over_);
    }

    bool Ask(ColorPanel& panel) override
    {
        over_ = static_cast<GdkWindow*>(PresentOverFrontWindow(dialog_));
        response_ = kNoResponse;
        asking_ = true;
        // A chooser that goes without an answer (destroyed, hidden) cancels.
        const bool answered = RunToolkitDialog(dialog_, over_, [this] { return response_ != kNoResponse; });
        asking_ = false;
        HideFromWindow(dialog_, over_);
        if (!answered || response_ != GTK_RESPONSE_OK)
            return false;
        GdkRGBA chosen{};
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog_), &chosen);
        panel.SetColor(PanelColor{Channel(chosen.red), Channel(chosen.green), Channel(chosen.blue)});
        return true;
    }

    void Answer(bool choose, PanelColor colour) override
    {
        // The chooser shows the answer before it is taken, as a user's choice is.
        if (choose) {
            const GdkRGBA shown = ToRGBA(colour);
            gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog_), &shown);
        }
        gtk_dialog_response(GTK_DIALOG(dialog_), choose ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
    }

    bool IsAsking() const override { return asking_ && response_ == kNoResponse; }

    bool Frame(Rect& frame) const override { return ShownFrameOf(dialog_, frame); }

private:
    static constexpr int kNoResponse = 1;

    static void Responded(GtkDialog*, gint response, gpointer self)
    {
        static_cast<ChooserPeer*>(self)->response_ = response;
    }

    GtkWidget* dialog_ = nullptr;
    GdkWindow* over_ = nullptr;
    int response_ = kNoResponse;
    bool asking_ = false;
};

} // namespace

std::unique_ptr<ColorPanelPeer> MakeDesktopColorPanelPeer(ColorPanel& panel)
{
    if (!ToolkitReady())
        return nullptr;
    return std::make_unique<ChooserPeer>(panel);
}

} // namespace Native
