/*
 * Builds the flag entries that many veltrin-batch flags share. Each factory returns a FlagEntry
 * whose parser first checks the value text. When the text is acceptable, the parser records a
 * deferred Studio action in the BatchPlan, either under a Phase or in the after-walk list, and
 * returns an empty string. When it is not, the parser returns the message from Bad and records
 * nothing. Text, number-box, real and bar flags take a value. Output and action flags take none
 * and only queue work for after the walk.
 */
#include "cli/flag_kinds.h"

#include <ostream>
#include <utility>

#include "cli/flag_values.h"

namespace veltrin {

using Plan = BatchPlan;

// Example: Bad("--angle", "x", "a number") gives: bad value for --angle: "x" (expected a number).
std::string Bad(const std::string& flag, const std::string& value, const std::string& expected) {
  return "bad value for " + flag + ": \"" + value + "\" (expected " + expected + ")";
}

FlagEntry TextFlag(const char* name, const char* help, Phase phase,
                  std::function<void(Studio&, const std::string&)> set) {
  return {name, "TEXT", help, [phase, set = std::move(set)](Plan& p, const std::string& v) -> std::string {
            // The queued action holds its own copies of set and the value text, so it can run
            // after parsing has finished and the argument string is gone.
            p.Set(phase, [set, v](Studio& s) { set(s, v); });
            return {};
          }};
}

FlagEntry NumberBoxFlag(const char* name, const char* help, std::function<void(Studio&, const std::string&)> set) {
  return {name, "N", help, [name, set = std::move(set)](Plan& p, const std::string& v) -> std::string {
            // The text is only checked as a number here; the box then receives the text as typed,
            // not the parsed double, while RealFlag below passes the parsed value.
            if (!RealValue(v)) return Bad(name, v, "a number");
            p.Set(Phase::GrammarBoxes, [set, v](Studio& s) { set(s, v); });
            return {};
          }};
}

FlagEntry RealFlag(const char* name, const char* help, std::function<void(Studio&, double)> set) {
  return {name, "V", help, [name, set = std::move(set)](Plan& p, const std::string& v) -> std::string {
            auto x = RealValue(v);
            if (!x) return Bad(name, v, "a number");
            p.Set(Phase::Options, [set, x = *x](Studio& s) { set(s, x); });
            return {};
          }};
}

FlagEntry BarFlag(const char* name, const char* help, int min, int max, std::function<void(Studio&, int)> set) {
  return {name, "V", help, [name, min, max, set = std::move(set)](Plan& p, const std::string& v) -> std::string {
            auto x = IntegerValue(v, min, max);
            if (!x) return Bad(name, v, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            // The narrowing cast keeps the value, because IntegerValue already held it within
            // [min, max], which are ints.
            p.Set(Phase::Palettes, [set, x = static_cast<int>(*x)](Studio& s) { set(s, x); });
            return {};
          }};
}

FlagEntry OutputFlag(const char* name, const char* help, std::function<Status(Studio&, std::ostream&)> write) {
  // The null value name marks a flag that takes no value, and the parser ignores its text; the
  // writer is queued in after together with the output stream it will be given.
  return {name, nullptr, help, [write = std::move(write)](Plan& p, const std::string&) {
            p.printsData = true;
            p.after.push_back(write);
            return std::string();
          }};
}

// An after-walk action that only presses a button.
FlagEntry ActionFlag(const char* name, const char* help, Status (Studio::*press)()) {
  // The member pointer is captured and called on whichever Studio the plan later runs the
  // after-walk actions with; the stream argument is unused.
  return {name, nullptr, help, [press](Plan& p, const std::string&) {
            p.after.push_back([press](Studio& s, std::ostream&) { return (s.*press)(); });
            return std::string();
          }};
}

}  // namespace veltrin
