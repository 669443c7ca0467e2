#pragma once
// A text surface that collects printed pieces on its current line (the message strip, and the
// listing windows that work the same way). Its size is bounded: a runaway print loop fills it
// up to the cap, then one notice line is added and later text is dropped until it is cleared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrin {

class TextPane {
 public:
  explicit TextPane(size_t maxBytes = size_t{64} << 20) : maxBytes_(maxBytes) {}

  void Clear();
  // Appends text to the current line.
  void Print(std::string_view text);
  // Ends the current line (an empty line when nothing was printed on it).
  void EndLine();
  void PrintLine(std::string_view text) {
    Print(text);
    EndLine();
  }
  // Ends the current line only when something was printed on it.
  void BreakLine() {
    if (lineOpen_) EndLine();
  }
  // True while more text is accepted; callers that build long texts can skip the work.
  bool Accepting() const { return !full_; }

  // Finished lines, then the open line if anything was printed on it.
  std::vector<std::string> Lines() const;
  // All lines joined with "\n" (the open line last, without a line end).
  std::string Text() const;
  // The last line that holds text (the open one if it has any).
  std::string LastLine() const;
  bool Empty() const { return lines_.empty() && current_.empty() && !lineOpen_; }
  // Changes whenever the text changes.
  uint64_t Revision() const { return revision_; }

  // For a view that follows the pane as it grows: lines are only ever added until a Clear.
  const std::vector<std::string>& FinishedLines() const { return lines_; }
  const std::string* OpenLine() const { return lineOpen_ ? &current_ : nullptr; }
  uint64_t Clears() const { return clears_; }

  // With the transcript on, Clear keeps what the pane showed, so a report can give every line
  // that was shown, not only those left at the end (bounded like the pane itself).
  void KeepTranscript(bool on) { keepTranscript_ = on; }
  // Every line shown since the transcript was switched on, in order, the current ones last.
  std::vector<std::string> Transcript() const;

 private:
  bool Admit(size_t bytes);

  std::vector<std::string> lines_;
  std::string current_;
  bool lineOpen_ = false;
  size_t bytes_ = 0;
  size_t maxBytes_;
  bool full_ = false;
  bool keepTranscript_ = false;
  uint64_t revision_ = 0;
  uint64_t clears_ = 0;
  std::vector<std::string> transcript_;
  size_t transcriptBytes_ = 0;
};

// The message strip: a text pane plus the beeps that come with some warnings.
class MessageStrip : public TextPane {
 public:
  void Beep() { ++beeps_; }
  int Beeps() const { return beeps_; }

 private:
  int beeps_ = 0;
};

}  // namespace veltrin
