/*
 * Implements the bounded text pane: Print and EndLine pass their byte counts through Admit, which
 * adds them toward the cap. Once the cap would be passed, Admit closes the open line, adds one
 * notice line and refuses all text until Clear. Clear resets the pane, and with the transcript on
 * it first moves the shown lines into a transcript bounded by the same cap. Revision rises with
 * every change, so views can tell when to redraw.
 */
#include "common/message_strip.h"

namespace veltrin {

namespace {
constexpr std::string_view kFullNotice = "[more text was dropped: this window is full; clear it to go on]";
}

void TextPane::Clear() {
  ++revision_;
  ++clears_;
  if (keepTranscript_) {
    for (std::string& line : lines_) {
      // Each line counts its size plus one for its line end. Once the next line would pass the
      // cap, the notice is added once, and transcriptBytes_ is set past the cap so later clears
      // add nothing.
      if (transcriptBytes_ + line.size() + 1 > maxBytes_) {
        if (transcriptBytes_ <= maxBytes_) transcript_.emplace_back(kFullNotice);
        transcriptBytes_ = maxBytes_ + 1;
        break;
      }
      transcriptBytes_ += line.size() + 1;
      transcript_.push_back(std::move(line));
    }
    if (lineOpen_ && transcriptBytes_ + current_.size() + 1 <= maxBytes_) {
      transcriptBytes_ += current_.size() + 1;
      transcript_.push_back(current_);
    }
  }
  lines_.clear();
  current_.clear();
  lineOpen_ = false;
  bytes_ = 0;
  full_ = false;
}

bool TextPane::Admit(size_t bytes) {
  if (full_) return false;
  if (bytes_ + bytes > maxBytes_) {
    ++revision_;  // the notice line is new text too
    full_ = true;
    if (lineOpen_) lines_.push_back(std::move(current_));
    current_.clear();
    lineOpen_ = false;
    lines_.emplace_back(kFullNotice);
    return false;
  }
  bytes_ += bytes;
  return true;
}

void TextPane::Print(std::string_view text) {
  if (!Admit(text.size())) return;
  ++revision_;
  current_.append(text);
  lineOpen_ = true;
}

void TextPane::EndLine() {
  if (!Admit(1)) return;
  ++revision_;
  lines_.push_back(std::move(current_));
  current_.clear();
  lineOpen_ = false;
}

std::vector<std::string> TextPane::Lines() const {
  std::vector<std::string> out = lines_;
  if (lineOpen_) out.push_back(current_);
  return out;
}

std::vector<std::string> TextPane::Transcript() const {
  std::vector<std::string> out = transcript_;
  for (std::string& line : Lines()) out.push_back(std::move(line));
  return out;
}

std::string TextPane::Text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) out.push_back('\n');
    out += lines_[i];
  }
  if (lineOpen_) {
    if (!lines_.empty()) out.push_back('\n');
    out += current_;
  }
  return out;
}

std::string TextPane::LastLine() const {
  if (lineOpen_ && !current_.empty()) return current_;
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (!it->empty()) return *it;
  }
  return {};
}

}  // namespace veltrin
