/*
 * Builds the widgets of a palette window from layout-unit places and ties each one to the Studio
 * by two paths. A user action is wrapped as a function on Studio& and handed to act_. A refresher,
 * kept in refreshers_, reads the Studio and pushes its state back into the widget. Show runs every
 * refresher in the order it was added, so a widget shows nothing from the Studio until the first
 * Show. Text crosses as Latin-1 bytes through ToBytes and FromBytes. The "showing" property marks
 * updates made by a refresher, so the change signals they raise are not sent back as user actions.
 */
#include "ui/palette.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextCursor>
#include <algorithm>
#include <climits>

#include "ui/bytes.h"

namespace veltrin::ui {

namespace {
constexpr const char* kMaskColour = "rgb(128, 128, 128)";  // a graphical button shown selected
}

// A paste with even one character outside Latin-1 is refused as a whole, so the box keeps its
// earlier text.
QValidator::State Latin1Only::validate(QString& input, int&) const {
  if (IsLatin1(input)) return Acceptable;
  QApplication::beep();
  return Invalid;
}

// The font is set before any child is made, so every control added later inherits the 8-point
// type.
Palette::Palette(const QString& name, double dpi, Actor act, QWidget* parent)
    : QWidget(parent), dpi_(dpi), act_(std::move(act)) {
  setObjectName(name);
  // The palettes' small type, so that every caption fits the narrow column.
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
}

// The place is scaled by the palette's dpi. At 96 dpi, {120, 120, 375, 2400} becomes x 8, y 8,
// width 160, height 25.
void Palette::Put(QWidget* w, const char* name, Place at, const char* description) {
  w->setObjectName(name);
  w->setAccessibleDescription(description);
  w->setGeometry(ToRect(at, dpi_));
}

// The bar is always horizontal. bar gives the range, steps and value, and moved receives each
// value the user drags to.
QScrollBar* Palette::AddBar(const char* name, Place at, const char* description,
                            std::function<const ScrollBar&(const Studio&)> bar, std::function<void(Studio&, int)> moved) {
  auto* w = new QScrollBar(Qt::Horizontal, this);
  Put(w, name, at, description);
  w->setAccessibleName(name);
  connect(w, &QScrollBar::valueChanged, this, [this, w, moved](int value) {
    if (w->property("showing").toBool()) return;  // set from the struct, not moved by the user
    act_([moved, value](Studio& s) { moved(s, value); });
  });
  // The range is set before the value, so the new value is not clamped by the old range. Each of
  // these setters may emit valueChanged, which the "showing" flag stops.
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
  // A box holds what is typed or pasted whole: a long axiom is the core's to refuse, not cut
  // here at Qt's default of 32767 characters.
  w->setMaxLength(INT_MAX);
  if (edit) {
    w->setValidator(new Latin1Only(w));
    // textEdited fires only on user edits and never on setText, so this box needs no "showing"
    // guard.
    connect(w, &QLineEdit::textEdited, this, [this, edit](const QString& typed) {
      act_([edit, typed = ToBytes(typed)](Studio& s) { edit(s) = typed; });
    });
  }
  refreshers_.push_back([w, text](const Studio& s) {
    const QString shown = FromBytes(text(s));
    // Text is set only when it differs, so a refresh right after typing leaves the cursor where it
    // is.
    if (w->text() != shown) w->setText(shown);
  });
  return w;
}

QLabel* Palette::AddLabel(const char* name, Place at, const char* description,
                          std::function<std::string(const Studio&)> text) {
  auto* w = new QLabel(this);
  Put(w, name, at, description);
  // Its name is what it shows; while it shows nothing, its control name.
  refreshers_.push_back([w, text, own = QString(name)](const Studio& s) {
    const QString shown = FromBytes(text(s));
    w->setText(shown);
    w->setAccessibleName(shown.isEmpty() ? own : shown);
  });
  return w;
}

// When no enabled getter is given, the button is always enabled. When no selected getter is given,
// its style sheet is left alone. When no pressed action is given, a click does nothing.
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

QListWidget* Palette::AddList(const char* name, Place at, const char* description,
                              std::function<std::vector<std::string>(const Studio&)> items,
                              std::function<int(const Studio&)> selected, std::function<void(Studio&, int)> clicked) {
  auto* w = new QListWidget(this);
  Put(w, name, at, description);
  w->setAccessibleName(name);
  // A long name is shown whole: the list scrolls sideways, and its tip shows it too.
  w->setTextElideMode(Qt::ElideNone);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(w, &QListWidget::itemClicked, this, [this, w, clicked](QListWidgetItem* item) {
    // The row is taken at the click itself, before the action runs, and may be out of range by the
    // time the Studio handles it.
    const int row = w->row(item);
    act_([clicked, row](Studio& s) { clicked(s, row); });
  });
  refreshers_.push_back([w, items, selected](const Studio& s) {
    const std::vector<std::string> names = items(s);
    QStringList shown;
    for (const std::string& n : names) shown << FromBytes(n);
    QStringList now;
    for (int i = 0; i < w->count(); ++i) now << w->item(i)->text();
    // The list is rebuilt only when the names change, which keeps its scroll position and current
    // row on other refreshes.
    if (now != shown) {
      w->clear();
      w->addItems(shown);
      for (int i = 0; i < w->count(); ++i) w->item(i)->setToolTip(w->item(i)->text());
    }
    // A getter that returns -1, as the image window's lists do, leaves no row current.
    const int row = selected(s);
    if (w->currentRow() != row) w->setCurrentRow(row);
  });
  return w;
}

QCheckBox* Palette::AddCheck(const char* name, const char* caption, Place at, const char* description,
                             std::function<bool&(Studio&)> tick, std::function<void(Studio&)> clicked,
                             std::function<bool(const Studio&)> enabled) {
  auto* w = new QCheckBox(caption, this);
  Put(w, name, at, description);
  w->setAccessibleName(caption);
  connect(w, &QCheckBox::clicked, this, [this, tick, clicked](bool on) {
    // The new tick is stored before the optional clicked action runs, so that action sees the
    // state just chosen.
    act_([tick, clicked, on](Studio& s) {
      tick(s) = on;
      if (clicked) clicked(s);
    });
  });
  refreshers_.push_back([w, tick, enabled](const Studio& s) {
    // tick needs a non-const Studio. The refresher only reads through it.
    w->setChecked(tick(const_cast<Studio&>(s)));
    w->setEnabled(!enabled || enabled(s));
  });
  return w;
}

QRadioButton* Palette::AddOption(const char* name, const char* caption, Place at, const char* description,
                                 std::function<bool(const Studio&)> checked, std::function<void(Studio&)> chosen) {
  auto* w = new QRadioButton(caption, this);
  Put(w, name, at, description);
  w->setAccessibleName(caption);
  // Qt would otherwise switch off the other options in the same parent by itself. Here the next
  // refresh shows whatever chosen set in the Studio.
  w->setAutoExclusive(false);  // the struct decides which is on
  connect(w, &QRadioButton::clicked, this, [this, chosen] { act_(chosen); });
  refreshers_.push_back([w, checked](const Studio& s) { w->setChecked(checked(s)); });
  return w;
}

QPlainTextEdit* Palette::AddArea(const char* name, Place at, const char* description,
                                 std::function<std::string(const Studio&)> text,
                                 std::function<std::string&(Studio&)> edit) {
  auto* w = new QPlainTextEdit(this);
  Put(w, name, at, description);
  w->setAccessibleName(name);
  w->setReadOnly(!edit);
  // A read-only area is styled as a borderless note without scroll bars. The help window sets its
  // own colour and scroll bars after this call.
  if (!edit) {
    // A fixed note in small type, shown whole.
    w->setFrameShape(QFrame::NoFrame);
    w->setStyleSheet("background: palette(window);");
    w->setLineWrapMode(QPlainTextEdit::NoWrap);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = w->font();
    small.setPointSize(7);
    w->setFont(small);
  } else {
    // textChanged also fires on setPlainText, which the refresher and the stripping below both
    // call. Hence the guard.
    connect(w, &QPlainTextEdit::textChanged, this, [this, w, edit] {
      if (w->property("showing").toBool()) return;
      QString typed = w->toPlainText();
      if (!IsLatin1(typed)) {
        // Take out what has no Latin-1 form, keeping the cursor where it was, with a beep.
        QApplication::beep();
        QTextCursor cursor = w->textCursor();
        int position = cursor.position();
        QString kept;
        // Each removed character before the cursor moves the cursor back by one. For example, with
        // "aΩb" and the cursor at 2, Ω at index 1 lowers the position to 1, so the cursor ends up
        // between "a" and "b".
        for (int i = 0; i < typed.size(); ++i) {
          if (typed[i].unicode() <= 0xFF) {
            kept += typed[i];
          } else if (i < cursor.position()) {
            --position;
          }
        }
        w->setProperty("showing", true);
        w->setPlainText(kept);
        cursor = w->textCursor();
        cursor.setPosition(std::max(0, position));
        w->setTextCursor(cursor);
        w->setProperty("showing", false);
        typed = kept;
      }
      act_([edit, typed = ToBytes(typed)](Studio& s) { edit(s) = typed; });
    });
  }
  refreshers_.push_back([w, text](const Studio& s) {
    const QString shown = FromBytes(text(s));
    // When the text is unchanged, the area is not reset, so the user's cursor and scroll position
    // stay.
    if (w->toPlainText() == shown) return;
    w->setProperty("showing", true);
    w->setPlainText(shown);
    w->setProperty("showing", false);
  });
  return w;
}

namespace {
// A label that runs an action when clicked.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& caption, std::function<void()> clicked, QWidget* parent)
      : QLabel(caption, parent), clicked_(std::move(clicked)) {}

