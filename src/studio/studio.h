#pragma once
// The studio: the program's one state and one method per button or menu item. Everything
// runs without a display; the desktop front end and veltrin-batch drive the same methods.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/home_folder.h"
#include "common/message_strip.h"
#include "common/random_source.h"
#include "common/result.h"
#include "common/view.h"
#include "export/mesh.h"
#include "export/walk_files.h"
#include "grammar/design_state.h"
#include "grammar/provenance.h"
#include "grammar/rewrite.h"
#include "image/output_image.h"
#include "image/tga.h"
#include "nodes/node_tools.h"
#include "render/surface.h"
#include "studio/project.h"
#include "studio/render_job.h"
#include "studio/undo.h"
#include "studio/view3d_window.h"
#include "studio/windows.h"
#include "turtle/cell_buffer.h"
#include "turtle/interpreter.h"

namespace veltrin {

// The random-function boxes and the free-symbol controls as typed settings, read as a
// rewriting button reads them: the length boxes' leading numbers, w's rule when a or b is
// chosen and the step box holds 1..7.
RewriteSettings ReadRewriteSettings(const RandomSymbolSets& boxes, const FreeSymbolChoice& free);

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

  // The wait at symbol i. A press whose walk meets i returns with the studio waiting
  // (Waiting(), design.WaitingAtI); "input" goes on with the typed text in place of every i,
  // and stopWaiting ends the walk without an answer, as the stopped walk's press (it fails).
  // Any other action ends the wait first, so nothing changes what the waiting walk draws.
  bool Waiting() const { return waitingAt_ != 0; }
  Status pressInput();  // "input"
  Status stopWaiting();

  // --- Controls palette -------------------------------------------------------------------
  // A bar moved by the user or set from code. A value outside the bar's range is clamped to
  // it (and said in the message strip); the bar's change handling runs when the value changes.
  void setIterationsBar(double n);
  void setSizeBar(double v);
  void setDecayBar(double v);
  void setAngleBar(double v);
  void pressLS();
  void pressA();
  void pressB();
  // The size of the sub-system in slot A or B, as "A" (or "B"), the size bar and "LS" set it,
  // with the angle bar left as it was. Refused while the slot's button is disabled (nothing
  // loaded into it).
  Status setSubSystemSize(SlotId slot, int size);

  // --- Display palette --------------------------------------------------------------------
  void pressViewAxis(char axis);  // "X", "Y", "Z"
  void pressParallel();           // "A"
  void pressPerspective();        // "P"
  void pressAxisOn();
  void pressAxisOff();
  void setViewPointBar(double v);
  void pressCenter();
  // View > "Fit drawing": CENTER such that the box of the objects the last walk drew lies in
  // the middle of the canvas in the current view, said in the strip with a note when the
  // drawing is larger than the canvas. Nothing is redrawn: the next press draws it there.
  Status fitDrawing();
  // The rewriting button of the mode the Modes menu has chosen.
  Status pressCurrentMode();
  void pressClear();
  // A mouse button released over canvas label 1..8 ("- -", " - ", "+-", "-", "+", "++", "-+",
  // "+"): the left button steps the origin by 10, any other jumps to a fixed point.
  Status releaseCanvasLabel(int label, bool leftButton);

  // --- Options window ---------------------------------------------------------------------
  void openOptions();                           // the Grammar window's "Options"
  void clickOptionsZCheck();                    // after the tick changed
  void clickAutoAngle();                        // Check2, after the tick changed
  void clickAutoSize();                         // Check3, after the tick changed
  void pressAutoAngleDirection(int direction);  // "+" (+1) or "-" (-1)
  void pressAutoSizeDirection(int direction);
  Status submitOptions();  // "Submit and close"
  // Takes the object of p or g from its box as "Submit and close" does; refuses a number
  // beyond 16 bits with a message.
  Status takeObjectKind(char symbol);
  // The three image ticks ("Use bitmap as Z buffer", "Affect Size", "Affect ZBuffer") set and
  // taken into the design as "Submit and close" takes them, the other boxes left alone. The
  // Z-buffer tick is refused while its box is disabled (no input image loaded).
  Status setImageOptions(bool zBuffer, bool affectSize, bool affectZBuffer);

