/*
 * Draws text into an owned 32-bit pixel buffer, in the style of a GDI DrawText call. drawText
 * translates the string and decodes it to code points, dropping '&' prefixes. It then splits the
 * code points into lines measured with the selected font, and either reports the size (CalcRect)
 * or positions each line by the alignment flags. For each line it fills the cell when the
 * background is opaque and blends glyph coverage in the text colour. createBitmap and selectFont
 * must both have succeeded before drawing; selectFont keeps only the pointer.
 */
#include "platform/text/text_surface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "platform/text/font.h"
#include "platform/text/translation.h"

namespace plat::text {

namespace {

int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Floor of half, like an arithmetic shift right by one.
int64_t halfDown(int64_t v) {
    // For example, 3 gives 1 and -3 gives -((3+1)/2) = -2.
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

uint32_t blendChannel(uint32_t dst, uint32_t src, uint32_t coverage) {
    const int d = static_cast<int>(dst), s = static_cast<int>(src);
    const int c = static_cast<int>(coverage);
    const int delta = (s - d) * c;
    // Moves dst toward src by coverage/255, rounded to nearest; for example, d=0, s=255, c=128
    // gives 128, and d=255, s=0, c=128 gives 127.
    return static_cast<uint32_t>(d + (delta >= 0 ? (delta + 127) / 255 : -((-delta + 127) / 255)));
}

}  // namespace

TextSurface::TextSurface() {
    lines_.reserve(16);
    codePoints_.reserve(256);
}

bool TextSurface::createBitmap(int width, int height) {
    // Sides are bounded by kMaxSide before the width*height product is taken.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    std::vector<uint32_t> fresh;
    try {
        fresh.assign(static_cast<size_t>(width) * height, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Swapped in only after allocation succeeds, so a failure keeps the old bitmap and size.
    pixels_.swap(fresh);
    width_ = width;
    height_ = height;
    return true;
}

Font* TextSurface::selectFont(Font* font) {
    Font* old = font_;
    font_ = font;
    return old;
}

bool TextSurface::decode(const char* text, int count, uint32_t format) {
    size_t length = 0;
    // A count of -1 means NUL-terminated; other negative counts are rejected.
    if (count == -1) {
        length = std::strlen(text);
    } else if (count < 0) {
        return false;
    } else {
        length = static_cast<size_t>(count);
    }
    // The code-point buffer only grows; the decoder is given length as its capacity.
    if (codePoints_.size() < length) {
        try {
            codePoints_.resize(length);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    size_t n = decoder_.decode(text, length, codePoints_.data(), length);
    if (!(format & textFormat::NoPrefix)) {
        // '&' marks the next character (which GDI underlines); "&&" is one '&'.
        size_t out = 0;
        // For example, "a&&b&c" becomes "a&bc"; a trailing lone '&' is dropped.
        for (size_t i = 0; i < n; ++i) {
            if (codePoints_[i] == U'&') {
                if (++i >= n) break;
            }
            codePoints_[out++] = codePoints_[i];
        }
        n = out;
    }
    decoded_ = n;
    return true;
}

void TextSurface::layout(uint32_t format) {
    lines_.clear();
    const bool single = (format & textFormat::SingleLine) != 0;
    Line line;
    for (size_t i = 0; i < decoded_; ++i) {
        const char32_t c = codePoints_[i];
        // CR, LF and CRLF each end one line. In single-line mode they are measured as ordinary
        // characters.
        if (!single && (c == U'\r' || c == U'\n')) {
            line.end = i;
            lines_.push_back(line);
            if (c == U'\r' && i + 1 < decoded_ && codePoints_[i + 1] == U'\n') ++i;
            line = Line{i + 1, i + 1, 0};
            continue;
        }
        line.width = clampToInt(int64_t{line.width} + font_->advance(c));
    }
    // The last line is always pushed, so empty text still yields one line and one cell of height.
    line.end = decoded_;
    lines_.push_back(line);
}

void TextSurface::fill(const TextRect& box, const TextRect& clip, uint32_t colour) {
    const int x0 = std::max(box.left, clip.left), x1 = std::min(box.right, clip.right);
    const int y0 = std::max(box.top, clip.top), y1 = std::min(box.bottom, clip.bottom);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
        // Callers pass a clip inside the bitmap; std::max keeps the range empty when the box lies
        // left of the clip.
        std::fill(row + x0, row + std::max(x0, x1), colour);
    }
}

void TextSurface::drawLine(size_t begin, size_t end, int x, int baseline, const TextRect& clip) {
    const uint32_t tr = (textColour_ >> 16) & 0xFF, tg = (textColour_ >> 8) & 0xFF,
                   tb = textColour_ & 0xFF;
    // The pen is 64-bit so long lines cannot overflow before clipping.
    int64_t pen = x;
    for (size_t i = begin; i < end; ++i) {
        const Glyph& g = font_->glyph(codePoints_[i]);
        const int64_t gx = pen + g.left, gy = int64_t{baseline} - g.top;
        pen += g.advance;
        const int64_t x0 = std::max<int64_t>(gx, clip.left);
        const int64_t x1 = std::min<int64_t>(gx + g.width, clip.right);
        const int64_t y0 = std::max<int64_t>(gy, clip.top);
        const int64_t y1 = std::min<int64_t>(gy + g.height, clip.bottom);
        for (int64_t y = y0; y < y1; ++y) {
            const uint8_t* cov = g.coverage + (y - gy) * g.width;
            uint32_t* row = pixels_.data() + y * width_;
            for (int64_t px = x0; px < x1; ++px) {
                const uint32_t c = cov[px - gx];
                // Zero coverage leaves the pixel untouched, including its top byte; blended pixels
                // come out with the top byte zero.
                if (c == 0) continue;
                const uint32_t d = row[px];
                row[px] = blendChannel((d >> 16) & 0xFF, tr, c) << 16 |
                          blendChannel((d >> 8) & 0xFF, tg, c) << 8 | blendChannel(d & 0xFF, tb, c);
            }
        }
    }
}

int TextSurface::drawText(const char* text, int count, TextRect& rect, uint32_t format) {
    if (!text || !font_) return 0;
    // A text with a translation in use is measured and drawn as that translation.
    char translated[kMaxTranslatedText];
    text = translate(text, count, translated);
    if (!decode(text, count, format)) return 0;
    layout(format);

    const int64_t cell = font_->cellHeight();
    const int64_t total = cell * static_cast<int64_t>(lines_.size());
    int widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);

    if (format & textFormat::CalcRect) {
        rect.right = clampToInt(int64_t{rect.left} + widest);
        rect.bottom = clampToInt(int64_t{rect.top} + total);
        return clampToInt(total);
    }

    const bool single = (format & textFormat::SingleLine) != 0;
    int64_t top = rect.top;
    // Vertical alignment applies only to single-line text. For VCenter with top 0, bottom 21 and
    // cell 16, top becomes halfDown(5) = 2.
    if (single && (format & textFormat::Bottom)) {
        top = int64_t{rect.bottom} - cell;
    } else if (single && (format & textFormat::VCenter)) {
        top = halfDown(int64_t{rect.top} + rect.bottom - cell);
    }

    TextRect clip{0, 0, width_, height_};
    // With NoClip, drawing is still clipped to the bitmap.
    if (!(format & textFormat::NoClip)) {
        clip.left = std::max(clip.left, rect.left);
        clip.top = std::max(clip.top, rect.top);
        clip.right = std::min(clip.right, rect.right);
        clip.bottom = std::min(clip.bottom, rect.bottom);
    }

    int64_t y = top;
    for (const Line& l : lines_) {
        int64_t x = rect.left;
        if (format & textFormat::Right) {
            x = int64_t{rect.right} - l.width;
        } else if (format & textFormat::Center) {
            x = halfDown(int64_t{rect.left} + rect.right - l.width);
        }
        const TextRect box{clampToInt(x), clampToInt(y), clampToInt(x + l.width),
                           clampToInt(y + cell)};
        // The background is filled even for lines the test below skips, within the clip.
        if (backgroundMode_ == BackgroundMode::Opaque) fill(box, clip, backgroundColour_);
        if (y + cell > clip.top && y < clip.bottom)
            drawLine(l.begin, l.end, box.left, clampToInt(y + font_->ascent()), clip);
        y += cell;
    }
    // For aligned single lines the result measures from rect.top. For example, Bottom with rect
    // 0..40 and cell 16 gives 24 + 16 = 40.
    if (single && (format & (textFormat::Bottom | textFormat::VCenter)))
        return clampToInt(top - rect.top + total);
    return clampToInt(total);
}

}  // namespace plat::text
