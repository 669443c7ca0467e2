#include "grammar/provenance.h"

#include <array>
#include <string_view>

#include "grammar/pass_engine.h"
#include "grammar/replay_stage.h"

namespace veltrin {

PressRecord RecordPress(ExpansionMode mode, const DesignState& state, const RewriteSettings& settings,
                        const RandomSource& random) {
  PressRecord r;
  r.mode = mode;
  r.Axiom = state.Axiom;
  r.RulesA = state.RulesA;
  r.RulesB = state.RulesB;
  r.MacroText = state.MacroText;
  r.EmptyContextText = state.EmptyContextText;
  r.EmptyContextTextA = state.EmptyContextTextA;
  r.EmptyContextTextB = state.EmptyContextTextB;
  r.AllowRandomLengthR = state.AllowRandomLengthR;
  r.AllowRandomLengthS = state.AllowRandomLengthS;
  r.LastRandomR = state.LastRandomR;
  r.LastRandomS = state.LastRandomS;
  r.LastRandomLength = state.LastRandomLength;
  r.LastPassIndex = state.LastPassIndex;
  r.settings = settings;
  r.random = random;
  return r;
}

namespace {

using replay::RandomState;
using replay::StageRules;
using replay::StageSpec;

constexpr size_t kShownProduction = 64;  // longer typed texts are shown by their length
constexpr size_t kNone = static_cast<size_t>(-1);

// Input strings of stages, by the stage that first reads them, held within a byte budget.
class KeptStrings {
 public:
  KeptStrings(size_t stages, size_t budget) : texts_(stages), kept_(stages, false), budget_(budget) {}
  bool Has(size_t stage) const { return kept_[stage]; }
  const std::string& Text(size_t stage) const { return texts_[stage]; }
  // Keeps text (moving it) when it fits, letting go of the earliest kept strings to make room:
  // the way back starts with the latest.
  void Keep(size_t stage, std::string& text) {
    if (text.capacity() > budget_) return;
    for (size_t j = 0; j < texts_.size() && bytes_ + text.capacity() > budget_; ++j) Drop(j);
    Take(stage, text);
  }
  // Keeps text (moving it) only when there is room already.
  void KeepIfRoom(size_t stage, std::string& text) {
    if (bytes_ + text.capacity() <= budget_) Take(stage, text);
  }
  void Take(size_t stage, std::string& text) {
    Drop(stage);
    bytes_ += text.capacity();
    texts_[stage] = std::move(text);
    text.clear();
    kept_[stage] = true;
  }
  void Drop(size_t stage) {
    if (!kept_[stage]) return;
    bytes_ -= texts_[stage].capacity();
    std::string().swap(texts_[stage]);
    kept_[stage] = false;
  }