  // --- File menu --------------------------------------------------------------------------
  Status saveStlCubes();     // "Save STL Cubes"
  Status saveRhinoPoints();  // "Save RhinoScript Points"
  Status saveRhinoLines();   // "Save RhinoScripts Lines"
  Status saveNodes();        // "Save Nodes 1"
  Status saveCanvas();       // "Save Canvas"
  // "Export Canvas as PNG...": the visible canvas as a PNG (or, by the name, BMP) file.
  Status exportCanvas(const std::filesystem::path& path);
  // "Export Mesh...": the objects the last finished walk drew, as Wavefront OBJ (with its MTL
  // file), binary STL or glTF binary, by the file's extension.
  Status exportMesh(const std::filesystem::path& path);
  // Whether walks keep the solids of their drawn objects for exportMesh (veltrin-batch keeps
  // them only when it is to write a mesh).
  bool keepMesh = true;
  // Whether walks write their own STL file of cubes (PruebaSTL.STL in the home folder). The
  // studio always does; veltrin-batch --no-walk-stl leaves the file out, as it can grow to
  // gigabytes: its sink is then not attached and the file not opened.
  bool writeWalkStl = true;
  // Walks symbol by symbol, without skipping blocks of symbols that draw nothing: the plain walk
  // the tests compare the fast one with.
  bool plainWalk = false;
  // The solids the last finished walk kept.
  const MeshSolids& drawnMesh() const { return drawnMesh_; }
  void redrawOn();           // "Redraw On"
  void redrawOff();          // "Redraw Off"
  void openLoadImage();      // "Load Image"
  void openSaveImage();      // "Save Image"

  // --- Load Image and Save Image windows ----------------------------------------------------
  void chooseImageFolder(ImageWindow& window, const std::string& folder);  // a click in the folder list
  void chooseImageFile(ImageWindow& window, const std::string& file);      // a click in the file list
  Status loadInputImage();  // "Load TGA or BMP as Input image", with FLoad's path
  Status saveOutputTga();   // "Save TGAOut (mode 0)", with FSave's path
  Status saveOutputBmp();   // "Save BMP", with FSave's path (a name ending in .png gives a PNG)
  Status saveOutputPng();   // the output image as a PNG picture, with FSave's path

  // --- Tools and Windows menus ---------------------------------------------------------------
  void showInputImage();  // "Show Image"
  void showInfo();        // "Show Info"
  void hideInfo();        // "Hide Info"
  void showData();        // "ShowData"
  void openProgress();    // "In Progress"
  void showExamples();    // "Examples"
  void showDesign();      // "Design"
  void chooseCanvasView();   // Windows > "Canvas"
  void chooseGrammarView();  // Windows > "Grammar"
  void chooseEuler();        // Draw > "3D"
  void setScratchVisible(bool shown);  // Tools > "Show Scratch", "Hide Scratch"

  // --- Help menu and Examples palette -------------------------------------------------------
  // A Help topic by its menu item (MQuick ...): FAyuda shows its lines, and the canvas and the
  // five palettes are disabled until "Close". An item without text does nothing.
  void chooseHelpTopic(std::string_view item);
  void closeHelp();  // FAyuda's "Close"
  // "Arbol/Tree": rewrites its own two-symbol grammar seven times and draws the tree straight
  // onto the canvas; the design, the view and the cells are not touched.
  void pressTree();
  void pressVonCoch() {}  // "VonCoch Shape" does nothing

  // --- Node tools ---------------------------------------------------------------------------
  Status checkIntersections();  // "Controlar intersecciones"
  void listIntersections();     // "Eliminar nodos"
  Status markNode();            // "Dibujar nodo"
  Status listCells();           // "Print "
  void clearData();             // "clear"

  // --- Grammar window: files, lists and small buttons ----------------------------------------
  // Fills File1 ("*.cad") and File2 ("*.sub") from the Grammars folder, sorted by name.
  void refreshFileLists();
  void clickFile1(int index);  // the grammar file name box Text11 takes the name
  void clickFile2(int index);  // the sub-system name box TextSubS takes the name
  void clickList1(int index);  // an object of a: TextPa shows its caption
  void clickList2(int index);
  // The option buttons optionwa and optionwb: the free symbol w takes its rule from a or b
  // (its step is the box wnumber).
  void chooseFreeSymbolRules(char symbol);
  // Help label 0..14, left to right: its lines into the help box.
  void clickHelpLabel(int index);
  void openRuleEditor(char symbol);  // "Expand" beside the rules of a or b

