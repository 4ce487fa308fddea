#pragma once
// Where the plug-in's open and close steps show its main menu bar in place of the
// host's, and switch the tool tips of its views. The desktop shows one bar at a time;
// the bar stays its process's.

namespace Kalvex {

class CMenuBar;

namespace PluginDesktop {

// Shows the bar in place of the current one (null shows none).
void InstallMenuBar(CMenuBar* bar);
// Takes the plug-in's bar down; the one shown before comes back.
void RemoveMenuBar();
CMenuBar* InstalledMenuBar();

// Tool tips of the framework's views, on or off for the whole process.
void SetTipsEnabled(bool on);
bool TipsEnabled();

} // namespace PluginDesktop

} // namespace Kalvex
