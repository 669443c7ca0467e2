// The main window's menu items that act on the studio: modes, redraw, info and palettes.

#include "studio/studio.h"

namespace veltrin {

// The expand buttons follow whether the mode is Standard. The rule editor's context buttons change
// only when the mode is not Standard, so choosing Standard keeps their last state. Each of the
// three Design commands is enabled in exactly one mode.
void Studio::chooseMode(RewritingMode mode) {
  settleWait();
  menu.Mode = mode;
  grammar.ExpandButtonsEnabled = mode != RewritingMode::Standard;
  if (mode != RewritingMode::Standard) ruleEditor.ContextButtonsEnabled = mode == RewritingMode::Context;
  design.Command4Enabled = mode == RewritingMode::Standard;
  design.Command2Enabled = mode == RewritingMode::Stochastic;
  design.Command1Enabled = mode == RewritingMode::Context;
}

// The surface's persistence and the menu's RedrawOn flag are set together, so the menu shows the
// surface's actual state.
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

// Hiding the info also hides the Data window.
void Studio::hideInfo() {
  canvas.InfoVisible = false;
  data.Visible = false;
}

void Studio::showData() {
  bringUp(data);
}

// Opening Progress hides and disables Design and Examples; showExamples does the same to Design
// and Progress, while showDesign hides only Examples.
void Studio::openProgress() {
  bringUp(progress);
  design.Visible = design.Enabled = false;
  examples.Visible = examples.Enabled = false;
}

void Studio::showExamples() {
  bringUp(examples);
  design.Visible = design.Enabled = false;
  progress.Visible = progress.Enabled = false;
}

void Studio::showDesign() {
  examples.Visible = examples.Enabled = false;
  bringUp(design);
}

void Studio::chooseCanvasView() {
  settleWait();
  bringUp(canvas);
  grammar.Visible = grammar.Enabled = false;
  controls.Enabled = display.Enabled = examples.Enabled = design.Enabled = progress.Enabled = true;
}

// The grammar view disables the canvas and every palette; chooseCanvasView enables the palettes
// again.
void Studio::chooseGrammarView() {
  settleWait();
  canvas.Visible = canvas.Enabled = false;
  controls.Enabled = display.Enabled = design.Enabled = examples.Enabled = progress.Enabled = false;
  infoWindow.Enabled = false;
  bringUp(grammar);
  refreshFileLists();  // files saved or copied in meanwhile show up
}

void Studio::setScratchVisible(bool shown) {
  grammar.ScratchVisible = shown;
}

void Studio::chooseEuler() {
  design.Label1 = " Euler angles on";
}

}  // namespace veltrin
