#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into tests/fuzz/corpus/NAME/: small valid inputs of each
kind a reader accepts, so that the fuzzers start from the interesting paths. The files are
committed; run this again only to change them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(kind, name, data):
    folder = os.path.join(HERE, "corpus", kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- Bitmaps -------------------------------------------------------------------------------
def bmp(width, height, bits, rows, compression=0, palette=b"", header=40, masks=b"", top_down=False):
    """rows: the pixel data as stored (already padded, bottom-up unless top_down)."""
    h = -height if top_down else height
    if header == 12:
        info = struct.pack("<IhhHH", 12, width, h, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, h, 1, bits, compression, len(rows),
                           2835, 2835, len(palette) // 4 if palette else 0, 0)
        info += masks
        info += b"\0" * (header - len(info))
    body = info + palette + rows
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + len(info) + len(palette)) + body


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def seeds_bmp():
    w, h = 5, 3
    pal4 = b"".join(struct.pack("<BBBB", b, g, r, 0)
                    for r, g, b in [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)] * 4)
    put("bmp", "rgb24", bmp(w, h, 24, b"".join(
        pad(b"".join(bytes([x * 40, y * 80, (x + y) % 2 * 255]) for x in range(w)))
        for y in range(h))))
    put("bmp", "rgb32_alpha", bmp(w, h, 32, b"".join(bytes([x, y, 0, 128 * (x % 2)]) for y in range(h)
                                                    for x in range(w))))
    put("bmp", "rgb16", bmp(w, h, 16, b"".join(pad(b"".join(struct.pack("<H", (x << 10) | y)
                                                            for x in range(w))) for y in range(h))))
    put("bmp", "pal8_topdown", bmp(w, h, 8, b"".join(pad(bytes((x + y) % 4 for x in range(w)))
                                                    for y in range(h)), palette=pal4[:16],
                                   top_down=True))
    put("bmp", "pal4", bmp(w, h, 4, b"".join(pad(bytes([0x12, 0x30, 0x00])) for _ in range(h)),
                           palette=pal4[:16]))
    put("bmp", "pal1", bmp(9, 2, 1, pad(bytes([0xA5, 0x80])) * 2, palette=pal4[:8]))
    put("bmp", "core24", bmp(2, 2, 24, pad(b"\0\0\0\x10\x20\x30") * 2, header=12))
    rle8 = bytes([3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 2, 1, 0, 2, 1, 2, 0, 1])
    put("bmp", "rle8", bmp(w, h, 8, rle8, compression=1, palette=pal4[:16]))
    rle4 = bytes([5, 0x12, 0, 0, 0, 4, 0x34, 0x12, 0, 2, 1, 0, 3, 0x21, 0, 1])
    put("bmp", "rle4", bmp(w, h, 4, rle4, compression=2, palette=pal4[:16]))
    masks565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    put("bmp", "bitfields565", bmp(w, h, 16, b"".join(pad(b"".join(struct.pack("<H", x * 0x0841)
                                                                   for x in range(w)))
                                                     for _ in range(h)), compression=3,
                                   header=52, masks=masks565))
    odd = struct.pack("<IIII", 0x000000F0, 0x00000F00, 0x0000F000, 0x00FF0000)
    put("bmp", "bitfields_odd32", bmp(2, 2, 32, bytes(range(16)), compression=3, header=56,
                                      masks=odd))


# --- Sounds --------------------------------------------------------------------------------
def wav(channels, rate, bits, samples, tag=1, fmt_size=16, extra=b"", before_data=b""):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    fmt += b"\0" * (fmt_size - len(fmt)) if fmt_size > 16 else b""
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra + before_data
    chunks += b"data" + struct.pack("<I", len(samples)) + samples + (b"\0" if len(samples) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def seeds_wav():
    tone16 = b"".join(struct.pack("<h", (i % 20 - 10) * 3000) for i in range(200))
    put("wav", "mono16_22050", wav(1, 22050, 16, tone16))
    put("wav", "stereo16_44100", wav(2, 44100, 16, tone16))
    put("wav", "mono8_11025", wav(1, 11025, 8, bytes((i * 13) % 256 for i in range(301))))
    put("wav", "stereo8_8000", wav(2, 8000, 8, bytes((i * 7) % 256 for i in range(200))))
    put("wav", "fmt18_with_list", wav(1, 44100, 16, tone16, fmt_size=18,
                                      before_data=b"LIST" + struct.pack("<I", 8) + b"INFOabcd"))
    put("wav", "float_refused", wav(1, 44100, 32, b"\0" * 64, tag=3))


# --- Replay scripts and frame lists --------------------------------------------------------
def seeds_text():
    put("script", "demo", b"# a game\n102 tap space\n150 press right\n200 release right\n"
                          b"210 tap x\n250 pause 30\n300 tap f1\n300 tap f2\n400 close\n")
    put("script", "every_key", b"".join(b"%d tap %s\n" % (i, k) for i, k in enumerate(
        [b"up", b"down", b"left", b"right", b"return", b"z", b"space", b"x", b"c", b"v",
         b"escape", b"f1", b"f2"])))
    put("script", "bad_line", b"10 press q\n")
    put("frame_list", "all", b"all")
    put("frame_list", "mixed", b"0-99,500,1000-40000/50")
    put("frame_list", "single", b"7")
    # Shift-JIS: the game's texts, ASCII, half-width kana, a cut lead byte, user-defined area.
    prompt = b"\x83X\x83y\x81[\x83X\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xCB"
    sunk = b"\x90\xF6\x90\x85\x8A\xCD\x8C\x82\x92\xBE\x81I"
    result = b"\x93|\x82\xB5\x82\xBD\x83s\x83\x89\x83j\x83\x41\x81@12\x95\x43"
    for name, text in [("prompt", prompt), ("sunk", sunk), ("result", result),
                       ("gameover", b"  GAMEOVER"), ("kana", b"\xB1\xB2\xB3 abc"),
                       ("cut_lead", b"ab\x82"), ("user_area", b"\xF0\x40\xF9\xFC\x87\x40\xFA\x40")]:
        put("cp932", name, text)
        # text: font, x, y, flags, rectangle width and height, then the text
        put("text", name, bytes([len(name) % 3, 40, 60, 0, 0, 0]) + text)
    put("text", "centred_in_box", bytes([1, 10, 10, 1 | 4 | 16, 200, 40]) + prompt)
    put("text", "lines_counted", bytes([2, 0, 0, 0x81, 100, 100]) + b"one\r\ntwo\nthree&x")


seeds_bmp()
seeds_wav()
seeds_text()
