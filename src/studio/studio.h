#pragma once
// The studio: the program's one state and one method per button or menu item. Everything
// runs without a display; the desktop front end and veltrin-batch drive the same methods.

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/home_folder.h"
#include "common/message_strip.h"
#include "common/random_source.h"
#include "common/result.h"
#include "grammar/design_state.h"
#include "grammar/rewrite.h"
#include "studio/windows.h"
#include "turtle/cell_buffer.h"

namespace veltrin {

struct StudioOptions {
  std::filesystem::path home;  // the home folder, already resolved
  uint64_t seed = RandomSource::kDefaultSeed;
  size_t symbolLimit = kSymbolLimit;
};

class Studio {
 public:
  explicit Studio(StudioOptions options = {});

  // Start-up: window layout, then the design state's start values and the greeting.
  void InitDesignState();

  // --- Grammar window -------------------------------------------------------------------
  // "Close and Launch System".
  Status launchSystem();
  // The two "TRY" buttons.
  void tryR();
  void tryS();
  // Clicks on "Allow random length" (Check4, Check5), after the tick has changed.
  void clickCheck4();
  void clickCheck5();

  // --- Design palette ---------------------------------------------------------------------
  Status pressDeterministic();  // "DOL parameteric LSystem"
  Status pressStochastic();     // "Random parametric LSystem"
  Status pressContext();        // "Context parametric LSystem"

  // --- Controls palette -------------------------------------------------------------------
  // The iterations bar moved (or set from code) to n.
  void setIterationsBar(int n);

  // --- Main menu --------------------------------------------------------------------------
  void chooseMode(RewritingMode mode);

  // The string of the last rewriting run of any mode (SystemString after a deterministic run).
  const std::string& LastExpandedString() const;

  // --- The program's single instances -----------------------------------------------------
  DesignState state;
  MessageStrip messages;
  RandomSource random;
  HomeFolder home;
  CellBuffer cells;

  GrammarWindow grammar;
  ControlsPalette controls;
  DisplayPalette display;
  DesignPalette design;
  CanvasWindow canvas;
  WindowState examples;   // FEjemplos
  WindowState progress;   // FProgress, "Edit"
  MainMenu menu;

 private:
  Status runExpansion(ExpansionMode mode);
  // Sets a bar from code: clamps into its range (saying so) and tells whether it changed.
  bool setBarFromCode(ScrollBar& bar, double value, const char* name);
  // Says once, after a run, that random strings were cut to 21 entries.
  void noteLengthCuts(int cuts);

  size_t symbolLimit_;
  bool lastWasDeterministic_ = true;
  std::string lastOtherString_;  // the local string of the last stochastic or context run
};

}  // namespace veltrin
