// Where an object came from: the last press replayed while following one position.

#include "studio/studio.h"

namespace veltrin {

namespace {

// Only these seven letters count as placing an object; objectFor numbers the objects by them, so
// adding or removing a letter here shifts every object's number.
bool PlacesObject(char c) {
  return c == 'a' || c == 'b' || c == 'c' || c == 'd' || c == 'e' || c == 'p' || c == 'g';
}

}  // namespace

// Records the answer only while the walk under way walks the last press's own string, since the
// trace replays that string. Each i's 1-based position is kept with the answer.
void Studio::notePressAnswer(const std::string& answer) {
  if (!press_ || !walkText_ || walkText_ != &LastExpandedString()) return;
  const std::string& text = *walkText_;
  PressRecord::Answer a{answer, {}};
  // Positions count from 1, matching Explanation::position, so an i at index 0 is stored as 1.
  for (size_t at = text.find('i'); at != std::string::npos; at = text.find('i', at + 1)) a.positions.push_back(at + 1);
  const size_t count = a.positions.size();
  // The walk refuses an answer that would pass the symbol limit and leaves the string as it is.
  if (count == 0 || text.size() - count + count * answer.size() > symbolLimit_) return;
  press_->answers.push_back(std::move(a));
}

Result<Studio::Explanation> Studio::traceFor(size_t position) const {
  using R = Result<Explanation>;
  if (!press_) return R::Fail(" Nothing has been pressed yet: press a rewriting button first.");
  if (pressCancelled_) {
    return R::Fail(
        " The last press was cancelled: what the canvas shows is not one press's drawing. Press again "
        "first.");
  }
  const std::string& text = LastExpandedString();
  TraceLimits limits;
  limits.observer = watcher;
  // TracePosition replays the recorded press against the string as it stands now, so its refusals
  // come back unchanged as this method's reason.
  Result<Provenance> traced = TracePosition(*press_, text, position, limits);
  if (!traced.ok()) return R::Fail(traced.error());
  Explanation e;
  e.position = position;
  e.symbol = traced->symbol;
  e.chain = std::move(*traced);
  e.lines = ExplainLines(e.chain);
  // The note on the sub-system slots goes second, right after the chain's first line, which
  // objectFor later prefixes with the object's number.
  if (e.symbol == 'A' || e.symbol == 'B') {
    e.lines.insert(e.lines.begin() + 1, std::string("it places the sub-system of slot ") + e.symbol +
                                            "; the objects of the copy have no numbers of their own");
  }
  return e;
}

Result<Studio::Explanation> Studio::objectFor(long number) const {
  using R = Result<Explanation>;
  if (!press_) return R::Fail(" Nothing has been pressed yet: press a rewriting button first.");
  const std::string& text = LastExpandedString();
  if (number < 0) return R::Fail(" There is no object " + std::to_string(number) + ": objects are numbered from 0.");
  // The walk numbers the objects of the main string from 0 in string order.
  long seen = 0;
  size_t position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!PlacesObject(text[i])) continue;
    if (seen == number) {
      position = i + 1;
      break;
    }
    ++seen;
  }
  if (position == 0) {
    // The three messages differ only by how many objects the string holds, so the user sees the
    // valid range.
    if (seen == 0) return R::Fail(" There is no object " + std::to_string(number) + ": the string places none.");
    if (seen == 1)
      return R::Fail(" There is no object " + std::to_string(number) + ": the string places one, object 0.");
    return R::Fail(" There is no object " + std::to_string(number) + ": the string places " + std::to_string(seen) +
                   " objects, numbered 0 to " + std::to_string(seen - 1) + ".");
  }
  R explained = traceFor(position);
  if (!explained.ok()) return explained;
  explained->object = number;
  explained->lines.front() = "object " + std::to_string(number) + ": " + explained->lines.front();
  return explained;
}

namespace {

// Passes the result through unchanged and, only on failure, beeps and prints the reason on a fresh
// line below what the strip already shows.
Result<Studio::Explanation> Said(MessageStrip& strip, Result<Studio::Explanation> r) {
  if (!r.ok()) {
    strip.BreakLine();
    strip.Beep();
    strip.PrintLine(r.error());
  }
  return r;
}

}  // namespace

Result<Studio::Explanation> Studio::explainPosition(size_t position) {
  return Said(messages, traceFor(position));
}

Result<Studio::Explanation> Studio::explainObject(long number) {
  return Said(messages, objectFor(number));
}

}  // namespace veltrin
