#pragma once
// A palette built from a table of controls placed in layout units. Each control shows a part
// of the studio's window structs and hands the user's acts to the studio through the frame's
// Act, which refreshes every window afterwards; typed text is copied into the struct as it is.

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <vector>

#include "studio/studio.h"
#include "ui/layout.h"

namespace veltrin::ui {

// What the frame offers a window: run a studio action, then refresh every window.
using Actor = std::function<void(const std::function<void(Studio&)>&)>;

class Palette : public QWidget {
  Q_OBJECT

 public:
  Palette(const QString& name, double dpi, Actor act, QWidget* parent = nullptr);

  // A horizontal scroll bar showing bar(studio); a move by the user runs moved(studio, value).
  QScrollBar* AddBar(const char* name, Place at, const char* description,
                     std::function<const ScrollBar&(const Studio&)> bar, std::function<void(Studio&, int)> moved);
  // A text box showing text(studio); typing copies into edit(studio) when it is given, else the
  // box is locked.
  QLineEdit* AddText(const char* name, Place at, const char* description,
                     std::function<std::string(const Studio&)> text, std::function<std::string&(Studio&)> edit = {});
  // A label showing text(studio).
  QLabel* AddLabel(const char* name, Place at, const char* description, std::function<std::string(const Studio&)> text);
  // A button: enabled(studio) and selected(studio) may be empty (always enabled, never shown
  // selected); a selected graphical button takes its mask colour, the others their companion
  // colour.
  QPushButton* AddButton(const char* name, const char* caption, Place at, const char* description,
                         std::function<void(Studio&)> pressed, std::function<bool(const Studio&)> enabled = {},
                         std::function<bool(const Studio&)> selected = {}, const char* normalColour = nullptr);

  // A list showing items(studio) with selected(studio) marked; a click runs clicked(studio, row).
  QListWidget* AddList(const char* name, Place at, const char* description,
                       std::function<std::vector<std::string>(const Studio&)> items,
                       std::function<int(const Studio&)> selected, std::function<void(Studio&, int)> clicked);
  // A check box showing tick(studio); a click copies the new tick in and runs clicked(studio)
  // when it is given. enabled(studio) may be empty.
  QCheckBox* AddCheck(const char* name, const char* caption, Place at, const char* description,
                      std::function<bool&(Studio&)> tick, std::function<void(Studio&)> clicked = {},
                      std::function<bool(const Studio&)> enabled = {});
  // An option button: checked(studio) shows it, a click runs chosen(studio).
  QRadioButton* AddOption(const char* name, const char* caption, Place at, const char* description,
                          std::function<bool(const Studio&)> checked, std::function<void(Studio&)> chosen);
  // A multi-line text: a fixed note on the menu colour when edit is empty, else an editable area.
  QPlainTextEdit* AddArea(const char* name, Place at, const char* description,
                          std::function<std::string(const Studio&)> text, std::function<std::string&(Studio&)> edit = {});
  // A bordered label on a light ground that runs clicked(studio) when clicked.
  QLabel* AddClickLabel(const char* name, const char* caption, Place at, const char* description,
                        std::function<void(Studio&)> clicked);
  // A label with a fixed text.
  QLabel* AddCaption(const char* name, const char* text, Place at, const char* description = "caption");
  // A separating line one pixel wide along its place (vertical where the place is taller than
  // wide), solid or dotted in colour.
  QWidget* AddLine(const char* name, Place at, QColor colour, bool dotted = false);
  // A plain shape drawn by its style sheet (a marker); no text.
  QLabel* AddShape(const char* name, Place at, const char* description, const char* style);
  // Hides or shows w as shown(studio) says.
  void ShowWhen(QWidget* w, std::function<bool(const Studio&)> shown);
  // Keeps the one-line text of a label or box within its place: where the desktop's type is
  // wider than the place allows, the type is made smaller (down to 6 points) rather than cut.
  QLabel* FitText(QLabel* w);
  QLineEdit* FitText(QLineEdit* w);
  QPushButton* FitText(QPushButton* w);
  // The same for labels side by side, in one type: the one that needs the smallest decides.
  void FitTextTogether(std::vector<QLabel*> labels);
  // Gives w the style sheet style while on(studio) holds, and none otherwise.
  void StyleWhen(QWidget* w, std::function<bool(const Studio&)> on, const char* style);
  // Enables w as enabled(studio) says.
  void EnableWhen(QWidget* w, std::function<bool(const Studio&)> enabled);

  // Shows the studio's structs.
  void Show(const Studio& studio);

 private:
  void Put(QWidget* w, const char* name, Place at, const char* description);

  double dpi_;
  Actor act_;
  std::vector<std::function<void(const Studio&)>> refreshers_;
};

}  // namespace veltrin::ui
