#pragma once
// The two back ends of the platform layer: a real SDL window, or a headless off-screen surface
// whose input comes from a script and whose audio is mixed on demand. Chosen once at start-up,
// before Graphics is called.
namespace plat {

enum class Backend { Window, Headless };

void SetBackend(Backend b);
Backend CurrentBackend();
inline bool Headless() { return CurrentBackend() == Backend::Headless; }

}  // namespace plat
