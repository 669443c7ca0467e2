// FControls, "Controls": iterations, size, decay and angle, and which system the size and
// angle bars show.

#include "ui/palettes.h"

namespace veltrin::ui {

Palette* MakeControlsPalette(double dpi, Actor act) {
  auto* p = new Palette("FControls", dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  p->AddBar("HSCiclos", {240, 120, 240, 2400}, "the number of rewriting passes",
            [](const Studio& s) -> const ScrollBar& { return s.controls.HSCiclos; },
            [](Studio& s, int v) { s.setIterationsBar(v); });
  // Each text under a bar is given only a getter, so it shows the studio's text for that bar and
  // hands out no string to write into.
  p->AddText("TextCiclos", {480, 120, 285, 2400}, "shows the passes",
             [](const Studio& s) { return s.controls.TextCiclos; });
  // Builds one system button. press names the Studio method a click calls, enabled names a
  // ControlsPalette flag that gates the button (nullptr means always enabled), and the button
  // shows as selected while controls.Selected equals index.
  auto system = [&](const char* name, const char* caption, int left, int index, void (Studio::*press)(),
                    bool ControlsPalette::*enabled) {
    p->AddButton(
        name, caption, {960, left, 330, 360}, "chooses the system the size and angle bars show",
        [press](Studio& s) { (s.*press)(); },
        [enabled](const Studio& s) { return enabled == nullptr || s.controls.*enabled; },
        [index](const Studio& s) { return s.controls.Selected == index; });
  };
  // LS is index 0 and passes no flag, so it is never disabled; A and B follow CommandAEnabled and
  // CommandBEnabled.
  system("CommandLS", "LS", 120, 0, &Studio::pressLS, nullptr);
  system("CommandA", "A", 600, 1, &Studio::pressA, &ControlsPalette::CommandAEnabled);
  system("CommandB", "B", 960, 2, &Studio::pressB, &ControlsPalette::CommandBEnabled);
  // C, D and E get no action and an enabled test that is always false, so they stay greyed out at
  // lefts 1320, 1680 and 2040.
  for (auto [name, caption, left] : {std::tuple{"CommandC", "C", 1320}, {"CommandD", "D", 1680}, {"CommandE", "E", 2040}}) {
    p->AddButton(name, caption, {960, left, 330, 360}, "not in use", nullptr, [](const Studio&) { return false; });
  }
  // Each bar shows the ScrollBar kept in s.controls and passes a moved value to a Studio setter,
  // so the studio, not the widget, decides the new state and text.
  p->AddBar("HSSize", {1320, 120, 240, 2400}, "the size",
            [](const Studio& s) -> const ScrollBar& { return s.controls.HSSize; },
            [](Studio& s, int v) { s.setSizeBar(v); });
  p->AddText("TextSize", {1560, 120, 285, 2400}, "shows the size", [](const Studio& s) { return s.controls.TextSize; });
  p->AddBar("HSDecay", {1920, 120, 240, 2400}, "the decay",
            [](const Studio& s) -> const ScrollBar& { return s.controls.HSDecay; },
            [](Studio& s, int v) { s.setDecayBar(v); });
  p->AddText("TextDecay", {2160, 120, 285, 2400}, "shows the decay",
             [](const Studio& s) { return s.controls.TextDecay; });
  p->AddBar("HSAngle", {2520, 120, 240, 2400}, "the angle",
            [](const Studio& s) -> const ScrollBar& { return s.controls.HSAngle; },
            [](Studio& s, int v) { s.setAngleBar(v); });
  p->AddText("TextAngle", {2775, 120, 285, 2400}, "shows the angle",
             [](const Studio& s) { return s.controls.TextAngle; });
  return p;
}

}  // namespace veltrin::ui
