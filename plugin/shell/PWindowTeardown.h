#pragma once
// The shell's windows go without ending the host: a failure while a window is torn
// down is reported, and its native window goes all the same.
namespace Kalvex {
class CWindow;
}

namespace Project {

// The window's DestructWindow, for the destructors of the shell's windows: nothing it
// throws leaves, and what it left of the native window is released.
void DestructShellWindow(Kalvex::CWindow& window) noexcept;

} // namespace Project
