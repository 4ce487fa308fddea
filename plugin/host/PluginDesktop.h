#pragma once
// Where the plug-in's open and close steps show its main menu bar in place of the
// host's. The desktop shows one bar at a time; the bar stays its process's.

namespace Kalvex {

class CMenuBar;

namespace PluginDesktop {

// Shows the bar in place of the current one (null shows none).
void InstallMenuBar(CMenuBar* bar);
// Takes the plug-in's bar down; the one shown before comes back.
void RemoveMenuBar();
CMenuBar* InstalledMenuBar();

} // namespace PluginDesktop

} // namespace Kalvex
