#!/usr/bin/python3
"""Cuts the Japanese face down to the glyphs the game's texts can use, for the web build.

The characters are every printable ASCII character (numbers, English, the text font's ASCII
glyphs) and every character of the Shift-JIS string literals in the game's sources (those with
bytes above 0x7F, decoded as code page 932), plus the three the face resolver probes for (あ,
ア, 漢). Outlines, metrics and hinting are kept as they are, so the glyphs rasterise exactly as
from the whole face. The IPA Font License names a cut-down face a Derived Program and forbids
it the original's names, so the result is renamed; its licence and a note on how to put the
original back go beside it.

Usage: font_subset.py FACE OUT_FONT OUT_NOTE SOURCE...
Runs on Debian's python3 (fontTools from python3-fonttools).
"""
import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Marlovek Game Gothic"
PROBE = "あア漢"

# A run of adjacent C string literals (the compiler joins them before anything reads them).
LITERALS = re.compile(r'"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*')
ONE_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11,
                  "\\": 92, '"': 34, "'": 39, "?": 63}


def literal_bytes(body):
    """The bytes of one C string literal's body, with C's escapes (\\x takes every hex digit)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out.append(SIMPLE_ESCAPES.get(e, ord(e) & 0xFF))
            i += 2
    return bytes(out)


def game_characters(sources):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(PROBE)
    for source in sources:
        text = Path(source).read_text(encoding="utf-8", errors="replace")
        # Comments may quote the texts too, and may hold unbalanced quotes: leave them out.
        text = re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.S)
        for run in LITERALS.finditer(text):
            data = b"".join(literal_bytes(m.group(1)) for m in ONE_LITERAL.finditer(run.group(0)))
            if not any(b >= 0x80 for b in data):
                continue
            chars |= set(data.decode("cp932", errors="ignore"))
    return "".join(sorted(c for c in chars if c >= " "))


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.split("\n\n")[-2])
    face, out_font, out_note, sources = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    text = game_characters(sources)
    options = subset.Options()
    options.notdef_outline = True  # a missing character shows the same box as natively
    options.name_IDs = [0, 7, 8, 9, 11, 12, 13, 14]  # copyright, maker, licence; names replaced
    options.name_languages = ["*"]
    options.glyph_names = False
    options.layout_features = []  # the text font draws glyph by glyph
    font = TTFont(face)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    for record in list(font["name"].names):
        if record.nameID == 7:  # the trademark notice names the original
            font["name"].removeNames(nameID=7)
    names = {1: FAMILY, 2: "Regular", 3: FAMILY + ": subset for the game's texts",
             4: FAMILY, 6: FAMILY.replace(" ", "")}
    for name_id, value in names.items():
        font["name"].setName(value, name_id, 3, 1, 0x409)
        font["name"].setName(value, name_id, 1, 0, 0)
    font.save(out_font)
    original = TTFont(face)
    Path(out_note).write_text(
        f"{Path(out_font).name}: the glyphs the game's texts can use, cut from the face\n"
        f"{original['name'].getDebugName(4)} ({Path(face).name}, version "
        f"{original['head'].fontRevision:.5g}) of Debian's fonts-ipafont-gothic by\n"
        "web/font_subset.py (fontTools' subsetter), with outlines, metrics and hinting kept as\n"
        f"they are: {len(text)} characters, {len(font.getGlyphOrder())} glyphs. As the licence "
        "beside it\n(IPA Font License Agreement v1.0, Debian's copyright file of the package) "
        "requires\nof a Derived Program, it is licensed under that agreement and does not carry "
        "the\noriginal's names. Its source is the original face and the script in the game's "
        "source.\n\nTo put the original back: replace this file with the original face, e.g.\n"
        f"  cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf {Path(out_font).name}\n"
        "The game takes the first face of this folder that has kana and kanji.\n\n"
        f"Characters: {text}\n", encoding="utf-8")


if __name__ == "__main__":
    main()
