// FGrOptions2, "System and Grammar Options": the objects of p and g, the automatic size and
// angle change, the angles of / \ and @, the step of f, the bitmap as Z buffer, the star rules
// of the sub-systems and the replacements of h.


#include "ui/palettes.h"

namespace veltrin::ui {

namespace {
// Used as the normal background of the +/- buttons. AddButton applies it only to buttons that have
// a selected getter, and only while that button is not the selected one.
constexpr const char* kInactiveBorder = "rgb(212, 208, 200)";  // the +/- buttons' companion colour

// A text box of the window, copied into the options struct as it is typed.
QLineEdit* Field(Palette* p, const char* name, Place at, const char* description, std::string OptionsWindow::*field) {
  // The same member is read by the refresher and written by each edit through the member pointer.
  // Because an edit getter is passed, the box is editable and gets the Latin-1 validator.
  return p->AddText(
      name, at, description, [field](const Studio& s) { return s.options.*field; },
      [field](Studio& s) -> std::string& { return s.options.*field; });
}

}  // namespace

// Every control reads and writes s.options, apart from the seed button, which calls newSeed. No
// field shows any value until the palette's Show runs.
Palette* MakeOptionsWindow(double dpi, Actor act) {
  auto* p = new Palette("FGrOptions2", dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  p->AddCheck(
      "ZCheck", "          Use bitmap as Z buffer", {360, 240, 300, 3000}, "the input image's brightness adds to z",
      [](Studio& s) -> bool& { return s.options.ZCheck; }, [](Studio& s) { s.clickOptionsZCheck(); },
      [](const Studio& s) { return s.options.ZCheckEnabled; });
  // One enable flag shared by the three Affect boxes, so they turn on and off together. They pass
  // no click action, so a click only stores the tick.
  auto affect = [](const Studio& s) { return s.options.AffectBoxesEnabled; };
  p->AddCheck(
      "CheckASize", "   Affect Size", {120, 3480, 300, 2400}, "the image changes the objects' size",
      [](Studio& s) -> bool& { return s.options.CheckASize; }, {}, affect);
  p->AddCheck(
      "CheckAZB", "   Affect ZBuffer", {420, 3480, 300, 2400}, "the image changes the objects' height",
      [](Studio& s) -> bool& { return s.options.CheckAZB; }, {}, affect);
  p->AddCheck(
      "CheckARGB", "   Affect RGB", {720, 3480, 300, 2400}, "the image changes the objects' colour",
      [](Studio& s) -> bool& { return s.options.CheckARGB; }, {}, affect);
  // A height of 15 units is one pixel at 96 dpi (15 * 96 / 1440 = 1). AddLine keeps it at least
  // one pixel on coarser screens.
  p->AddLine("Line1", {1140, 120, 15, 10000}, QColor(128, 128, 128));

  // The caption sits 60 units lower than its box, which centres the 330-unit caption on the
  // 450-unit box: (450 - 330) / 2 = 60.
  for (auto [name, top, label, labelName, description, field] :
       {std::tuple{"Text3", 1320, "Object for symbol \"p\" ", "Label1", "the object of p", &OptionsWindow::Text3},
        {"Text1", 1920, "Object for symbol \"g\" ", "Label2", "the object of g", &OptionsWindow::Text1}}) {
    QLineEdit* box = Field(p, name, {top, 240, 450, 900}, description, field);
    QFont big = box->font();
    big.setPointSizeF(13.5);
    box->setFont(big);
    box->setAlignment(Qt::AlignCenter);
    // It ends where the legend begins, in smaller type where the desktop's is wider.
    p->FitText(p->AddCaption(labelName, label, {top + 60, 1260, 330, 1740}));
  }
  // The object-number ranges, on grey, starting at 3000 units, where the p and g captions end
  // (1260 + 1740).
  const std::tuple<const char*, const char*, int> legend[] = {{"Label3", "1-5 sphere     6-10 blobs", 1320},
                                                              {"Label4", "11-15cube    16-20 ladders  ", 1620},
                                                              {"Label5", "21-23 custom ", 1920}};
  for (auto [name, text, top] : legend) {
    QLabel* l = p->AddCaption(name, text, {top, 3000, 300, 2400});
    l->setStyleSheet("background: rgb(192, 192, 192);");
  }
  p->AddLine("Line2", {2580, 120, 15, 10000}, QColor(128, 128, 128));

  p->AddCheck(
      "Check2", "          Auto angle inc/decrease", {2760, 240, 300, 3600}, "the angle changes at every branch",
      [](Studio& s) -> bool& { return s.options.Check2; }, [](Studio& s) { s.clickAutoAngle(); });
  p->AddCheck(
      "Check3", "          Auto size inc/decrease", {3120, 240, 300, 3600}, "the size changes at every branch",
      [](Studio& s) -> bool& { return s.options.Check3; }, [](Studio& s) { s.clickAutoSize(); });
  // One +/- button: its direction is +1 or -1, and angle picks the angle pair or the size pair.
  struct Direction {
    const char* name;
    const char* caption;
    int top, left, direction;
    bool angle;
  };
  // The angle pair sits on the row of Check2 and the size pair on the row of Check3.
  for (const Direction& d : {Direction{"Command2", "+", 2880, 4080, 1, true}, Direction{"Command3", "-", 2880, 4560, -1, true},
                             Direction{"Command5", "+", 3240, 4080, 1, false}, Direction{"Command4", "-", 3240, 4560, -1, false}}) {
    // These are copied out of d so that the lambdas capture plain values. d refers into the loop's
    // temporary initializer list, which is gone once the loop ends.
    const bool angle = d.angle;
    const int direction = d.direction;
    p->AddButton(
        d.name, d.caption, {d.top, d.left, 300, 420},
        angle ? "the direction of the angle change" : "the direction of the size change",
        [angle, direction](Studio& s) {
          angle ? s.pressAutoAngleDirection(direction) : s.pressAutoSizeDirection(direction);
        },
        [angle](const Studio& s) { return angle ? s.options.AngleButtonsEnabled : s.options.SizeButtonsEnabled; },
        [angle, direction](const Studio& s) {
          // The button whose direction equals the shown one is drawn selected. For example, if
          // AngleButtonShown is -1, the angle "-" button gets the selected grey and "+" gets
          // kInactiveBorder.
          return (angle ? s.options.AngleButtonShown : s.options.SizeButtonShown) == direction;
        },
        kInactiveBorder);
  }
  p->AddLine("Line3", {3660, 120, 15, 10000}, QColor(128, 128, 128));

  QLineEdit* chance = Field(p, "Text4", {3960, 240, 300, 600}, "the chance of the stochastic rules", &OptionsWindow::Text4);
  // No refresher of AddText or AddLabel changes the enabled state, so this box and its caption
  // stay disabled.
  chance->setEnabled(false);
  p->AddCaption("Label6", "% chance of the stochastic rules", {3960, 960, 300, 3600})->setEnabled(false);
  Field(p, "AFixV", {4320, 240, 300, 600}, "the angle of / and \\", &OptionsWindow::AFixV);
  p->AddCaption("Label7", "Fixed angle value for symbols \"/ \" \"\\\"", {4320, 960, 300, 3600});
  Field(p, "ArndV", {4680, 240, 300, 600}, "the greatest random angle of @", &OptionsWindow::ArndV);
  p->AddCaption("Label8", "Random angle value for symbol \"@\" ", {4680, 960, 300, 3600});
  Field(p, "SmallSizeText", {5040, 240, 300, 600}, "the step of f", &OptionsWindow::SmallSizeText);
  p->AddCaption("Label9", "Special value for space symbol \"f\"", {5040, 960, 300, 3600});
  p->AddLine("Line4", {5520, 120, 15, 10000}, QColor(128, 128, 128));
  // A vertical line at 5160 units, between the left column and the h column, which starts at 5280.
  p->AddLine("Line5", {120, 5160, 5400, 15}, QColor(128, 128, 128));

  // The star rules (left column) and the empty context symbols (right column): a field and
  // its caption 1320 units to its right.
  const std::tuple<const char*, int, int, const char*, const char*, std::string OptionsWindow::*> texts[] = {
      {"Text2", 5760, 240, "Label10", "Parametric subsystem rule *     a", &OptionsWindow::Text2},
      {"Text6", 6120, 240, "Label11", "Parametric subsystem rule *     b", &OptionsWindow::Text6},
      {"Text7", 6480, 240, "Label12", "Parametric subsystem rule * p,g", &OptionsWindow::Text7},
      {"Text8", 6840, 240, "Label13", "Parametric subsystem rule *    A", &OptionsWindow::Text8},
      {"Text9", 7200, 240, "Label14", "Parametric subsystem rule *    B", &OptionsWindow::Text9},
      {"hText", 5760, 5280, "Label15", "Empty context symbol h ", &OptionsWindow::hText},
      {"hAText", 6120, 5280, "Label16", "Empty context symbol h subsystem A", &OptionsWindow::hAText},
      {"hBText", 6480, 5280, "Label17", "Empty context symbol h subsystem B", &OptionsWindow::hBText}};
  // Each field is 1200 units wide and its caption starts 1320 units to the right, leaving a
  // 120-unit gap. For example, Text2 spans 240 to 1440 and its caption starts at 1560.
  for (auto [name, top, left, labelName, label, field] : texts) {
    Field(p, name, {top, left, 300, 1200}, label, field);
    p->AddCaption(labelName, label, {top, left + 1320, 300, 3480});
  }
  p->AddLine("Line6", {7800, 120, 15, 10000}, QColor(128, 128, 128));
  // The result of submitOptions is dropped here.
  p->AddButton("Command1", "Submit and close", {7920, 4440, 375, 1815}, "stores the options and closes",
               [](Studio& s) { (void)s.submitOptions(); });
  // Beyond the original window, below its controls: the random source's seed.
  p->AddLine("LineSeed", {8400, 120, 15, 10000}, QColor(128, 128, 128));
  p->AddCaption("LabelSeed", "Random seed", {8520, 240, 300, 1200});
  Field(p, "SeedText", {8520, 1440, 300, 2880}, "the random source's seed, taken by Submit and close",
        &OptionsWindow::SeedText);
  // Only the seed button acts without going through a field. Whatever newSeed stores in the Studio
  // reaches the window at the next Show.
  p->AddButton("NewSeed", "New seed", {8490, 4440, 375, 1815}, "a new seed from the system's entropy",
               [](Studio& s) { s.newSeed(); });
  return p;
}

}  // namespace veltrin::ui
