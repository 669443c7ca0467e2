// FAyuda, the help window: a topic's lines printed onto the window, neither wrapped nor
// scrolled, and "Close".

#include "ui/palettes.h"

namespace veltrin::ui {

Palette* MakeHelpWindow(double dpi, Actor act) {
  auto* p = new Palette("FAyuda", dpi, std::move(act));
  p->setAutoFillBackground(true);
  QPalette ground = p->palette();
  ground.setColor(QPalette::Window, ground.color(QPalette::Midlight));  // the 3D-light colour
  p->setPalette(ground);
  // Places: top, left, height, width in layout units. The text fills the window and is cut at
  // its edges; its accessible name is the topic's text.
  QLabel* text = p->AddLabel("HelpText", {0, 0, 6870, 11610}, "the help topic's text", [](const Studio& s) {
    std::string text;
    for (const std::string& line : s.help.Lines) text += line + "\n";
    return text;
  });
  QFont type = text->font();
  type.setPointSizeF(9.75);
  text->setFont(type);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(false);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPushButton* close = p->AddButton("Command1", "Close", {6600, 10440, 255, 1095}, "closes the help",
                                    [](Studio& s) { s.closeHelp(); });
  close->raise();
  return p;
}

}  // namespace veltrin::ui
