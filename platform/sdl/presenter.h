#pragma once
// Shows the finished 320 x 240 picture in the window: uploaded into a streaming texture of the
// frame's own format (16-bit in full screen, so the picture really has 16-bit colour), drawn
// at the largest whole-factor size that fits the drawable (nearest-neighbour, centred, black
// around it). Tries an accelerated renderer with vsync first, SDL's software renderer second;
// where GL could only be a software rasteriser anyway (a virtual X display), it goes straight
// to SDL's own software renderer, which does the same work with far less memory.

#include <SDL.h>

#include "platform/host.h"

namespace plat {

class Presenter {
  public:
    ~Presenter() { close(); }
    bool open(SDL_Window* window, bool accelerated);
    void close();
    bool isOpen() const { return renderer_ != nullptr; }
    bool present(const FrameView& frame);
    // Whether presents wait for the display's retrace.
    bool vsync() const { return vsync_; }

  private:
    bool ensureTexture(PixelFormat format);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PixelFormat textureFormat_ = PixelFormat::X8R8G8B8;
    bool vsync_ = false;
};

}  // namespace plat