 protected:
  // It acts on any button's release, wherever the mouse is at that moment. The caption has no
  // refresher and stays as given.
  void mouseReleaseEvent(QMouseEvent*) override { clicked_(); }

 private:
  std::function<void()> clicked_;
};
}  // namespace

QLabel* Palette::AddClickLabel(const char* name, const char* caption, Place at, const char* description,
                               std::function<void(Studio&)> clicked) {
  auto* w = new ClickLabel(caption, [this, clicked] { act_(clicked); }, this);
  Put(w, name, at, description);
  w->setAccessibleName(caption);
  w->setFrameShape(QFrame::Box);
  w->setAlignment(Qt::AlignCenter);
  w->setStyleSheet("background: rgb(255, 255, 225);");
  return w;
}

// Only the pointer is captured, so text must outlive the palette. Every caller shown passes a
// string literal.
QLabel* Palette::AddCaption(const char* name, const char* text, Place at, const char* description) {
  return AddLabel(name, at, description, [text](const Studio&) { return std::string(text); });
}

namespace {
// A line painted pixel by pixel: a style-sheet border on a one-pixel-wide frame draws nothing
// on some styles.
class LineWidget : public QWidget {
 public:
  LineWidget(QColor colour, bool dotted, QWidget* parent) : QWidget(parent), colour_(colour), dotted_(dotted) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // The line is drawn one pixel thick along its long side: down column 0 when it is taller than
  // wide, otherwise along row 0. A dotted line fills every second pixel.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool vertical = height() > width();
    const int length = vertical ? height() : width();
    for (int k = 0; k < length; k += dotted_ ? 2 : 1) {
      if (vertical) {
        painter.fillRect(0, k, 1, 1, colour_);
      } else {
        painter.fillRect(k, 0, 1, 1, colour_);
      }
    }
  }

