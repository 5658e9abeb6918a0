// MARLOVEK_SIMD_TARGET chooses the instruction set of the vectorised rows.
#include "support/simd_target_environment.h"
