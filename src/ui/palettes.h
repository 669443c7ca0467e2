#pragma once
// The palettes of the right-hand column and the other table-built windows, each in its own
// file with its control table.

#include "ui/palette.h"

namespace veltrin::ui {

Palette* MakeControlsPalette(double dpi, Actor act);
Palette* MakeDisplayPalette(double dpi, Actor act);
Palette* MakeDesignPalette(double dpi, Actor act);
Palette* MakeGrammarWindow(double dpi, Actor act);
Palette* MakeExamplesPalette(double dpi, Actor act);
Palette* MakeHelpWindow(double dpi, Actor act);
Palette* MakeRuleEditorWindow(double dpi, Actor act);
Palette* MakeContextEditorWindow(double dpi, Actor act);
Palette* MakeOptionsWindow(double dpi, Actor act);
Palette* MakeLoadImageWindow(double dpi, Actor act);
Palette* MakeSaveImageWindow(double dpi, Actor act);
Palette* MakeNodeToolsPalette(double dpi, Actor act);
Palette* MakeDataWindow(double dpi, Actor act);

// Before "Save grammar" replaces a file the Grammar window asks, in a Yes/No box; a test
// answers instead through answer (true is Yes; an empty function brings the box back).
// window is the Grammar window or a widget that holds it.
void AnswerGrammarQuestionsWith(QWidget* window, std::function<bool(const QString& question)> answer);

}  // namespace veltrin::ui