 private:
  QColor colour_;
  bool dotted_;
};
}  // namespace

QWidget* Palette::AddLine(const char* name, Place at, QColor colour, bool dotted) {
  auto* w = new LineWidget(colour, dotted, this);
  Put(w, name, at, "a separating line");
  // At least one pixel across, whatever the screen's resolution.
  if (w->width() < 1) w->resize(1, w->height());
  if (w->height() < 1) w->resize(w->width(), 1);
  w->setAccessibleName(name);
  return w;
}

QLabel* Palette::AddShape(const char* name, Place at, const char* description, const char* style) {
  auto* w = new QLabel(this);
  Put(w, name, at, description);
  w->setAccessibleName(name);
  w->setStyleSheet(style);
  return w;
}

namespace {
// The palette's type, made smaller in half points until text fits into width.
QFont FittingFont(const QFont& base, const QString& text, int width) {
  QFont font = base;
  // The size drops in half points but never below 6. From 8 points it tries 7.5, 7, 6.5 and 6,
  // then stops, even if the text is still too wide.
  for (double size = base.pointSizeF(); size > 6 && QFontMetrics(font).horizontalAdvance(text) > width; size -= 0.5) {
    font.setPointSizeF(size - 0.5);
  }
  return font;
}
}  // namespace

// The refresher measures the label's current text. It must be added after the label's own text
// refresher, as AddCaption followed by FitText does. Starting from the palette's font each time
// lets the type grow back when the text gets shorter.
QLabel* Palette::FitText(QLabel* w) {
  refreshers_.push_back([this, w](const Studio&) { w->setFont(FittingFont(font(), w->text(), w->width())); });
  return w;
}