 private:
  std::vector<std::string> texts_;
  std::vector<bool> kept_;
  size_t budget_;
  size_t bytes_ = 0;
};

// The answers at i applied to text.
std::string WithAnswers(const std::string& original, const std::vector<PressRecord::Answer>& answers) {
  std::string text = original;
  for (const PressRecord::Answer& a : answers) {
    std::string out;
    out.reserve(text.size() + a.positions.size() * a.text.size());
    size_t from = 0;
    for (size_t at : a.positions) {
      if (at == 0 || at > text.size()) return {};
      out.append(text, from, at - 1 - from);
      out += a.text;
      from = at;
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  return text;
}

// Position p (from 1) of the string after answer a, back to the string before it. Inside a
// typed text it sets link to the i it replaced.
size_t BeforeAnswer(const PressRecord::Answer& a, size_t p, ChainLink& link, bool& typed) {
  const auto L = static_cast<long long>(a.text.size());
  const auto P = static_cast<long long>(p);
  // The i number j (from 0) starts at positions[j] + j * (L - 1) after the answer.
  auto startOf = [&](size_t j) { return static_cast<long long>(a.positions[j]) + static_cast<long long>(j) * (L - 1); };
  size_t lo = 0, hi = a.positions.size();  // the first i starting after P
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (startOf(mid) <= P)
      lo = mid + 1;
    else
      hi = mid;
  }
  typed = false;
  if (lo > 0 && P < startOf(lo - 1) + L) {
    typed = true;
    link = {};
    link.stage = Stage::Input;
    link.position = a.positions[lo - 1];
    link.symbol = 'i';
    link.origin = Origin::Input;
    link.offset = static_cast<size_t>(P - startOf(lo - 1) + 1);
    link.productionLength = a.text.size();
    link.production = a.text.size() <= kShownProduction ? a.text : std::string();
    return a.positions[lo - 1];
  }
  return static_cast<size_t>(P - static_cast<long long>(lo) * (L - 1));
}

// What the forward replay notes of each stage: the random state it starts from, whether it
// gives its input back unchanged, and the stage whose input string it reads (itself, unless the
// stages before it gave their input back unchanged).
struct StageStart {
  RandomState rs;
  bool preserving = false;
  size_t source = 0;
};

// The press replayed for one question.
class Replay {
 public:
  Replay(const PressRecord& press, const std::string& finalString, const TraceLimits& limits)
      : press_(press),
        final_(finalString),
        stages_(replay::StagesOf(press)),
        starts_(stages_.size()),
        kept_(stages_.size() + 1, limits.keptBytes),
        observer_(limits.observer) {
    if (observer_) observer_->Phase("Tracing", 2 * stages_.size());
  }

  bool Stopped() const { return stopped_; }

  // The press again, forward. A stage that gives its string back unchanged (a preprocess with
  // nothing to replace, a pass whose rules keep every symbol) only draws; a stage whose output
  // is the walked string is compared with it, never made. The strings read are kept while they
  // fit, for the way back. False when the replay does not give the walked string.
  bool Forward() {
    const bool noAnswers = press_.answers.empty();
    RandomState rs{press_.random, press_.LastRandomR, press_.LastRandomS, press_.LastRandomLength};
    std::string owned = press_.Axiom, next;
    const std::string* current = &owned;
    size_t source = 0;
    std::array<size_t, 256> present = pass::ByteHistogram(owned);
    for (size_t i = 0; i < stages_.size(); ++i) {
      if (Stop(i)) return false;
      StageStart& st = starts_[i];
      st.rs = rs;
      st.source = source;
      const StageRules rules(press_, stages_[i]);
      size_t draws = 0;
      if (rules.Preserves(present, &draws)) {
        st.preserving = true;
        for (size_t d = 0; d < draws; ++d) rs.random.Next();
        continue;
      }
      RandomState probe = rs;
      const bool toEnd = noAnswers && current != &final_ && rules.Gives(*current, probe, final_);
      if (toEnd) {
        rs = std::move(probe);
      } else {
        rules.Build(*current, rs, next);
      }
      if (current == &owned) kept_.Keep(source, owned);
      source = i + 1;
      if (toEnd) {
        current = &final_;
        endSource_ = source;
      } else {
        owned.swap(next);
        current = &owned;
      }
      present = pass::ByteHistogram(*current);
    }
    if (current == &final_) return true;
    if (!noAnswers) {
      const bool same = WithAnswers(owned, press_.answers) == final_;
      kept_.Keep(source, owned);
      return same;
    }
    endSource_ = source;
    return owned == final_;
  }

  // Each stage, the last first, finds the symbol its output position came from.
  bool Back(size_t position, Provenance& out) {
    size_t p = position;
    for (auto a = press_.answers.rbegin(); a != press_.answers.rend(); ++a) {
      ChainLink link;
      bool typed = false;
      p = BeforeAnswer(*a, p, link, typed);
      if (typed) out.links.push_back(std::move(link));
    }
    for (size_t i = stages_.size(); i-- > 0;) {
      if (Stop(2 * stages_.size() - 1 - i)) return false;
      if (starts_[i].preserving && replay::IsPreprocess(stages_[i])) continue;  // replaced nothing
      const std::string& input = InputOf(starts_[i].source);
      RandomState again = starts_[i].rs;
      ChainLink link;
      const StageRules rules(press_, stages_[i]);
      if (starts_[i].preserving) {
        if (p > input.size()) return false;
        rules.TrackPreserved(input, again, p, link);
      } else if (!rules.Track(input, again, p, link)) {
        return false;
      }
      p = link.position;
      out.links.push_back(std::move(link));
    }
    out.axiomPosition = p;
    out.axiomSymbol = p >= 1 && p <= press_.Axiom.size() ? press_.Axiom[p - 1] : 0;
    return true;
  }

 private:
  bool Stop(size_t done) {
    stopped_ = stopped_ || (observer_ && !observer_->Continue(done));
    return stopped_;
  }

  // The input string of stage src on the way back: the walked string, a kept one, or one made
  // again from the nearest kept string before it (or the axiom). Strings of later stages are
  // let go: the way back does not read them again.
  const std::string& InputOf(size_t src) {
    for (size_t j = src + 1; j <= stages_.size(); ++j) kept_.Drop(j);
    if (madeSource_ != kNone && madeSource_ > src) {
      std::string().swap(made_);
      madeSource_ = kNone;
    }
    if (src == endSource_) return final_;
    if (kept_.Has(src)) return kept_.Text(src);
    if (madeSource_ == src) return made_;
    size_t from = src;
    while (from > 0 && !kept_.Has(from)) --from;
    // The strings made on the way are kept where there is room: the stages before this one
    // read them next.
    std::string text, step;
    const std::string* in = kept_.Has(from) ? &kept_.Text(from) : &press_.Axiom;
    size_t inSource = from;
    for (size_t j = from; j < src; ++j) {
      if (starts_[j].preserving) continue;
      RandomState again = starts_[j].rs;
      StageRules(press_, stages_[j]).Build(*in, again, step);
      if (in == &text) kept_.KeepIfRoom(inSource, text);
      text.swap(step);
      in = &text;
      inSource = j + 1;
    }
    if (in == &text) {
      made_ = std::move(text);
    } else {
      made_ = *in;
    }
    madeSource_ = src;
    return made_;
  }

  const PressRecord& press_;
  const std::string& final_;
  const std::vector<StageSpec> stages_;
  std::vector<StageStart> starts_;
  KeptStrings kept_;
  size_t endSource_ = kNone;  // the stage whose input is the walked string itself
  std::string made_;          // a string made again on the way back
  size_t madeSource_ = kNone;
  ProgressObserver* observer_;
  bool stopped_ = false;
};

}  // namespace

Result<Provenance> TracePosition(const PressRecord& press, const std::string& finalString, size_t position,
                                 const TraceLimits& limits) {
  using R = Result<Provenance>;
  if (position < 1 || position > finalString.size()) {
    if (finalString.empty())
      return R::Fail(" Position " + std::to_string(position) + " is outside the string: it is empty.");
    return R::Fail(" Position " + std::to_string(position) + " is outside the string, which has " +
                   std::to_string(finalString.size()) + (finalString.size() == 1 ? " symbol" : " symbols") +
                   " (positions 1 to " + std::to_string(finalString.size()) + ").");
  }
  Replay replay(press, finalString, limits);
  const std::string stopped = " The question where position " + std::to_string(position) + " came from was cancelled.";
  if (!replay.Forward()) {
    if (replay.Stopped()) return R::Fail(stopped);
    return R::Fail(
        " The string no longer is the one the last press made; press again to ask where its symbols "
        "came from.");
  }
  Provenance out;
  out.position = position;
  out.symbol = finalString[position - 1];
  out.length = finalString.size();
  if (!replay.Back(position, out)) {
    if (replay.Stopped()) return R::Fail(stopped);
    return R::Fail(" The replay of the last press lost position " + std::to_string(position) + ".");
  }
  return out;
}

}  // namespace veltrin
