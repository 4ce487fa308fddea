#pragma once
// What the plug-in's open and close steps switch on the desktop: the main menu bar
// shown in place of the host's and the global tool-tip switch. The framework has no
// menu bar or tool tips of its own yet; these keep the state that the open and close
// steps set, and the menu bar is an owned object the plug-in makes and deletes.

namespace Kalvex {

// The plug-in's main menu bar. The host-style bar is this base; a shell derives its own.
class CPluginMenuBar {
 public:
  CPluginMenuBar() = default;
  CPluginMenuBar(const CPluginMenuBar&) = delete;
  CPluginMenuBar& operator=(const CPluginMenuBar&) = delete;
  virtual ~CPluginMenuBar();
};

namespace PluginDesktop {

// Shows the bar in place of the current one (null shows none); the bar stays its owner's.
void InstallMenuBar(CPluginMenuBar* bar);
// Takes the plug-in's bar down; the one shown before comes back.
void RemoveMenuBar();
CPluginMenuBar* InstalledMenuBar();

// Tool tips of the framework's views, on or off for the whole process.
void SetTipsEnabled(bool on);
bool TipsEnabled();

}  // namespace PluginDesktop

}  // namespace Kalvex