  // --- Stochastic rule editor (FExpand) -------------------------------------------------------
  void copyStandardToStochastic(int row);  // a row's arrow: row 0..6
  void copyAllStandardToStochastic();      // the arrow above the rows
  void copyFirstStochasticDown();          // the triangle: row 1's rule into rows 2..7
  // "set rule a" / "set rule b": the seven stochastic boxes, hidden ones included, become the
  // symbol's stochastic rules; the editor closes and the Grammar window comes back.
  void setStochasticRules(char symbol);
  void openContextEditor(int step);  // a row's "Context": step 0..6

  // --- Context rule editor (FExpand2) -----------------------------------------------------------
  void applyContextRules();    // "Apply rules and Close"
  void disableContextRules();  // "Disable rules and Close"
  void copyContextRulesTo(int step);  // "Copy to 1".."Copy to 7": step 0..6
  void copyContextRulesToAll();       // "Copy to ALL"
  void resetContextRules();           // "Reset rules": trims the fifteen boxes
  void copyDownA();      // Command18: Text1A..Text6A := Text0A
  void copyDownB();      // Command19
  // "Save grammar". A name that names an existing file writes nothing yet: the press ends
  // with grammar.ReplaceQuestion set, for the user's answer to answerReplaceGrammar.
  Status saveGrammar();
  // The answer to grammar.ReplaceQuestion: true replaces the file with what the boxes show
  // now, false keeps it and changes nothing. Does nothing when no question is open.
  Status answerReplaceGrammar(bool replace);
  Status loadGrammar();  // "Load grammar", the file selected in File1
  Status loadGrammarFrom(const std::filesystem::path& path);
  void pressSubA();        // "A" under the sub-system list
  void pressSubB();        // "B"
  Status loadSubSystem();  // "Load SubSystem", the file selected in File2
  Status loadSubSystemFrom(const std::filesystem::path& path);
  Status saveLSystemString();  // File > "Save LSystem string"

  // --- Grammar window check boxes -----------------------------------------------------------
  void clickCheck1();  // " Save POVRay .POV", after the tick changed
  void clickCheck2();  // "Save MaxScript .ms"
  void clickCheck3();  // "Save SubSystem"

  // --- Where from -------------------------------------------------------------------------
  // Where a symbol of the last press's string came from: the chain of passes and rules back to
  // the axiom, replayed from what the press started with. Refused, with the reason, before any
  // press, after a cancelled press or walk, outside the string, and once the string has been
  // changed by something other than the press (the intersection check's F, a new design).
  struct Explanation {
    size_t position = 0;  // from 1, in the walked string
    long object = -1;     // the object's number as the walk counts them (FROM, TO), -1 for none
    char symbol = 0;
    Provenance chain;
    std::vector<std::string> lines;  // the readable chain, the object first when there is one
  };
  // A refusal is also said in the message strip.
  Result<Explanation> explainPosition(size_t position);
  // The placed object with this number (from 0, as FROM and TO count them): the symbol of the
  // walked string that placed it. The objects of sub-systems have no number of their own.
  Result<Explanation> explainObject(long number);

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

  DrawingSurface surface;
  ViewSettings view;
  TurtleMemory turtle;
  TextPane info{size_t{8} << 20};  // FInfo, the walk's listing
  OutputImage outputImage;
  InputImage inputImage;
  IntersectionResult intersections;  // the last check's list and count

  GrammarWindow grammar;
  ControlsPalette controls;
  DisplayPalette display;
  DesignPalette design;
  CanvasWindow canvas;
  OptionsWindow options;
  ProgressPalette progress;  // FProgress, "Edit"
  DataWindow data;
  ImageWindow loadImage{{}, {".tga", ".bmp"}, {}, {}, {}, {}, false};
  ImageWindow saveImage{{}, {".tga", ".bmp"}, {}, {}, {}, {}, false};
  WindowState infoWindow;  // FInfo
  WindowState examples;    // FEjemplos
  NotesWindow notes;       // FNotas
  RuleEditorWindow ruleEditor;  // FExpand
  ContextEditorWindow contextEditor;  // FExpand2
  HelpWindow help;              // FAyuda
  MainMenu menu;

  // Walks a copy of text as the rewriting buttons walk their string.
  Status walk(const std::string& text);

  // Watches the long actions (rewriting, the walk) and may cancel them; none when null. A
  // cancelled rewriting press, or its cancelled walk, leaves the design, the cells and the
  // files as they were before the press.
  ProgressObserver* watcher = nullptr;

  // Moves the Revision of every window struct whose content changed since the last call; a
  // front end calls it after each action and refreshes the windows whose revision moved (the
  // surface and the text panes count their own revisions).
  void refreshRevisions();

