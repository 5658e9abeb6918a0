// MARLOVEK_SIMD_TARGET chooses the instruction set of the vectorised rows (tests/golden's
// CMakeLists runs the replays on each).
#include "support/simd_target_environment.h"
