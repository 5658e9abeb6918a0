#pragma once
// Texts shown in another language, in the manner of a message catalogue keyed by the original
// text: the text surface looks up every text it is asked to measure or draw, and one found in
// the table is measured and drawn as its translation instead. The game keeps asking for its own
// texts, at its own places and sizes; only what reaches the pixels changes. A key may hold one
// "%d": it then matches the text formatted from it with any whole number, which the translation
// shows at its own "%d". With no table set (the default) every text is drawn as it is.

#include <cstddef>

namespace plat::text {

struct Translation {
    const char* original;    // Shift-JIS, as the game draws it
    const char* translated;  // Shift-JIS (plain ASCII for English)
};

// The table in use (it must outlive its use); null or a count of 0: none.
void setTranslations(const Translation* table, size_t count);

// The longest translated text, with its number filled in.
inline constexpr size_t kMaxTranslatedText = 128;

// `count` bytes of `text` (-1: up to its NUL) as they should be drawn: `text` itself, or its
// translation written into `buffer` (then `count` becomes -1).
const char* translate(const char* text, int& count, char (&buffer)[kMaxTranslatedText]);

}  // namespace plat::text
