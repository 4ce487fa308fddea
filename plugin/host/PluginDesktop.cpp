#include "plugin/host/PluginDesktop.h"

#include "framework/ui/CMenuBar.h"

namespace Kalvex {

namespace {

// The desktop side of the bar: installing links bar and desktop and gives every menu
// its title entry; removing unlinks them.
class Desktop : public CMenuBarDesktop {
public:
    void RedrawMenuBar(bool) override {}
    void RemoveMenuBar() override
    {
        if (bar_)
            bar_->SetDesktop(nullptr);
        bar_ = nullptr;
    }
    void Install(CMenuBar* bar)
    {
        if (bar == bar_)
            return;
        RemoveMenuBar();
        if (!bar)
            return;
        bar->InstallOn(this);
        bar_ = bar;
    }
    CMenuBar* Installed() const { return bar_; }

private:
    CMenuBar* bar_ = nullptr;
};

Desktop& TheDesktop()
{
    static Desktop desktop;
    return desktop;
}

} // namespace

namespace PluginDesktop {

void InstallMenuBar(CMenuBar* bar)
{
    TheDesktop().Install(bar);
}
void RemoveMenuBar()
{
    TheDesktop().RemoveMenuBar();
}
CMenuBar* InstalledMenuBar()
{
    return TheDesktop().Installed();
}

} // namespace PluginDesktop

} // namespace Kalvex
