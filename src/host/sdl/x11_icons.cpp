#include "host/sdl/x11_icons.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace zx::host {

bool setX11WindowIcons(SDL_Window* window, const std::vector<uint32_t>& iconList) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (iconList.empty()) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loaded the X library for its own connection; the program does not link it, so that it
  // needs nothing more than SDL does (RTLD_NOLOAD: only the copy already there).
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return false;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(Display*);
  const auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  const auto changeProperty = reinterpret_cast<ChangeProperty>(dlsym(x11, "XChangeProperty"));
  const auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  bool done = false;
  if (internAtom && changeProperty && flush) {
    Display* display = info.info.x11.display;
    const Atom netWmIcon = internAtom(display, "_NET_WM_ICON", False);
    // A property of format 32 is handed to Xlib as longs, whatever their width.
    const std::vector<long> data(iconList.begin(), iconList.end());
    changeProperty(display, info.info.x11.window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<int>(data.size()));
    flush(display);
    done = true;
  }
  dlclose(x11);
  return done;
#else
  (void)window;
  (void)iconList;
  return false;
#endif
}

}  // namespace zx::host
