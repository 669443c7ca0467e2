// FDisplay, "Display": the view axis and projection, the origin, the viewpoint, the axes, the
// canvas's CLEAR and the range of drawn objects.

#include "ui/palettes.h"

namespace veltrin::ui {

namespace {
// Passed as the last argument of the three axis buttons and of the Axis ON/OFF pair.
constexpr const char* kInactiveBorder = "rgb(212, 208, 200)";  // the axis buttons' companion colour
}

Palette* MakeDisplayPalette(double dpi, Actor act) {
  auto* p = new Palette("FDisplay", dpi, std::move(act));
  // caption[2] makes a one-letter C string, so 'Y' gives "Y". The button counts as selected while
  // display.SelectedAxis holds that same letter.
  for (auto [name, axis, left] : {std::tuple{"Command2", 'X', 120}, {"Command3", 'Y', 600}, {"Command4", 'Z', 1080}}) {
    const char caption[2] = {axis, 0};
    p->AddButton(
        name, caption, {120, left, 330, 450}, "the axis the view looks along",
        [axis](Studio& s) { s.pressViewAxis(axis); }, {},
        [axis](const Studio& s) { return s.display.SelectedAxis == axis; }, kInactiveBorder);
  }
  // A tests ParallelSelected and P tests its negation, so exactly one of the pair shows as
  // selected at any time.
  p->AddButton(
      "Command5", "A", {120, 1680, 330, 345}, "parallel projection", [](Studio& s) { s.pressParallel(); }, {},
      [](const Studio& s) { return s.display.ParallelSelected; });
  p->AddButton(
      "Command6", "P", {120, 2040, 330, 345}, "perspective projection", [](Studio& s) { s.pressPerspective(); }, {},
      [](const Studio& s) { return !s.display.ParallelSelected; });
  p->AddButton("Command14", "CENTER", {480, 120, 330, 1000}, "moves the origin to the canvas centre",
               [](Studio& s) { s.pressCenter(); });
  // The origin boxes are bound both ways to display.TextCx and display.TextcY and show their
  // digits centred.
  p->AddText(
      "TextCx", {480, 1200, 330, 560}, "the origin's x on the canvas, in pixels",
      [](const Studio& s) { return s.display.TextCx; }, [](Studio& s) -> std::string& { return s.display.TextCx; })
      ->setAlignment(Qt::AlignCenter);
  p->AddText(
      "TextcY", {480, 1800, 330, 560}, "the origin's y on the canvas, in pixels",
      [](const Studio& s) { return s.display.TextcY; }, [](Studio& s) -> std::string& { return s.display.TextcY; })
      ->setAlignment(Qt::AlignCenter);
  p->AddBar("HSViewPoint", {960, 120, 240, 2400}, "the viewpoint",
            [](const Studio& s) -> const ScrollBar& { return s.display.HSViewPoint; },
            [](Studio& s, int v) { s.setViewPointBar(v); });
  p->AddText("TextVP", {1200, 120, 285, 2400}, "shows the viewpoint", [](const Studio& s) { return s.display.TextVP; });
  // Axis ON and Axis OFF test AxisOnSelected and its negation, so one of the two is always marked.
  p->AddButton(
      "Command7", "Axis  ON", {1680, 120, 240, 900}, "draws the turtle's axes", [](Studio& s) { s.pressAxisOn(); }, {},
      [](const Studio& s) { return s.display.AxisOnSelected; }, kInactiveBorder);
  p->AddButton(
      "Command8", "Axis OFF", {1920, 120, 240, 900}, "leaves the turtle's axes out",
      [](Studio& s) { s.pressAxisOff(); }, {}, [](const Studio& s) { return !s.display.AxisOnSelected; },
      kInactiveBorder);
  p->AddButton("Command1", "CLEAR", {1680, 1080, 480, 900}, "clears the canvas and the windows",
               [](Studio& s) { s.pressClear(); });
  // Each caption ends where its box begins.
  for (auto [name, caption, left, width] : {std::tuple{"Text1", "FROM", 120, 488}, {"Text3", "TO", 1436, 244}}) {
    // FROM spans 120 + 488 = 608, where Text2 starts, and TO spans 1436 + 244 = 1680, where Text4
    // starts. Each caption is captured as a pointer to a string literal, so it lasts as long as
    // the program.
    QLineEdit* label = p->AddText(name, {2430, left, 285, width}, "caption", [caption](const Studio&) { return caption; });
    label->setFrame(false);
    // With no frame, the grey ground and zero padding, these boxes look like plain labels and give
    // their text the whole box.
    label->setStyleSheet("background: rgb(192, 192, 192); padding: 0px;");
    p->FitText(label);
  }
  // Wide enough for the longest count a string can reach, in smaller type where need be.
  p->FitText(p->AddText(
      "Text2", {2400, 608, 285, 700}, "the first object number drawn",
      [](const Studio& s) { return s.display.Text2; }, [](Studio& s) -> std::string& { return s.display.Text2; }));
  p->FitText(p->AddText(
      "Text4", {2400, 1680, 285, 880}, "the last object number drawn",
      [](const Studio& s) { return s.display.Text4; }, [](Studio& s) -> std::string& { return s.display.Text4; }));
  return p;
}

}  // namespace veltrin::ui
