#include "platform/sdl/presenter.h"

#include <cstring>

#include "platform/gfx/span_rows.h"
#include "platform/host_kit/picture_fit.h"
#include "platform/sdl/x11_display.h"

namespace plat {
namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

// The PAUSE sign's letters, 5 x 7 cells each, a row a string.
constexpr const char* kSignLetters[5][7] = {
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
};
constexpr int kSignCellsWide = 5 * 6 - 1 + 6;  // letters, gaps, three cells of margin a side
constexpr int kSignCellsHigh = 7 + 6;

// Calls fill(rect, white) for the sign's box (black, with a white edge) and its letters,
// centred on `picture`.
template <class Fill>
void drawSign(const SDL_Rect& picture, Fill fill) {
    const int cell = picture.h / 120 > 1 ? picture.h / 120 : 1;
    const int w = kSignCellsWide * cell, h = kSignCellsHigh * cell;
    const int x0 = picture.x + (picture.w - w) / 2, y0 = picture.y + (picture.h - h) / 2;
    fill(SDL_Rect{x0, y0, w, h}, true);
    fill(SDL_Rect{x0 + cell, y0 + cell, w - 2 * cell, h - 2 * cell}, false);
    for (int letter = 0; letter < 5; ++letter)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kSignLetters[letter][row][col] == '#')
                    fill(SDL_Rect{x0 + (3 + letter * 6 + col) * cell, y0 + (3 + row) * cell, cell,
                                  cell},
                         true);
}

// One picture row into `factor` rows of the surface: the first widened pixel by pixel, the
// others copied from it.
void scaleRow(const FrameView& frame, int y, uint8_t* out, int pitch, int width, int factor) {
    auto* first = reinterpret_cast<uint32_t*>(out);
    const auto* row =
        static_cast<const uint8_t*>(frame.pixels) + static_cast<size_t>(y) * frame.pitch;
    const auto* src = reinterpret_cast<const uint32_t*>(row);
    uint32_t widened[kPictureWidth];
    if (frame.format == PixelFormat::R5G6B5) {
        gfx::rows::widenR5G6B5(reinterpret_cast<const uint16_t*>(row), widened, width);
        src = widened;
    }
    if (factor == 2) {
        // Both copies of a pixel in one store.
        for (int x = 0; x < width; ++x) {
            const uint64_t pair = src[x] * 0x0000000100000001ull;
            std::memcpy(out + static_cast<size_t>(x) * 8, &pair, 8);
        }
    } else {
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < factor; ++k) first[x * factor + k] = src[x];
    }
    const size_t bytes = static_cast<size_t>(width) * factor * 4;
    for (int k = 1; k < factor; ++k) std::memcpy(out + static_cast<size_t>(k) * pitch, out, bytes);
}

}  // namespace

bool Presenter::open(SDL_Window* window, bool accelerated) {
    close();
    if (!window) return false;
    window_ = window;
    // On a display without direct rendering the accelerated renderer would be GL on a software
    // rasteriser: the same pixels as our own scaling at many times the work and memory.
    if (accelerated && !x11DirectRendering(window)) accelerated = false;
    if (!accelerated) {
        // The window surface is drawn by us; keep SDL from backing it with a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
            surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF) {
            surfaceRoad_ = true;
            layoutValid_ = false;
            vsync_ = false;
            return true;
        }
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
    surfaceRoad_ = false;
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

bool Presenter::show(const FrameView& frame, bool pauseSign) {
    if (surfaceRoad_) return showOnSurface(frame, pauseSign);
    return showWithRenderer(frame, pauseSign);
}

bool Presenter::redraw(const FrameView* last, bool pauseSign) {
    if (!isOpen()) return false;
    static const uint32_t black[kPictureWidth] = {};
    FrameView blank;
    blank.pixels = black;
    blank.width = kPictureWidth;
    blank.height = kPictureHeight;
    blank.pitch = 0;  // every row the same black one
    if (renderer_ && !last) {
        // The texture still holds the last picture.
        blank.pixels = nullptr;
    }
    return show(last ? *last : blank, pauseSign);
}

bool Presenter::showOnSurface(const FrameView& frame, bool pauseSign) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !frame.pixels || frame.width != kPictureWidth || frame.height != kPictureHeight)
        return false;
    const PictureRect r = fitPicture(surface->w, surface->h, kPictureWidth, kPictureHeight);
    const SDL_Rect dst{r.x, r.y, r.width, r.height};
    const int factor = r.width / kPictureWidth;
    bool whole = false;  // the whole surface changed, not only the picture
    if (factor < 1 || r.width != kPictureWidth * factor) {
        // A drawable smaller than the picture: SDL shrinks it.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<void*>(frame.pixels), frame.width, frame.height,
            frame.format == PixelFormat::R5G6B5 ? 16 : 32, frame.pitch,
            frame.format == PixelFormat::R5G6B5 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
        if (!src) return false;
        SDL_FillRect(surface, nullptr, 0);
        SDL_Rect d = dst;
        SDL_BlitScaled(src, nullptr, surface, &d);
        SDL_FreeSurface(src);
        layoutValid_ = false;
        whole = true;
    } else {
        const bool relayout = !layoutValid_ || SDL_memcmp(&dst, &lastRect_, sizeof dst) != 0;
        if (relayout) SDL_FillRect(surface, nullptr, 0);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        auto* base = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < kPictureHeight; ++y)
            scaleRow(frame, y,
                     base + static_cast<size_t>(dst.y + y * factor) * surface->pitch +
                         static_cast<size_t>(dst.x) * 4,
                     surface->pitch, kPictureWidth, factor);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (relayout) {
            layoutValid_ = true;
            lastRect_ = dst;
            whole = true;
        }
    }
    if (pauseSign)
        drawSign(dst, [surface](const SDL_Rect& rect, bool white) {
            SDL_FillRect(surface, &rect, white ? 0xFFFFFFu : 0u);
        });
    // Only the picture changes from frame to frame: send just its rectangle to the display.
    if (whole) return SDL_UpdateWindowSurface(window_) == 0;
    return SDL_UpdateWindowSurfaceRects(window_, &dst, 1) == 0;
}

bool Presenter::showWithRenderer(const FrameView& frame, bool pauseSign) {
    if (!renderer_) return false;
    if (frame.pixels) {
        if (!ensureTexture(frame.format)) return false;
        if (frame.pitch > 0) {
            SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
        } else {
            for (int y = 0; y < frame.height; ++y) {
                const SDL_Rect row{0, y, frame.width, 1};
                SDL_UpdateTexture(texture_, &row, frame.pixels, frame.width * 4);
            }
        }
    }
    // The drawable in real pixels (more than the window's size on a high-DPI display).
    int outWidth = 0, outHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight) != 0) return false;
    const PictureRect r = fitPicture(outWidth, outHeight, kPictureWidth, kPictureHeight);
    const SDL_Rect dst{r.x, r.y, r.width, r.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    if (pauseSign)
        drawSign(dst, [this](const SDL_Rect& rect, bool white) {
            const Uint8 v = white ? 255 : 0;
            SDL_SetRenderDrawColor(renderer_, v, v, v, 255);
            SDL_RenderFillRect(renderer_, &rect);
        });
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace plat
