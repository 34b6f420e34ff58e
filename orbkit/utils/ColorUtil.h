/*
 * Splits a packed integer into three channels scaled to 0 to 1.
 */
#pragma once
// Colours from 0xRRGGBB integers.
//
//   Color orange = ColorUtil::HexToColor(0xFF8000);   // (1, 128/255, 0, 1)
#include "engine/math/Color.h"

namespace OrbKit::Utils {

class ColorUtil {
public:
    // Bits above the low 24 are masked off, so 0x1FF8000 gives the same colour as 0xFF8000.
    static engine::Color HexToColor(int hex) {
        return engine::Color(static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
    }
};

}  // namespace OrbKit::Utils