  // Every file the studio has put in place, oldest first; a file written again moves to the end.
  std::vector<WrittenFile> filesWritten;
  void noteWritten(const std::filesystem::path& path, std::string what);

  // Shows and enables w and puts it in front of every window brought up before it: a window an
  // action opens is the one the user works in next, never one hidden behind the others.
  void bringUp(WindowState& w);
  // Enables w again once the window above it has closed, in front where it shows.
  void bringBack(WindowState& w);
  // The Grammar window's object lists show the kinds a and b are drawn with.
  void showObjectKinds();

  // --- The 3D view (view3d_actions.cpp) ------------------------------------------------------
  View3DWindow view3d;
  // Draws the view's pictures; set by a front end that has a graphics library (none: the view
  // cannot be drawn and its pictures are refused with the reason).
  ViewPictureRenderer viewRenderer;
  // The solids of the last walk that ended, which the view and "Export Mesh..." show.
  const MeshSolids& drawnSolids() const { return drawnMesh_; }
  void openView3D();  // View > "3D View"
  void closeView3D();
  // The drawing area's size in pixels, as the window lays it out.
  void resizeView3D(int width, int height);
  void fitView3D();                    // "Fit" (key F): frames every drawn object
  void lookAlong3D(ViewAxis3 axis);    // "X", "Y", "Z": the canvas's views, fitted
  void setPerspective3D(bool on);      // the perspective / parallel switch
  void setFitAfterWalk3D(bool on);     // "Fit after each walk"
  void orbitView3D(double dx, double dy);  // a left drag, in pixels
  void panView3D(double dx, double dy);    // a middle (or Shift+left) drag, in pixels
  void zoomView3D(double factor, double px, double py);  // the wheel, towards the pointer
  // A click at pixel (px, py): picks the nearest object there (or none) and fills the panel.
  void pickIn3D(double px, double py);
  // "Where from": a Ctrl+click on the canvas picks the drawn object nearest (x, y), within
  // kCanvasPickRadius pixels, marks it and lists where it came from; none near is said.
  WhereFromWindow whereFrom;
  Status pickOnCanvas(double x, double y);
  // "Generations": the canvas shows the last press's design after k passes (0..its passes),
  // redrawn from the random state that press began with, so pass k is the picture a press of
  // k iterations gives. Nothing the next press or the files use changes, and no file is
  // written. Each move rewrites from the axiom (no pass's string is kept between moves).
  GenerationsWindow generations;
  void openGenerations();  // View > "Generations"
  Status showGeneration(int k);
  void closeWhereFrom();
  // Where the picked object lies on the canvas (for its cross), while one is picked.
  std::optional<ScreenPoint> canvasMark() const;
  // The view's picture at a size through a camera, with the picked object outlined.
  Result<Raster> renderView3D(int width, int height, const Camera3& camera, long outlined);
  // "Save View as PNG...": what the view shows, at the size typed in (PictureWidth/Height) or
  // the view's own size.
  Status saveViewPicture(const std::filesystem::path& path);
  // The size box beside it: "WIDTHxHEIGHT" (each 1..8192), or empty for the view's own size.
  Status setViewPictureSize(const std::string& text);
  // veltrin-batch --view-png: fitted along PictureAxis, at the picture size (1280 x 800 unless set).
  Status saveFittedViewPicture(const std::filesystem::path& path);

  // --- Projects (project_actions.cpp) -----------------------------------------------------------
  // What a project file holds of the studio as it stands.
  ProjectParts takeProject() const;
  // "Save Project" / "Save Project As...": writes the project file in place atomically.
  Status saveProject(const std::filesystem::path& path);
  // "Open Project...": all or nothing; a refused file leaves the design as it was. The input
  // image is loaded again from its path; when it cannot be, the rest of the project stands and
  // the strip says why.
  Status openProject(const std::filesystem::path& path);
  // "New Project": the design, boxes and view the studio starts with.
  void newProject();
  // The project file last saved or opened; empty for a new one.
  const std::filesystem::path& projectPath() const { return projectPath_; }
  // Whether the design differs from the project as last saved, opened or started.
  bool projectModified() const;
  // Takes the studio as it stands as the unchanged project (after a front end's start-up).
  void markProjectSaved();
  // The random source's seed: a press after setSeed repeats the choices of veltrin-batch --seed.
  uint64_t seed() const { return seed_; }
  Status setSeed(const std::string& text);
  void newSeed();  // "New seed": a seed from the system's entropy

