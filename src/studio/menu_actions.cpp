// The main window's menu items that act on the studio: modes, redraw, info and palettes.

#include "studio/studio.h"

namespace veltrin {

void Studio::chooseMode(RewritingMode mode) {
  settleWait();
  menu.Mode = mode;
  grammar.ExpandButtonsEnabled = mode != RewritingMode::Standard;
  design.Command4Enabled = mode == RewritingMode::Standard;
  design.Command2Enabled = mode == RewritingMode::Stochastic;
  design.Command1Enabled = mode == RewritingMode::Context;
}

void Studio::redrawOn() {
  settleWait();
  surface.SetPersistent(true);
  menu.RedrawOn = true;
}

void Studio::redrawOff() {
  settleWait();
  surface.SetPersistent(false);
  menu.RedrawOn = false;
}

void Studio::showInfo() {
  canvas.Text1 = state.SystemString;
  canvas.InfoVisible = true;
}

void Studio::hideInfo() {
  canvas.InfoVisible = false;
  data.Visible = false;
}

void Studio::showData() {
  data.Visible = data.Enabled = true;
}

void Studio::openProgress() {
  progress.Visible = progress.Enabled = true;
  design.Visible = design.Enabled = false;
  examples.Visible = examples.Enabled = false;
}

}  // namespace veltrin
