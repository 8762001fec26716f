#include "host/sdl/sdl_present.h"

#include <filesystem>
#include <system_error>

#include <array>
#include <cstring>
#include <string_view>

namespace zx::host {

namespace {

// Whether `r` lies wholly in a w x h window.
bool fits(const ViewRect& r, int w, int h) {
  return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h;
}

// ---- the window surface ----

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  const char* name() const override { return "window surface"; }
  void setFilter(ScreenFilter f, int strengthPercent) override {
    scaler_.setFilter(f, strengthPercent);
  }

  void outputSize(int& w, int& h) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    w = s ? s->w : 0;
    h = s ? s->h : 0;
  }

  void present(const ScreenPicture& p, ViewShape shape, const BarPicture* inBars) override {
    const int w = p.w;
    const int h = p.h;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    const ViewRect r = placeScreen(w, h, s->w, s->h, shape);
    if (r.w <= 0 || r.h <= 0) return;
    scaler_.configure(w, h, r.w, r.h);
    // After a resize (a new surface) or a change of picture size the bars are drawn afresh and
    // the whole window is sent; otherwise only the picture's rectangle.
    const bool whole = s != lastSurface_ || s->w != lastW_ || s->h != lastH_ || !(r == lastRect_);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    if (whole) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    const uint32_t format = s->format->format;
    auto* base = static_cast<uint8_t*>(s->pixels);
    const int bpp = s->format->BytesPerPixel;
    uint8_t* at = base + static_cast<ptrdiff_t>(r.y) * s->pitch + static_cast<ptrdiff_t>(r.x) * bpp;
    auto scaleInto = [&](uint32_t* out, ptrdiff_t pitch) {
      if (p.indices) {
        scaler_.scale(p.indices, p.colours, out, pitch);
      } else {
        scaler_.scale(p.rgb, out, pitch);
      }
    };
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
      // The screen's own layout: scale straight into the window.
      scaleInto(reinterpret_cast<uint32_t*>(at), s->pitch / 4);
    } else {
      staging_.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
      scaleInto(staging_.data(), r.w);
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, staging_.data(), r.w * 4, format, at,
                        s->pitch);
    }
    // What is in the bars: the last one's place blacked out when it moved or went, the new drawn.
    const ViewRect bar = inBars && fits(inBars->at, s->w, s->h) ? inBars->at : ViewRect{};
    const bool barShown = bar.w > 0;
    const bool barGone = !whole && lastBar_.w > 0 && !(bar == lastBar_);
    if (barGone) {
      const SDL_Rect old{lastBar_.x, lastBar_.y, lastBar_.w, lastBar_.h};
      SDL_FillRect(s, &old, SDL_MapRGB(s->format, 0, 0, 0));
    }
    if (barShown) {
      SDL_ConvertPixels(
          bar.w, bar.h, SDL_PIXELFORMAT_RGB888, inBars->pixels.data(), bar.w * 4, format,
          base + static_cast<ptrdiff_t>(bar.y) * s->pitch + static_cast<ptrdiff_t>(bar.x) * bpp,
          s->pitch);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_Rect rects[3] = {{r.x, r.y, r.w, r.h}};
      int n = 1;
      if (barGone) rects[n++] = {lastBar_.x, lastBar_.y, lastBar_.w, lastBar_.h};
      if (barShown) rects[n++] = {bar.x, bar.y, bar.w, bar.h};
      SDL_UpdateWindowSurfaceRects(window_, rects, n);
    }
    lastBar_ = bar;
    lastSurface_ = s;
    lastW_ = s->w;
    lastH_ = s->h;
    lastRect_ = r;
  }

 private:
  SDL_Window* window_;
  AreaScaler scaler_;
  std::vector<uint32_t> staging_;
  SDL_Surface* lastSurface_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  ViewRect lastRect_;
  ViewRect lastBar_;  // what the bars showed last (empty: nothing)
};

// ---- SDL's renderer ----

bool softwareGl() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const unsigned char* text = getString(kGlRenderer);
  if (!text) return false;
  const std::string_view name(reinterpret_cast<const char*>(text));
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software", "swrast", "SWR"})
    if (name.find(soft) != std::string_view::npos) return true;
  return false;
}

// Whether `r` draws in software; `why` names it.
bool drawsInSoftware(SDL_Renderer* r, std::string& why) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return true;
  why = info.name ? info.name : "?";
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  const std::string_view name = why;
  if (name.starts_with("opengl") && softwareGl()) {
    why += " on a software rasteriser";
    return true;
  }
  return false;
}

class RendererPresenter final : public Presenter {
 public:
  explicit RendererPresenter(SDL_Renderer* r) : renderer_(r) {}
  ~RendererPresenter() override {
    for (SDL_Texture* t : {screen_, text_, target_, filtered_, bar_})
      if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
  }
  const char* name() const override { return "SDL renderer"; }
  void setFilter(ScreenFilter f, int strengthPercent) override {
    filter_ = f;
    scaler_.setFilter(f, strengthPercent);
  }

