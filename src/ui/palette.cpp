#include "ui/palette.h"

namespace veltrin::ui {

namespace {
constexpr const char* kMaskColour = "rgb(128, 128, 128)";  // a graphical button shown selected
}

Palette::Palette(const QString& name, double dpi, Actor act, QWidget* parent)
    : QWidget(parent), dpi_(dpi), act_(std::move(act)) {
  setObjectName(name);
  // The palettes' small type, so that every caption fits the narrow column.
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
}

void Palette::Put(QWidget* w, const char* name, Place at, const char* description) {
  w->setObjectName(name);
  w->setAccessibleDescription(description);
  w->setGeometry(ToRect(at, dpi_));
}

QScrollBar* Palette::AddBar(const char* name, Place at, const char* description,
                            std::function<const ScrollBar&(const Studio&)> bar, std::function<void(Studio&, int)> moved) {
  auto* w = new QScrollBar(Qt::Horizontal, this);
  Put(w, name, at, description);
  w->setAccessibleName(name);
  connect(w, &QScrollBar::valueChanged, this, [this, w, moved](int value) {
    if (w->property("showing").toBool()) return;  // set from the struct, not moved by the user
    act_([moved, value](Studio& s) { moved(s, value); });
  });
  refreshers_.push_back([w, bar](const Studio& s) {
    const ScrollBar& b = bar(s);
    w->setProperty("showing", true);
    w->setRange(b.Min, b.Max);
    w->setSingleStep(b.SmallChange);
    w->setPageStep(b.LargeChange);
    w->setValue(b.Value);
    w->setProperty("showing", false);
  });
  return w;
}

QLineEdit* Palette::AddText(const char* name, Place at, const char* description,
                            std::function<std::string(const Studio&)> text, std::function<std::string&(Studio&)> edit) {
  auto* w = new QLineEdit(this);
  Put(w, name, at, description);
  w->setAccessibleName(name);
  w->setReadOnly(!edit);
  if (edit) {
    connect(w, &QLineEdit::textEdited, this, [this, edit](const QString& typed) {
      act_([edit, typed = typed.toStdString()](Studio& s) { edit(s) = typed; });
    });
  }
  refreshers_.push_back([w, text](const Studio& s) {
    const QString shown = QString::fromStdString(text(s));
    if (w->text() != shown) w->setText(shown);
  });
  return w;
}

QLabel* Palette::AddLabel(const char* name, Place at, const char* description,
                          std::function<std::string(const Studio&)> text) {
  auto* w = new QLabel(this);
  Put(w, name, at, description);
  refreshers_.push_back([w, text](const Studio& s) {
    const QString shown = QString::fromStdString(text(s));
    w->setText(shown);
    w->setAccessibleName(shown);
  });
  return w;
}

QPushButton* Palette::AddButton(const char* name, const char* caption, Place at, const char* description,
                                std::function<void(Studio&)> pressed, std::function<bool(const Studio&)> enabled,
                                std::function<bool(const Studio&)> selected, const char* normalColour) {
  auto* w = new QPushButton(caption, this);
  Put(w, name, at, description);
  w->setAccessibleName(caption);
  if (pressed) connect(w, &QPushButton::clicked, this, [this, pressed] { act_(pressed); });
  refreshers_.push_back([w, enabled, selected, normalColour](const Studio& s) {
    w->setEnabled(!enabled || enabled(s));
    if (selected) {
      const char* colour = selected(s) ? kMaskColour : (normalColour ? normalColour : "palette(button)");
      w->setStyleSheet(QString("background: %1;").arg(colour));
    }
  });
  return w;
}

void Palette::Show(const Studio& studio) {
  for (const auto& refresh : refreshers_) refresh(studio);
}

}  // namespace veltrin::ui
