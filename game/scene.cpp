/*
 * Runs the game's two scenes, title and play, as small state machines driven once per frame by
 * sceneTick. Scene, phase, counter and spawner state live in globals, so resetSceneState can put
 * everything back to the start. Each scene function draws its frame, advances its phase, and
 * returns true only on the frame it hands over to the other scene. Play reads and drives state
 * owned by the objects, scenery and input code, such as energy, sinkFrames, killCount and
 * pressedInput.
 */
#include "game/scene.h"

#include <cstdio>

#include "game/draw_order.h"
#include "game/objects.h"
#include "game/scenery.h"
#include "input/input.h"
#include "platform/random.h"
#include "render/draw.h"
#include "sound/sound.h"

int32_t scene = 0;
int32_t titlePhase = 0;
int32_t titleCounter = 0;
int32_t playPhase = 0;
int32_t playFrames = 0;
char resultText[64] = {};

namespace {

// "スペースキーを押してね"
constexpr char kPromptText[] =
    "\x83X\x83y\x81[\x83X\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xCB";
// "潜水艦撃沈！"
constexpr char kSunkText[] = "\x90\xF6\x90\x85\x8A\xCD\x8C\x82\x92\xBE\x81I";
constexpr char kGameOverText[] = "  GAMEOVER";
// "倒したピラニア　%d匹"
constexpr char kResultFormat[] = "\x93|\x82\xB5\x82\xBD\x83s\x83\x89\x83j\x83\x41\x81@%d\x95\x43";

// White with alpha 0x64 (100); title phase 2 fades its alpha from this same 100 down to 0.
constexpr uint32_t kVeil = 0x64FFFFFF;

void drawLogo(uint32_t alpha) {
    drawSprite(80, 48, 1, 1, 0, 0, 0, 0, (alpha << 24) | 0x00FFFFFFu, 64, 64, 160, 112, false);
}

// Spawns the piranhas, ever more often and ever larger.
void runSpawner() {
    // Counts every play frame in every phase and sets the pace; playScene zeroes it when a game
    // ends.
    const int32_t n = ++playFrames;
    const int32_t step = n / 100;
    // The interval shrinks by one frame per 100 frames and stops at 10: frame 1000 gives step 10
    // and interval 50, and from frame 5000 on it stays 10.
    const int32_t interval = 60 - (step < 50 ? step : 50);
    if (n % interval != 0) return;
    // The size grows in whole steps, one every 2000 frames.
    float size = static_cast<float>(n / 2000);  // NOLINT(bugprone-integer-division)
    // Before frame 2000 the integer division gives 0, so the first piranhas get size 0.5; frames
    // 2000-3999 give 1.
    if (size < 0.5f) size = 0.5f;
    const int side = plat::rand() % 2;
    const float y = static_cast<float>(-32 - plat::rand() % 220);
    // 128 pixels beyond either edge of the 320-wide view: 448 is 320 plus 128.
    const float x = static_cast<float>(side == 0 ? scrollX - 128 : scrollX + 448);
    spawnObject(x, y, 0, kindPiranha, teamPiranha, false, size);
}

void drawGauge() {
    fillRect(32, 224, 255, 8, 0xFF000000, false);
    // Full energy of 765 gives width 255, which fills the black backing exactly.
    fillRect(32, 224, energy / 3, 8, gaugeColour(energy), false);
}

}  // namespace

uint32_t gaugeColour(int32_t e) {
    uint32_t red = 0, green = 0;
    // Three bands of 255: red rises from black, then green rises under full red, then red falls
    // away. For example, e = 300 gives red 255 and green 45.
    switch (e / 255) {
        case 0:
            red = static_cast<uint32_t>(e);
            green = 0;
            break;
        case 1:
            red = 255;
            green = static_cast<uint32_t>(e - 255);
            break;
        default:
            red = static_cast<uint32_t>(765 - e);
            green = 255;
            break;
    }
    // Masking keeps values outside 0..765 from spilling into the other channels.
    return 0xFF000000u | (red & 0xFF) << 16 | (green & 0xFF) << 8;
}

bool titleScene() {
    drawScenery(0);
    drawScenery(1);
    switch (titlePhase) {
        case 0:
            fillRect(0, 0, 320, 240, kVeil, false);
            // Stays in the veiled fade until fadeStep reports true.
            if (fadeStep(0x00000000, 5, true)) {
                titlePhase = 1;
                titleCounter = 0;
            }
            break;
        case 1:
            fillRect(0, 0, 320, 240, kVeil, false);
            drawLogo(static_cast<uint32_t>(titleCounter));
            titleCounter += 5;
            // The logo's alpha climbs by 5 per frame; once it passes 250 it is held there, and
            // only then are the prompt and the button live.
            if (titleCounter > 250) {
                drawText(64, 200, kPromptText, 0xFFFFFFFF, 1);
                titleCounter = 250;
                if (pressedInput.buttonA) {
                    playSound(0);
                    titleCounter = 0;
                    titlePhase = 2;
                }
            }
            break;
        case 2:
            fillRect(0, 0, 320, 240,
                     static_cast<uint32_t>(100 - 2 * titleCounter) << 24 | 0x00FFFFFFu, false);
            drawLogo(static_cast<uint32_t>(250 - 5 * titleCounter));
            // The logo fades from 250 to 0 over 50 frames; the phase resets before returning, so
            // the next title visit starts from the fade-in.
            if (++titleCounter > 50) {
                titlePhase = 0;
                titleCounter = 0;
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

bool playScene() {
    runSpawner();
    switch (playPhase) {
        case 0:
            resetObjects();
            spawnObject(0, -120, 0, kindSubmarine, teamSubmarine, false, 0);
            playPhase = 1;
            // Falls through so that the first play frame already updates and draws the new
            // submarine.
            [[fallthrough]];
        case 1:
            drawScenery(0);
            updateObjects();
            drawObjects();
            drawScenery(1);
            drawGauge();
            // After the submarine has been sinking for more than 300 frames, the fade runs. The
            // result text is formatted once, when it ends.
            if (sinkFrames > 300 && fadeStep(0x00000000, 8, false)) {
                std::snprintf(resultText, sizeof resultText, kResultFormat, killCount);
                playPhase = 2;
            }
            break;
        case 2:
            fillRect(0, 0, 320, 240, 0xFF000000, false);
            drawText(72, 64, kSunkText, 0xFFFF0000, 2);
            drawText(72, 96, kGameOverText, 0xFFFF0000, 2);
            drawText(64, 160, resultText, 0xFFFFFFFF, 1);
            if (pressedInput.buttonA) {
                playPhase = 0;
                playFrames = 0;
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

void sceneTick() {
    if (scene == 0) {
        if (titleScene()) scene = 1;
    } else if (scene == 1) {
        if (playScene()) scene = 0;
    }
}

void resetSceneState() {
    scene = 0;
    titlePhase = 0;
    titleCounter = 0;
    playPhase = 0;
    playFrames = 0;
    resultText[0] = '\0';
}
