// Actions of the options window, "System and Grammar Options".

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

// Only the first call fills the window: the Z-buffer box starts disabled and the two angle boxes
// are copied from state. Later calls keep whatever the user has typed.
void Studio::ensureOptionsCreated() {
  if (options.Created) return;
  options.Created = true;
  options.ZCheckEnabled = false;
  options.AFixV = NumberText(state.FixedAngle);
  options.ArndV = NumberText(state.RandomAngle);
}

void Studio::openOptions() {
  ensureOptionsCreated();
  // The seed box is refilled from seed_ on every opening, so a seed typed but never submitted is
  // lost.
  options.SeedText = std::to_string(seed_);
  options.Top = 100;
  bringUp(options);
}

void Studio::clickOptionsZCheck() {
  settleWait();
  ensureOptionsCreated();
  options.AffectBoxesEnabled = true;
}

void Studio::clickAutoAngle() {
  settleWait();
  ensureOptionsCreated();
  // Check2 is read after the click has toggled it. Switching it on resets the direction to +1;
  // switching it off leaves AutoAngleDirection as it was.
  if (options.Check2) {
    options.AngleButtonsEnabled = true;
    options.AngleButtonShown = 1;
    state.AutoAngle = true;
    state.AutoAngleDirection = 1;
    design.Label2 = " Auto angle on";
  } else {
    options.AngleButtonsEnabled = false;
    state.AutoAngle = false;
    design.Label2 = " Auto angle off";
  }
}

void Studio::clickAutoSize() {
  settleWait();
  ensureOptionsCreated();
  // Same as clickAutoAngle, except that switching size on resets the direction to -1.
  if (options.Check3) {
    options.SizeButtonsEnabled = true;
    options.SizeButtonShown = -1;
    state.AutoSize = true;
    state.AutoSizeDirection = -1;
    design.Label3 = " Auto size on";
  } else {
    options.SizeButtonsEnabled = false;
    state.AutoSize = false;
    design.Label3 = " Auto size off";
  }
}

void Studio::pressAutoAngleDirection(int direction) {
  settleWait();
  ensureOptionsCreated();
  // Any negative value means -1; zero and every positive value mean +1.
  state.AutoAngleDirection = static_cast<int16_t>(direction < 0 ? -1 : 1);
  options.AngleButtonShown = state.AutoAngleDirection;
}

void Studio::pressAutoSizeDirection(int direction) {
  settleWait();
  ensureOptionsCreated();
  state.AutoSizeDirection = static_cast<int16_t>(direction < 0 ? -1 : 1);
  options.SizeButtonShown = state.AutoSizeDirection;
}

namespace {
std::optional<int16_t> ObjectKindIn(const std::string& box) {
  // An empty optional is treated by takeObjectKind as a number outside -32768 to 32767.
  return RoundToInt16(LeadingNumber(box));
}
}  // namespace

Status Studio::takeObjectKind(char symbol) {
  settleWait();
  ensureOptionsCreated();
  // Symbol 'g' reads Text1; any other symbol reads Text3 and is stored as the object kind of p.
  const std::string& box = symbol == 'g' ? options.Text1 : options.Text3;
  auto kind = ObjectKindIn(box);
  // On refusal the state keeps its previous kind and the strip is cleared for the message.
  if (!kind) {
    return refuse(Strip::Cleared, std::string(" The object for symbol \"") + symbol + "\" (" + box +
                                      ") is not a number from -32768 to 32767; nothing was submitted.");
  }
  (symbol == 'g' ? state.ObjectKindG : state.ObjectKindP) = *kind;
  return {};
}

// The affect ticks only ever switch their effects on; nothing here switches one off.
void Studio::takeImageOptions() {
  state.BitmapZBuffer = options.ZCheck;
  if (state.BitmapZBuffer) {
    if (options.CheckAZB) state.AffectZBuffer = true;
    if (options.CheckASize) state.AffectSize = true;
    if (options.CheckARGB) state.AffectRGB = true;
  }
}

// Opens the options first so that the window exists. A Z-buffer request is refused until an image
// has been loaded, while switching the Z-buffer off is always accepted. CheckARGB is not touched,
// so its tick is taken as it stands.
Status Studio::setImageOptions(bool zBuffer, bool affectSize, bool affectZBuffer) {
  settleWait();
  openOptions();
  if (zBuffer && !options.ZCheckEnabled) {
    return refuse(Strip::Kept, " The Z-buffer box is disabled until an image is loaded.");
  }
  options.ZCheck = zBuffer;
  // Enables the affect boxes in the same way as a click on the Z-buffer box would.
  clickOptionsZCheck();
  options.CheckASize = affectSize;
  options.CheckAZB = affectZBuffer;
  takeImageOptions();
  return {};
}

// Both object boxes are checked, p before g, before anything is stored, so a bad box refuses the
// whole submit with takeObjectKind's message. The seed is changed only when its box is non-empty
// and differs from seed_, and a failure there also stops before any field is taken. Only after
// both checks does the window hide and the fields copy into state.
Status Studio::submitOptions() {
  settleWait();
  ensureOptionsCreated();
  // The objects of p and g are 16-bit numbers: refuse the whole submit when one is not.
  for (char symbol : {'p', 'g'}) {
    if (!ObjectKindIn(symbol == 'g' ? options.Text1 : options.Text3)) return takeObjectKind(symbol);
  }
  // The seed typed below the options: a press after it repeats veltrin-batch --seed.
  if (!options.SeedText.empty() && options.SeedText != std::to_string(seed_)) {
    if (Status seeded = setSeed(options.SeedText); !seeded.ok()) return seeded;
  }
  options.Visible = false;
  state.FixedAngle = LeadingNumber(options.AFixV);
  state.RandomAngle = LeadingNumber(options.ArndV);
  // Both boxes were validated above, so these calls succeed and their Status is not needed.
  takeObjectKind('p');
  takeObjectKind('g');
  state.SpaceValue = LeadingNumber(options.SmallSizeText);
  takeImageOptions();
  state.ParamRuleA = options.Text2;
  state.ParamRuleB = options.Text6;
  state.ParamRulePG = options.Text7;
  state.ParamRuleSubA = options.Text8;
  state.ParamRuleSubB = options.Text9;
  state.EmptyContextText = options.hText;
  state.EmptyContextTextA = options.hAText;
  state.EmptyContextTextB = options.hBText;
  return {};
}

}  // namespace veltrin
