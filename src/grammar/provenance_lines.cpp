// The provenance chain as readable lines.

#include <charconv>
#include <string>

#include "grammar/provenance.h"

namespace veltrin {

namespace {

// A symbol is one Latin-1 byte; the lines are UTF-8.
void AppendUtf8(std::string& out, unsigned char u) {
  // ASCII bytes pass as they are. Latin-1 bytes 0x80 to 0xFF map to U+0080 to U+00FF, which take
  // two UTF-8 bytes: a lead byte 0xC0 with the top two bits, then 0x80 with the low six. For
  // example, 0xE9 gives 0xC3 0xA9.
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string SymbolText(char c) {
  const auto u = static_cast<unsigned char>(c);
  // The blank is quoted so that a line still shows it as a symbol. Control bytes and DEL show as
  // \x with two lowercase hex digits, so 10 becomes \x0a.
  if (u == ' ') return "' '";
  if (u < 32 || u == 127) {
    static const char* hex = "0123456789abcdef";
    return std::string("\\x") + hex[u >> 4] + hex[u & 15];
  }
  std::string out;
  AppendUtf8(out, u);
  return out;
}

// A replacing text in quotes, every symbol as SymbolText shows it but the blank.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The surrounding quotes already make a blank visible, so inside them it is written bare.
    if (c == ' ')
      out += ' ';
    else
      out += SymbolText(c);
  }
  return out + "\"";
}

std::string Neighbour(int code) {
  // A negative code is ChainLink's -1, meaning the context choice saw no neighbour on that side.
  return code < 0 ? std::string("none") : SymbolText(static_cast<char>(code));
}

std::string DrawText(float draw) {
  char buffer[32];
  // std::to_chars for a float with no format writes the shortest text that reads back to the same
  // value, so 0.37f gives "0.37". Any float fits in 32 bytes, and r.ptr ends the text.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, draw);
  return std::string(buffer, r.ptr);
}

std::string RuleText(const ChainLink& l) {
  const std::string rule = std::string("rule ") + l.ruleOf + ", step " + std::to_string(l.step);
  switch (l.origin) {
    case Origin::Copied:
      return "copied unchanged";
    case Origin::Delayed:
      return "copied unchanged: \"=\" follows it";
    case Origin::Standard:
      return rule + ", standard";
    case Origin::Stochastic:
      // The replay sets standardChosen when the draw is above 0.5. Otherwise the draw is either
      // below 0.5 or exactly 0.5, and the two cases are shown differently.
      if (l.standardChosen) return rule + ", standard (draw " + DrawText(l.draw) + " > 50 %)";
      return rule + ", stochastic (draw " + DrawText(l.draw) + (l.draw < 0.5f ? " < 50 %)" : " = 50 %)");
    case Origin::Context:
      return rule + ", context rule " + std::to_string(l.contextRule) + " (left " + Neighbour(l.left) + ", right " +
             Neighbour(l.right) + ")";
    case Origin::ContextElse:
      return rule + ", context else: no rule fits left " + Neighbour(l.left) + ", right " + Neighbour(l.right);
    case Origin::FixedG:
      return "g's fixed rule gg";
    case Origin::EmptyContext:
      // right holds the symbol after h. The replay picks the A or B text for those neighbours and
      // the plain text for any other.
      return std::string("empty-context text of h") + (l.right == 'A'   ? " before A"
                                                       : l.right == 'B' ? " before B"
                                                                        : "");
    case Origin::EqualSign:
      // The replay stores "=" as the production when another "=" follows, and "~" otherwise.
      return l.production == "=" ? "\"=\" stays before another \"=\"" : "\"=\" becomes \"~\"";
    case Origin::FreeSymbol:
      return std::string("free symbol w: rule ") + l.ruleOf + ", step " + std::to_string(l.step);
    case Origin::Macro:
      return "macro M";
    case Origin::RandomNew:
      return std::string("random string ") + l.ruleOf + ", new";
    case Origin::RandomLast:
      return std::string("random string ") + l.ruleOf + "), the last " + l.ruleOf + " string";
    case Origin::Input:
      return "the text typed at the wait at i";
  }
  return {};
}

std::string StageText(const ChainLink& l) {
  switch (l.stage) {
    case Stage::AxiomPreprocess:
      return "axiom functions";
    case Stage::Preprocess:
      return "before pass " + std::to_string(l.pass);
    case Stage::Pass:
      return "pass " + std::to_string(l.pass);
    case Stage::FinalPreprocess:
      return "after the last pass";
    case Stage::Input:
      return "input";
  }
  return {};
}

}  // namespace

std::vector<std::string> ExplainLines(const Provenance& pv) {
  std::vector<std::string> lines;
  // The first line names the asked symbol, its position and the final length, for example "a at
  // 120 of 4000". The links follow in stored order, last stage first, and the axiom closes the
  // list.
  lines.push_back(SymbolText(pv.symbol) + " at " + std::to_string(pv.position) + " of " + std::to_string(pv.length));
  for (const ChainLink& l : pv.links) {
    std::string line =
        StageText(l) + ": " + SymbolText(l.symbol) + " at " + std::to_string(l.position) + " \u2190 " + RuleText(l);
    // A one-symbol production needs no offset. A longer one names the followed symbol and quotes
    // the text when it was kept (64 symbols at most); an empty production means it was not kept,
    // so its length is shown.
    if (l.productionLength > 1) {
      line += ", symbol " + std::to_string(l.offset) + " of ";
      line += l.production.empty() ? std::to_string(l.productionLength) : Quoted(l.production);
    }
    lines.push_back(std::move(line));
  }
  lines.push_back("axiom: " + SymbolText(pv.axiomSymbol) + " at " + std::to_string(pv.axiomPosition));
  return lines;
}

}  // namespace veltrin
