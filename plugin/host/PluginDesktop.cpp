#include "plugin/host/PluginDesktop.h"

namespace Kalvex {

namespace {
CPluginMenuBar* gInstalledBar = nullptr;
bool gTipsEnabled = true;
}  // namespace

CPluginMenuBar::~CPluginMenuBar() {
  if (gInstalledBar == this) gInstalledBar = nullptr;
}

namespace PluginDesktop {

void InstallMenuBar(CPluginMenuBar* bar) { gInstalledBar = bar; }
void RemoveMenuBar() { gInstalledBar = nullptr; }
CPluginMenuBar* InstalledMenuBar() { return gInstalledBar; }
void SetTipsEnabled(bool on) { gTipsEnabled = on; }
bool TipsEnabled() { return gTipsEnabled; }

}  // namespace PluginDesktop

}  // namespace Kalvex
