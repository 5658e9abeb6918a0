#pragma once
// The game's three Japanese texts in English, our own translation, for the text surface's
// catalogue (platform/text/translation.h): the title prompt, the result screen's headline and
// its count of piranhas. "  GAMEOVER" is English already.

#include <cstddef>

#include "platform/text/translation.h"

const plat::text::Translation* englishTexts(size_t& count);
