#pragma once
// The palettes of the right-hand column, each built in its own file from its control table.

#include "ui/palette.h"

namespace veltrin::ui {

Palette* MakeControlsPalette(double dpi, Actor act);
Palette* MakeDisplayPalette(double dpi, Actor act);
Palette* MakeDesignPalette(double dpi, Actor act);
Palette* MakeGrammarWindow(double dpi, Actor act);

}  // namespace veltrin::ui
