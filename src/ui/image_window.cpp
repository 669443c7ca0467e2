// FLoad, "Load Image", and FSave, "Save Image": a folder list (".." and the sub-folders of the
// folder shown), the files that match the window's patterns, the path field and the buttons.
// The drive list of other systems falls away: the folder list starts in the home folder.

#include <string>
#include <tuple>
#include <vector>

#include "ui/palettes.h"

namespace veltrin::ui {

namespace {
Palette* MakeImageWindow(const char* name, ImageWindow Studio::*window, double dpi, Actor act) {
  auto* p = new Palette(name, dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  p->AddLabel("Folder", {120, 120, 255, 5700}, "the folder shown",
              [window](const Studio& s) { return (s.*window).Folder; });
  // The folder list and the file list: a click hands the clicked name to the studio.
  using Names = std::vector<std::string> ImageWindow::*;
  using Choose = void (Studio::*)(ImageWindow&, const std::string&);
  const std::tuple<const char*, Place, const char*, Names, Choose> lists[] = {
      {"Dir1", {420, 120, 2640, 2760}, "the folder above and the sub-folders", &ImageWindow::Folders,
       &Studio::chooseImageFolder},
      {"File1", {420, 3000, 2640, 2820}, "the image files of the folder", &ImageWindow::Files,
       &Studio::chooseImageFile}};
  for (auto [name, at, description, names, choose] : lists) {
    p->AddList(
        name, at, description, [window, names](const Studio& s) { return (s.*window).*names; },
        [](const Studio&) { return -1; },
        [window, names, choose](Studio& s, int row) {
          ImageWindow& w = s.*window;
          if (row >= 0 && row < static_cast<int>((w.*names).size())) {
            const std::string picked = (w.*names)[static_cast<size_t>(row)];  // the list changes on the way
            (s.*choose)(w, picked);
          }
        });
  }
  p->AddText(
      "Text1", {3180, 120, 330, 5700}, "the path the buttons use",
      [window](const Studio& s) { return (s.*window).Text1; },
      [window](Studio& s) -> std::string& { return (s.*window).Text1; });
  return p;
}
}  // namespace

Palette* MakeLoadImageWindow(double dpi, Actor act) {
  Palette* p = MakeImageWindow("FLoad", &Studio::loadImage, dpi, std::move(act));
  p->AddButton("Command1", "Load TGA or BMP as Input image", {3630, 120, 375, 3600},
               "loads the file of the path field as the input image", [](Studio& s) { (void)s.loadInputImage(); });
  return p;
}

Palette* MakeSaveImageWindow(double dpi, Actor act) {
  Palette* p = MakeImageWindow("FSave", &Studio::saveImage, dpi, std::move(act));
  p->AddButton("Command1", "Save TGAOut (mode 0)", {3630, 120, 375, 2700},
               "writes the output image as a TGA file at the path", [](Studio& s) { (void)s.saveOutputTga(); });
  p->AddButton("Command2", "Save BMP", {3630, 3000, 375, 2700}, "writes the output image as a BMP file at the path",
               [](Studio& s) { (void)s.saveOutputBmp(); });
  return p;
}

}  // namespace veltrin::ui