  void outputSize(int& w, int& h) override {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  }

  void present(const ScreenPicture& p, ViewShape shape, const BarPicture* inBars) override {
    const int w = p.w;
    const int h = p.h;
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    const ViewRect r = placeScreen(w, h, ow, oh, shape);
    // The filter is the program's own: the picture is scaled and filtered here, as on the window
    // surface, and drawn one to one; else the picture goes to the graphics processor as it is.
    const bool filtered = filter_ != ScreenFilter::None && r.w > 0 && r.h > 0;
    SDL_Texture*& source = w == 320 ? screen_ : text_;
    if (!filtered) {
      if (!ensure(source, w, h, SDL_TEXTUREACCESS_STREAMING)) return;
      if (p.indices) {
        converted_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t n = 0; n < converted_.size(); ++n) converted_[n] = p.colours[p.indices[n]];
        SDL_UpdateTexture(source, nullptr, converted_.data(), w * 4);
      } else {
        SDL_UpdateTexture(source, nullptr, p.rgb, w * 4);
      }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    if (filtered) {
      if (!ensure(filtered_, r.w, r.h, SDL_TEXTUREACCESS_STREAMING)) return;
      scaler_.configure(w, h, r.w, r.h);
      staging_.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
      if (p.indices) {
        scaler_.scale(p.indices, p.colours, staging_.data(), r.w);
      } else {
        scaler_.scale(p.rgb, staging_.data(), r.w);
      }
      SDL_UpdateTexture(filtered_, nullptr, staging_.data(), r.w * 4);
      SDL_RenderCopy(renderer_, filtered_, nullptr, &dst);
    } else if (r.w % w == 0 && r.h % h == 0) {
      SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, source, nullptr, &dst);
    } else {
      // Whole multiples first (sharp), then one smooth step down to the rectangle.
      const int kx = (r.w + w - 1) / w;
      const int ky = (r.h + h - 1) / h;
      if (ensure(target_, w * kx, h * ky, SDL_TEXTUREACCESS_TARGET)) {
        SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderCopy(renderer_, source, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, target_, nullptr, &dst);
      }
    }
    if (inBars && fits(inBars->at, ow, oh) &&
        ensure(bar_, inBars->at.w, inBars->at.h, SDL_TEXTUREACCESS_STREAMING)) {
      SDL_UpdateTexture(bar_, nullptr, inBars->pixels.data(), inBars->at.w * 4);
      const SDL_Rect at{inBars->at.x, inBars->at.y, inBars->at.w, inBars->at.h};
      SDL_RenderCopy(renderer_, bar_, nullptr, &at);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  bool ensure(SDL_Texture*& t, int w, int h, int access) {
    if (t) {
      int tw = 0, th = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
      if (tw == w && th == h) return true;
      SDL_DestroyTexture(t);
    }
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, access, w, h);
    return t != nullptr;
  }

  SDL_Renderer* renderer_;
  SDL_Texture* screen_ = nullptr;
  SDL_Texture* text_ = nullptr;
  SDL_Texture* target_ = nullptr;
  SDL_Texture* filtered_ = nullptr;
  SDL_Texture* bar_ = nullptr;  // what the bars show
  std::vector<uint32_t> converted_;
  ScreenFilter filter_ = ScreenFilter::None;
  AreaScaler scaler_;
  std::vector<uint32_t> staging_;
};

}  // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window) {
  // The surface must be the window system's own pixels (shared memory on X11), not a texture
  // that SDL would draw with its renderer behind our back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}

std::unique_ptr<Presenter> makeRendererPresenter(SDL_Window* window, bool vsync, bool hardwareOnly,
                                                 std::string& why) {
  const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                       (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) {
    why = SDL_GetError();
    return nullptr;
  }
  if (hardwareOnly && drawsInSoftware(r, why)) {
    SDL_DestroyRenderer(r);
    return nullptr;
  }
  return std::make_unique<RendererPresenter>(r);
}

bool rendererIsAccelerated(std::string& why) {
  // Without a GPU device node there is no accelerated renderer to find; probing would only load a
  // software OpenGL driver, which costs tens of megabytes even after it is closed again.
  std::error_code ec;
  bool gpuNode = false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) gpuNode = true;
  if (!gpuNode) {
    why = "no GPU render node in /dev/dri";
    return false;
  }
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (!probe) {
    why = SDL_GetError();
    return false;
  }
  bool accelerated = false;
  if (SDL_Renderer* r = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
    accelerated = !drawsInSoftware(r, why);
    SDL_DestroyRenderer(r);
  } else {
    why = SDL_GetError();
  }
  SDL_DestroyWindow(probe);
  return accelerated;
}

}  // namespace zx::host
