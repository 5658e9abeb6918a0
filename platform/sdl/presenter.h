#pragma once
// Shows the finished 320 x 240 picture in the window, at the largest whole-factor size that
// fits the drawable (nearest-neighbour, centred, black around it), by one of two roads:
//  - an accelerated renderer with vsync: the picture goes into a 320 x 240 streaming texture of
//    its own format (16-bit in full screen, so the picture really has 16-bit colour) and the
//    renderer scales it;
//  - no acceleration (a virtual X display, where GL would be a software rasteriser): the picture
//    is scaled by our own row loop straight into the window's surface, and only its rectangle is
//    sent to the display; the black around it is drawn only when the layout changes. A surface
//    of a format the loop does not write gets SDL's software renderer instead.
// Over the picture it can draw the host's own PAUSE sign, which is never part of the game's
// frame.

#include <SDL.h>

#include "platform/host.h"

namespace plat {

class Presenter {
  public:
    ~Presenter() { close(); }
    bool open(SDL_Window* window, bool accelerated);
    void close();
    bool isOpen() const { return renderer_ != nullptr || surfaceRoad_; }
    bool present(const FrameView& frame) { return show(frame, false); }
    // Shows the last picture again (black when there is none), with the PAUSE sign if asked.
    bool redraw(const FrameView* last, bool pauseSign);
    // Whether presents wait for the display's retrace.
    bool vsync() const { return vsync_; }
    // The window changed size or was uncovered: draw the black around the picture again.
    void invalidate() { layoutValid_ = false; }

  private:
    bool show(const FrameView& frame, bool pauseSign);
    bool ensureTexture(PixelFormat format);
    bool showOnSurface(const FrameView& frame, bool pauseSign);
    bool showWithRenderer(const FrameView& frame, bool pauseSign);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PixelFormat textureFormat_ = PixelFormat::X8R8G8B8;
    bool vsync_ = false;
    bool surfaceRoad_ = false;
    bool layoutValid_ = false;
    SDL_Rect lastRect_{};
};

}  // namespace plat
