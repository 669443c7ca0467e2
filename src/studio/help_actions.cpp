// The Help menu's topics and the Examples palette's tree.

#include "common/number_text.h"
#include "studio/help_topics.h"
#include "studio/studio.h"
#include "studio/tree_example.h"

namespace veltrin {

namespace {
// Switches the canvas and all five palettes together, so that while help shows nothing else takes
// input; closeHelp passes true to switch them back.
void EnableCanvasAndPalettes(Studio& s, bool on) {
  s.canvas.Enabled = s.controls.Enabled = s.display.Enabled = s.design.Enabled = s.examples.Enabled =
      s.progress.Enabled = on;
}
}  // namespace

// Only the first topic whose item equals the chosen one is shown, and an item that matches no
// topic changes nothing, not even the enabled state of the palettes.
void Studio::chooseHelpTopic(std::string_view item) {
  for (const HelpTopic& topic : HelpTopics()) {
    if (item != topic.item) continue;
    help.Created = true;
    help.Top = 250;
    help.Left = 900;
    EnableCanvasAndPalettes(*this, false);
    bringUp(help);
    help.Caption = topic.caption;
    help.Lines.assign(topic.lines.begin(), topic.lines.end());
    return;
  }
}

void Studio::closeHelp() {
  help.Visible = false;
  EnableCanvasAndPalettes(*this, true);
}

void Studio::pressTree() {
  // TreeString calls the lambda once per cycle, so the cycle numbers are printed as the string is
  // built; the length and the drawn lines follow only after it is finished.
  const std::string s = TreeString([this](int i) { messages.Print("Ciclo " + PrintedNumber(i) + " - "); });
  messages.Print("La cadena tiene:");
  messages.Print(" ");
  messages.Print(PrintedNumber(static_cast<double>(s.size())));
  messages.PrintLine(" caracteres ");
  WalkTree(s, [this](const TreeLine& l) { surface.DrawLine(l.x1, l.y1, l.x2, l.y2, l.colour); });
}

}  // namespace veltrin