  // --- POV-Ray render (render_actions.cpp) -------------------------------------------------------
  // The render dialog's width, height and quality.
  RenderRequest renderRequest;
  // Where POV-Ray looks for the scene's library after the scene's own folder.
  std::vector<std::filesystem::path> povLibrary = ShippedPovLibrary();
  // The POV-Ray scene the last walk wrote; empty when it wrote none.
  const std::filesystem::path& lastScene() const { return lastScene_; }
  // "Render with POV-Ray...": the job for the last walk's scene, framed along the canvas's view,
  // in a temporary folder of its own; the picture goes to output (the job's folder when empty).
  // Refused, with the reason, without a scene, with a bad size or quality, without povray.
  Result<RenderJob> prepareRender(const RenderRequest& request, const std::filesystem::path& output = {});
  // Says how the render ended; a failure carries POV-Ray's own error lines.
  Status renderEnded(const RenderJob& job, RenderOutcome outcome, const std::string& povErrors);

  // --- Undo and redo ------------------------------------------------------------------------
  // A front end calls recordUndoStep after each action: what it changed of the design becomes a
  // step (typing on in one box adds to its step). Drawing, exports and file writes change no
  // field a project keeps, so they are not undone. Opening or starting a project starts the
  // history again.
  void recordUndoStep();
  Status undo();  // Edit > "Undo"
  Status redo();  // Edit > "Redo"
  bool canUndo() const { return undo_.CanUndo(); }
  bool canRedo() const { return undo_.CanRedo(); }
  const UndoHistory& undoHistory() const { return undo_; }

  // --- Auto redraw ----------------------------------------------------------------------------
  // Whether the action recordUndoStep saw last changed what a press draws (the launched design
  // and its options, a bar, the view, FROM and TO, the mode): a front end with Auto redraw on
  // then calls autoRedraw after a pause.
  bool redrawWanted() const { return redrawWanted_; }
  // Clears the canvas and presses the current mode's rewriting button. TO, when it holds the
  // count the last press put there, is set to All first, so a larger design is drawn whole; a
  // TO the user typed stays. Without Auto redraw the presses keep TO as they always have.
  Status autoRedraw();
  uint64_t autoRedraws() const { return autoRedraws_; }

 private:
  friend class StudioWalkHost;
  // What a press changes that a cancel puts back. The design's long strings are not copied:
  // the slots are left alone by a press, and the replaced string is moved here.
  struct Backup {
    DesignState state;                      // without SystemString and the slots' strings
    std::string systemString, otherString;  // the strings the press replaced, if it did
    bool hasSystemString = false, hasOtherString = false;
    bool lastWasDeterministic = true;
    CellBuffer cells;
    TurtleMemory turtle;
    std::string toBox, infoBox;
  };
  std::shared_ptr<Backup> takeBackup();
  void restore(Backup& backup);
  // What a rewriting press still has to say once its walk has ended.
  struct PendingRun {
    int lengthCuts = 0;
    Status subSystemSaved;
    std::shared_ptr<Backup> backup;  // set while a progress observer watches
  };
  // The files of the walk under way; a copy of the studio starts without any.
  struct WalkFilesSlot {
    std::unique_ptr<WalkFiles> files = std::make_unique<WalkFiles>();
    WalkFilesSlot() = default;
    WalkFilesSlot(const WalkFilesSlot&) : WalkFilesSlot() {}
    WalkFilesSlot& operator=(const WalkFilesSlot&) { return *this; }
  };
  Status runExpansion(ExpansionMode mode);
  // Walks text (which the answer to an i changes in place); the press ends when the walk does.
  Status walkOn(std::string& text, PendingRun pending);
  template <class Step>
  WalkEnd walkStep(Step step);
  Status afterWalk(const WalkEnd& end);
  // Ends a wait at i before another action.
  void settleWait();
  void ensureOptionsCreated();
  // The rules of the symbol the rule editors work on; null unless it is a or b.
  SymbolRules* editedRules();
  // The context editor's fifteen boxes into step t of the edited symbol.
  void storeContextRules(int step);
  // "LS", "A" or "B": which system the size bar sets (0 main, 1 A, 2 B).
  void selectSizeTarget(int16_t target);
  // Writes the grammar file of what the Grammar window shows, then lists and chooses it in
  // File1.
  Status writeGrammarFile(const std::filesystem::path& path);
  // Saves the string of a run as a sub-system file (a rewriting run's step 7).
  Status saveSubSystemFile(const std::string& name, const std::string& text);
  // A refusal: beep and say why on a line of its own, after clearing the strip or below what
  // it shows; the failure carries the message.
  enum class Strip { Cleared, Kept };
  Status refuse(Strip strip, const std::string& message);
  // The 3D view after a walk: new solids, no pick, fitted when asked.
  void view3dAfterWalk();
  // The picking panel's lines for a kept solid: number, symbol, kind, centre, size, position.
  std::vector<std::string> describeSolid(long index) const;
  void describeView3D();
  double viewAspect() const;
  Status writeViewPicture(const std::filesystem::path& path, int width, int height, const Camera3& camera);
  // The image ticks of the options window into the design, as "Submit and close" takes them.
  void takeImageOptions();
  void clearOutputImage() { outputImage.Whiten(); }
  void refreshImageWindow(ImageWindow& window);
  // Reports a failed write in the message strip and hands the failure on; a file that was
  // written goes into filesWritten.
  Status reportWrite(Status written, const std::filesystem::path& path, const char* what);
  // Writes a File-menu file of the recorded cells into the home folder and reports it.
  Status writeCellFile(const char* name, const char* what,
                       const std::function<void(TextSink&, const CellBuffer&, size_t)>& write);
  WalkFiles::Paths walkPaths() const;
  // Sets a bar from code: clamps into its range (saying so) and tells whether it changed.
  bool setBarFromCode(ScrollBar& bar, double value, const char* name);
  // Says once, after a run, that random strings were cut to 21 entries.
  void noteLengthCuts(int cuts);
  void tryRandom(const std::string& lengthBox, bool randomLength, const std::array<std::string, 6>& boxes,
                 std::string& result);

