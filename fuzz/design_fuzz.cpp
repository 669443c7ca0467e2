// A whole design from the fuzzer's bytes: the Grammar window, the rule tables, the random
// functions, the options, two sub-systems, an input image, the palettes and the drawing range;
// then the launch, rewriting presses of every mode with every export on, and after-walk
// actions, in a scratch home. The studio runs with a small symbol limit so that one input stays
// fast while the real limit code is used.

#include <array>
#include <string>

#include "fuzz/byte_source.h"
#include "fuzz/scratch_home.h"
#include "studio/studio.h"

namespace {

using veltrin::Studio;
using veltrin::fuzz::ByteSource;

void FillGrammarWindow(Studio& s, ByteSource& in) {
  auto& g = s.grammar;
  g.TextAxioma = in.Text(24);
  for (size_t k = 0; k < g.TextA.size(); ++k) {
    if (in.Bool()) g.TextA[k] = in.Text(10);
    if (in.Bool()) g.TextB[k] = in.Text(10);
  }
  if (in.Bool()) g.MText = in.Text(8);
  if (in.Bool()) {
    g.TextNumR = in.NumberBox();
    g.TextNumS = in.NumberBox();
    for (size_t i = 0; i < g.TextR.size(); ++i) {
      g.TextR[i] = in.Text(3);
      g.TextS[i] = in.Text(3);
      g.TextW[i] = in.Text(3);
    }
    g.Check4 = in.Bool();
    s.clickCheck4();
    g.Check5 = in.Bool();
    s.clickCheck5();
  }
  g.optionwa = in.Bool();
  g.optionwb = !g.optionwa && in.Bool();
  g.wnumber = in.NumberBox();
  s.clickList1(in.Int(-1, veltrin::kObjectKinds));
  s.clickList2(in.Int(-1, veltrin::kObjectKinds));
  // Every export on: POV-Ray, or else MaxScript (the two share the scene slot).
  if (in.Bool()) {
    g.Check1 = true;
    s.clickCheck1();
  } else {
    g.Check2 = true;
    s.clickCheck2();
  }
  g.ExportNameText2 = in.Bool() ? "design" : in.Text(6);
  g.ExportNameText = "design";
  g.Check3 = in.Bool();
  g.SubNameText = in.Bool() ? "made.sub" : in.Text(4);
  g.TextSubS = "made2.sub";
}

void FillRuleTables(Studio& s, ByteSource& in) {
  for (char symbol : {'a', 'b'}) {
    auto& rules = s.state.Rules(symbol);
    for (size_t k = 0; k < rules.StochasticRule.size(); ++k) {
      if (in.Bool()) rules.StochasticRule[k] = in.Text(8);
      rules.ContextEnabled[k] = in.Bool();
    }
    for (int n = in.Int(0, 6); n > 0; --n) {
      auto& rule = rules.ContextRules[static_cast<size_t>(in.Int(0, 6))][static_cast<size_t>(in.Int(0, 4))];
      rule = {in.Text(3), in.Text(3), in.Text(8)};
    }
  }
}

void FillOptions(Studio& s, ByteSource& in) {
  if (!in.Bool()) return;
  s.openOptions();
  auto& o = s.options;
  o.Text3 = in.NumberBox();
  o.Text1 = in.NumberBox();
  o.AFixV = in.NumberBox();
  o.ArndV = in.NumberBox();
  o.SmallSizeText = in.NumberBox();
  o.Text2 = in.Text(4);
  o.Text6 = in.Text(4);
  o.Text7 = in.Text(4);
  o.Text8 = in.Text(4);
  o.Text9 = in.Text(4);
  o.hText = in.Text(3);
  o.hAText = in.Text(3);
  o.hBText = in.Text(3);
  o.Check2 = in.Bool();
  s.clickAutoAngle();
  s.pressAutoAngleDirection(in.Bool() ? 1 : -1);
  o.Check3 = in.Bool();
  s.clickAutoSize();
  s.pressAutoSizeDirection(in.Bool() ? 1 : -1);
  o.ZCheck = in.Bool();
  s.clickOptionsZCheck();
  o.CheckASize = in.Bool();
  o.CheckAZB = in.Bool();
  (void)s.submitOptions();
}

// Two sub-system files written from the bytes, loaded into A and B.
void LoadSubSystems(Studio& s, ByteSource& in) {
  for (int slot = 0; slot < 2; ++slot) {
    if (!in.Bool()) continue;
    std::string file = in.Text(16) + "\r\n";
    for (int line = 0; line < 6; ++line) file += in.NumberBox() + "\r\n";
    const auto path = s.home.Grammars() / (slot == 0 ? "a.sub" : "b.sub");
    const auto bytes = reinterpret_cast<const uint8_t*>(file.data());
    veltrin::fuzz::WriteInput("sub", bytes, file.size());
    std::filesystem::copy_file(veltrin::fuzz::ScratchHome() / "sub", path,
                               std::filesystem::copy_options::overwrite_existing);
    if (slot == 0)
      s.pressSubA();
    else
      s.pressSubB();
    (void)s.loadSubSystemFrom(path);
  }
}

// A small TGA picture from the bytes as the input image.
void LoadImage(Studio& s, ByteSource& in) {
  if (!in.Bool()) return;
  const int w = in.Int(1, 6), h = in.Int(1, 6);
  const uint8_t depth = in.Bool() ? 32 : 24;
  std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  tga += {static_cast<char>(w),     0,
          static_cast<char>(h),     0,
          static_cast<char>(depth), static_cast<char>(in.Bool() ? 32 : 0)};
  for (int i = 0; i < w * h * depth / 8; ++i) tga.push_back(static_cast<char>(in.Byte()));
  const auto path = veltrin::fuzz::WriteInput("in.tga", reinterpret_cast<const uint8_t*>(tga.data()), tga.size());
  s.openLoadImage();
  s.loadImage.Text1 = path.string();
  (void)s.loadInputImage();
  if (in.Bool()) s.showInputImage();
}

void SetPalettes(Studio& s, ByteSource& in) {
  s.setIterationsBar(in.Int(-2, 12));
  s.setSizeBar(in.Int(-5, 200));
  s.setDecayBar(in.Int(-5, 100));
  s.setAngleBar(in.Int(-5, 200));
  s.pressViewAxis("XYZ"[in.Int(0, 2)]);
  if (in.Bool())
    s.pressParallel();
  else
    s.pressPerspective();
  if (in.Bool()) s.pressAxisOn();
  s.setViewPointBar(in.Int(0, 2000));
  s.display.TextCx = in.NumberBox();
  s.display.TextcY = in.NumberBox();
  if (in.Bool()) s.redrawOn();
}

void AfterWalk(Studio& s, ByteSource& in) {
  bool heavyDone = false;
  for (int n = in.Int(0, 8); n > 0; --n) {
    // The picture savers (4, 9), CLEAR (15) and the mesh (18) fill megabytes each time and
    // learn nothing new after a few runs: together they get four chances in 256; the other
    // actions share the rest. (A used-up input reads zeros, so the rare ones sit at the top of
    // the range.)
    const int pick = in.Int(0, 255);
    int action = pick % 18;
    if (pick >= 252 && !heavyDone) {
      action = pick == 255 ? 4 : pick == 254 ? 9 : pick == 253 ? 15 : 18;
      heavyDone = true;  // one of them per input is enough to cover them
    } else if (action == 4 || action == 9 || action == 15) {
      action = 17;
    }
    switch (action) {
      case 0:
        (void)s.saveStlCubes();
        break;
      case 1:
        (void)s.saveRhinoPoints();
        break;
      case 2:
        (void)s.saveRhinoLines();
        break;
      case 3:
        (void)s.saveNodes();
        break;
      case 4:
        (void)s.saveCanvas();
        break;
      case 5:
        (void)s.checkIntersections();
        break;
      case 6:
        s.listIntersections();
        break;
      case 7:
        s.openProgress();
        s.progress.Text1 = in.NumberBox();
        (void)s.markNode();
        break;
      case 8:
        s.showData();
        s.data.Text2 = in.NumberBox();
        s.data.Text3 = in.NumberBox();
        (void)s.listCells();
        break;
      case 9:
        s.openSaveImage();
        s.saveImage.Text1 = (s.home.Root() / (in.Bool() ? "out.tga" : "out.bmp")).string();
        (void)(in.Bool() ? s.saveOutputTga() : s.saveOutputBmp());
        break;
      case 10:
        s.grammar.Text11 = "saved.cad";
        if (s.saveGrammar().ok() && s.answerReplaceGrammar(in.Bool()).ok())
          (void)s.loadGrammarFrom(s.home.Grammars() / "saved.cad");
        break;
      case 11:
        (void)s.saveLSystemString();
        break;
      case 12:
        s.pressLS();
        break;
      case 13:
        in.Bool() ? s.pressA() : s.pressB();
        break;
      case 14:
        (void)s.releaseCanvasLabel(in.Int(0, 9), in.Bool());
        break;
      case 15:
        s.pressClear();
        break;
      case 16:
        in.Bool() ? s.tryR() : s.tryS();
        break;
      case 18: {
        static const char* const names[] = {"mesh.obj", "mesh.glb", "mesh.stl"};
        (void)s.exportMesh(s.home.Root() / names[in.Int(0, 2)]);
        break;
      }
      default:
        s.pressCenter();
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSource in(data, size);
  // A fresh studio for every input, copied from one made at start: making one anew maps and
  // fills megabytes of rasters and cells, which would take most of the time.
  static const Studio* pristine = [] {
    veltrin::StudioOptions options;
    options.home = veltrin::fuzz::ScratchHome() / "home";
    options.symbolLimit = 256;
    return new Studio(options);
  }();
  static Studio* work = new Studio(*pristine);
  *work = *pristine;
  Studio& s = *work;
  s.random = veltrin::RandomSource(in.Byte());
  std::error_code ec;
  std::filesystem::remove_all(s.home.Root(), ec);  // nothing left from the input before
  if (!s.home.Prepare().ok()) return 0;
  s.refreshFileLists();

  FillGrammarWindow(s, in);
  FillRuleTables(s, in);
  FillOptions(s, in);
  LoadSubSystems(s, in);
  LoadImage(s, in);
  SetPalettes(s, in);
  if (!s.launchSystem().ok()) return 0;
  s.display.Text2 = in.NumberBox();
  s.display.Text4 = in.Bool() ? "All" : in.NumberBox();
  for (int press = in.Int(1, 3); press > 0; --press) {
    const int mode = in.Int(0, 2);
    s.chooseMode(mode == 0   ? veltrin::RewritingMode::Standard
                 : mode == 1 ? veltrin::RewritingMode::Stochastic
                             : veltrin::RewritingMode::Context);
    (void)(mode == 0 ? s.pressDeterministic() : mode == 1 ? s.pressStochastic() : s.pressContext());
    // Answers for the waits at i: some given, then none.
    while (s.Waiting()) {
      if (in.Bool()) {
        s.design.Text1 = in.Text(6);
        (void)s.pressInput();
      } else {
        (void)s.stopWaiting();
      }
    }
  }
  AfterWalk(s, in);
  return 0;
}
