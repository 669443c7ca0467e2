#pragma once
// Kinds of veltrin-batch flags that many flags share: a text box, a number box, a bar, an
// after-walk action. Each checks its value and records what it does in the plan.

#include <functional>
#include <iosfwd>
#include <string>

#include "cli/batch_plan.h"

namespace veltrin {

std::string Bad(const std::string& flag, const std::string& value, const std::string& expected);

FlagEntry TextFlag(const char* name, const char* help, Phase phase,
                  std::function<void(Studio&, const std::string&)> set);

FlagEntry NumberBoxFlag(const char* name, const char* help, std::function<void(Studio&, const std::string&)> set);

FlagEntry RealFlag(const char* name, const char* help, std::function<void(Studio&, double)> set);

FlagEntry BarFlag(const char* name, const char* help, int min, int max, std::function<void(Studio&, int)> set);

FlagEntry OutputFlag(const char* name, const char* help, std::function<Status(Studio&, std::ostream&)> write);

// An after-walk action that only presses a button.
FlagEntry ActionFlag(const char* name, const char* help, Status (Studio::*press)());

}  // namespace veltrin