QLineEdit* Palette::FitText(QLineEdit* w) {
  // The room inside the box's frame and its text margins of two pixels a side.
  refreshers_.push_back([this, w](const Studio&) {
    // The frame counts on both sides, so twice the style's frame width, and 4 more pixels take out
    // the two-pixel text margin on each side.
    const int frame = w->hasFrame() ? 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
    w->setFont(FittingFont(font(), w->text(), w->width() - frame - 4));
  });
  return w;
}

QPushButton* Palette::FitText(QPushButton* w) {
  // The room inside the button's bevel, with a few pixels of air on each side.
  refreshers_.push_back([this, w](const Studio&) { w->setFont(FittingFont(font(), w->text(), w->width() - 12)); });
  return w;
}

// Every label gets the smallest size that any one of them needs, so the group keeps a single type
// size.
void Palette::FitTextTogether(std::vector<QLabel*> labels) {
  refreshers_.push_back([this, labels](const Studio&) {
    QFont common = font();
    for (QLabel* w : labels) {
      const QFont fitting = FittingFont(font(), w->text(), w->width());
      if (fitting.pointSizeF() < common.pointSizeF()) common = fitting;
    }
    for (QLabel* w : labels) w->setFont(common);
  });
}

void Palette::ShowWhen(QWidget* w, std::function<bool(const Studio&)> shown) {
  refreshers_.push_back([w, shown](const Studio& s) { w->setVisible(shown(s)); });
}

void Palette::StyleWhen(QWidget* w, std::function<bool(const Studio&)> on, const char* style) {
  // The whole style sheet is replaced, or cleared when off. It overwrites any sheet set by a
  // refresher that ran earlier on the same widget.
  refreshers_.push_back([w, on, style](const Studio& s) { w->setStyleSheet(on(s) ? style : ""); });
}

void Palette::EnableWhen(QWidget* w, std::function<bool(const Studio&)> enabled) {
  refreshers_.push_back([w, enabled](const Studio& s) { w->setEnabled(enabled(s)); });
}

// The refreshers run in the order they were added, which is the order of the Add and When calls.
void Palette::Show(const Studio& studio) {
  for (const auto& refresh : refreshers_) refresh(studio);
}

}  // namespace veltrin::ui
