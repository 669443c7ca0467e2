#include "cli/batch.h"

#include <algorithm>
#include <ostream>

#include "cli/batch_plan.h"

namespace veltrin {

namespace {

int Refused(std::ostream& err, const Status& s) {
  // Strip messages start with a blank; on a terminal line it is noise.
  const std::string& e = s.error();
  err << "veltrin-batch: " << e.substr(std::min(e.find_first_not_of(' '), e.size())) << "\n";
  return 1;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Result<BatchPlan> parsed = ParseBatchArguments(args);
  if (!parsed.ok()) {
    err << "veltrin-batch: " << parsed.error() << "\n";
    return 2;
  }
  BatchPlan& plan = *parsed;
  if (plan.help) {
    out << BatchHelp();
    return 0;
  }

  StudioOptions options;
  options.home = HomeFolder::Resolve(plan.home);
  if (plan.seed) options.seed = *plan.seed;
  Studio studio(std::move(options));
  if (Status s = studio.home.Prepare(); !s.ok()) return Refused(err, s);
  studio.refreshFileLists();

  std::stable_sort(plan.setters.begin(), plan.setters.end(),
                   [](const BatchPlan::Setter& a, const BatchPlan::Setter& b) { return a.phase < b.phase; });
  auto apply = [&](bool afterLaunch) -> Status {
    for (const BatchPlan::Setter& setter : plan.setters) {
      if ((setter.phase == Phase::AfterLaunch) != afterLaunch) continue;
      if (Status s = setter.apply(studio); !s.ok()) return s;
    }
    return {};
  };
  size_t nextInput = 0;
  studio.inputProvider = [&](Studio& s) {
    if (nextInput >= plan.inputs.size()) return false;
    s.design.Text1 = plan.inputs[nextInput++];
    s.pressInput();
    return true;
  };

  if (Status s = apply(false); !s.ok()) return Refused(err, s);
  if (Status s = studio.launchSystem(); !s.ok()) return Refused(err, s);
  if (Status s = apply(true); !s.ok()) return Refused(err, s);
  studio.chooseMode(plan.mode);
  Status pressed = plan.mode == RewritingMode::Standard    ? studio.pressDeterministic()
                   : plan.mode == RewritingMode::Stocastic ? studio.pressStochastic()
                                                           : studio.pressContext();
  if (!pressed.ok()) return Refused(err, pressed);

  for (const auto& action : plan.after) {
    if (Status s = action(studio, out); !s.ok()) return Refused(err, s);
  }

  if (plan.printString) out << studio.LastExpandedString() << "\n";
  if (plan.printMessages) {
    for (const std::string& line : studio.messages.Lines()) out << line << "\n";
  }
  if (!plan.printString && !plan.printMessages && plan.after.empty()) out << studio.messages.LastLine() << "\n";
  return 0;
}

}  // namespace veltrin
