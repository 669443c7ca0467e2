// FAyuda, the help window: a topic's lines printed onto the window, not wrapped, with scroll
// bars where they do not fit, and "Close".

#include "ui/palettes.h"

namespace veltrin::ui {

Palette* MakeHelpWindow(double dpi, Actor act) {
  auto* p = new Palette("FAyuda", dpi, std::move(act));
  p->setAutoFillBackground(true);
  QPalette ground = p->palette();
  ground.setColor(QPalette::Window, ground.color(QPalette::Midlight));  // the 3D-light colour
  p->setPalette(ground);
  // Places: top, left, height, width in layout units. The text is shown as written, line by
  // line, and scrolls where it is longer or wider than the window.
  QPlainTextEdit* text = p->AddArea("HelpText", {0, 0, 6540, 11610}, "the help topic's text", [](const Studio& s) {
    std::string text;
    for (const std::string& line : s.help.Lines) text += line + "\n";
    return text;
  });
  QFont type = text->font();
  type.setPointSizeF(9.75);
  text->setFont(type);
  text->setStyleSheet("background: palette(midlight);");
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPushButton* close = p->AddButton("Command1", "Close", {6600, 10440, 255, 1095}, "closes the help",
                                    [](Studio& s) { s.closeHelp(); });
  close->raise();
  return p;
}

}  // namespace veltrin::ui
