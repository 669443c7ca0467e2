#pragma once
// The studio's texts are bytes, one symbol to a byte; the widgets hold them as Latin-1, so one
// typed character is one byte. A character with no Latin-1 form never reaches the studio: the
// boxes refuse it as it is typed (Latin1Only).

#include <QString>
#include <QValidator>
#include <string>

namespace veltrin::ui {

inline QString FromBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToBytes(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline bool IsLatin1(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() > 0xFF) return false;
  }
  return true;
}

// Refuses an edit that would put a character with no Latin-1 form into a line box, with a beep.
class Latin1Only : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace veltrin::ui
