#include "platform/sdl/presenter.h"

#include "platform/sdl/picture_fit.h"
#include "platform/sdl/x11_display.h"

namespace plat {
namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

}  // namespace

bool Presenter::open(SDL_Window* window, bool accelerated) {
    close();
    if (!window) return false;
    // On a display without direct rendering the accelerated renderer would be GL on a software
    // rasteriser: the same pixels as SDL's software renderer at several times the memory.
    if (accelerated && !x11DirectRendering(window)) accelerated = false;
    if (!accelerated) {
        // The software renderer draws into the window surface; keep SDL from backing that
        // surface with a GL texture of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const Uint32 flags = accelerated ? (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                     : SDL_RENDERER_SOFTWARE;
    renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!renderer_) return false;
    SDL_RendererInfo info;
    vsync_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (!ensureTexture(PixelFormat::X8R8G8B8)) {
        close();
        return false;
    }
    return true;
}

void Presenter::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

bool Presenter::ensureTexture(PixelFormat format) {
    if (texture_ && textureFormat_ == format) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(
        renderer_, format == PixelFormat::R5G6B5 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888,
        SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
    textureFormat_ = format;
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return texture_ != nullptr;
}

bool Presenter::present(const FrameView& frame) {
    if (!renderer_ || !frame.pixels || !ensureTexture(frame.format)) return false;
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
    // The drawable in real pixels (more than the window's size on a high-DPI display).
    int outWidth = 0, outHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight) != 0) return false;
    const PictureRect r = fitPicture(outWidth, outHeight, kPictureWidth, kPictureHeight);
    const SDL_Rect dst{r.x, r.y, r.width, r.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace plat
