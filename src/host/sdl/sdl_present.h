// Showing a picture of the screen (0x00RRGGBB pixels) in the window, letterboxed, sharp pixels
// with an even smooth step at sizes that are not whole multiples. Two ways:
// - the window surface: this program converts and scales into the window's own pixels (cheap on
//   a machine without a graphics processor, where SDL's renderer would run OpenGL in software);
// - SDL's renderer: the graphics processor scales (nearest neighbour to the next whole multiple
//   in a target texture, then a linear step down), with vsync when the display offers it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/screen_filter.h"
#include "host/window/area_scaler.h"
#include "host/window/progress_view.h"
#include "host/window/view_geometry.h"
#include "host/window/window_picture.h"

namespace zx::host {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual const char* name() const = 0;
  // Shows the picture as `shape` says, and `inBars` (when there is one) in the window's bars
  // where it says; it must lie outside the picture's rectangle.
  virtual void present(const ScreenPicture& picture, ViewShape shape, const BarPicture* inBars) = 0;
  // The screen filter (and its strength in percent) of the pictures shown from now on.
  virtual void setFilter(ScreenFilter f, int strengthPercent) = 0;
  // The window's size in pixels (the drawable, on a HiDPI display larger than its size in points).
  virtual void outputSize(int& w, int& h) = 0;
};

// Converts and scales into the window surface.
std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window);

// SDL's renderer on the window; nullptr with the reason when it can't be made, or when
// `hardwareOnly` and it would draw in software (SDL's software renderer, or OpenGL on a software
// rasteriser).
std::unique_ptr<Presenter> makeRendererPresenter(SDL_Window* window, bool vsync, bool hardwareOnly,
                                                 std::string& why);

// Whether SDL's renderer would draw with a graphics processor on this machine: tried on a small
// hidden window of its own, so that the game's window stays untouched. `why` names the renderer.
bool rendererIsAccelerated(std::string& why);

}  // namespace zx::host