  // The windows as refreshRevisions last saw them.
  struct SeenWindows {
    GrammarWindow grammar;
    ControlsPalette controls;
    DisplayPalette display;
    DesignPalette design;
    CanvasWindow canvas;
    OptionsWindow options;
    ProgressPalette progress;
    DataWindow data;
    ImageWindow loadImage, saveImage;
    WindowState infoWindow, examples;
    HelpWindow help;
    RuleEditorWindow ruleEditor;
    ContextEditorWindow contextEditor;
    MainMenu menu;
    View3DWindow view3d;
    WhereFromWindow whereFrom;
    GenerationsWindow generations;
  };
  SeenWindows seen_;
  uint64_t broughtUp_ = 0;  // the last BroughtUp handed out

  std::filesystem::path projectPath_;
  std::filesystem::path lastScene_;  // the scene the last walk wrote
  std::string projectSaved_;     // the project's text as last saved, opened or started
  uint64_t seed_;
  std::string inputImagePath_;   // the input image last loaded
  UndoHistory undo_;
  bool drew_ = false;
  bool redrawWanted_ = false;
  std::string toByPress_;  // what the last press put in TO
  uint64_t autoRedraws_ = 0;  // the action under way pressed or walked: its changes make no step
  // The fields undo and redo work on: the project's, but the input image, which they do not load.
  ProjectFieldTexts undoFields() const;
  // Puts a project's parts in place; keepString keeps the expanded string (undo and redo).
  void putProject(ProjectParts parts, bool keepString);
  std::filesystem::path grammarToReplace_;  // the file grammar.ReplaceQuestion asks about
  size_t symbolLimit_;
  WalkFilesSlot walkFiles_;
  std::string* walkText_ = nullptr;  // the string the walk under way walks
  std::string directWalk_;           // walk()'s copy of its text
  size_t waitingAt_ = 0;             // the position of the i the walk waits at; 0 when none
  PendingRun pending_;
  std::string walkFailure_;  // the first file the walk could not write
  // The solids of the walk under way, and those of the last walk that ended, with what that
  // walk placed and drew.
  MeshSolids walkMesh_, drawnMesh_;
  struct DrawnRange {
    bool cancelled = false;
    double from = 0, to = 0, placed = 0;
  } drawnRange_;
  bool lastWasDeterministic_ = true;
  std::string lastOtherString_;  // the local string of the last stochastic or context run
  // What the last press that made a string started from, for the question where its symbols
  // came from; and whether a press or walk has been cancelled since.
  std::optional<PressRecord> press_;
  bool pressCancelled_ = false;
  // Notes the answer about to replace every i of the string the walk waits on.
  void notePressAnswer(const std::string& answer);
  Result<Explanation> traceFor(size_t position) const;
  Result<Explanation> objectFor(long number) const;
};

}  // namespace veltrin
