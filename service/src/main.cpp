#include "lib/run.hpp"

#ifdef TESSAREL_TEST_HOST
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/gtk/run_desktop.hpp"

namespace {

// Recorded from the page's first script on, for the probes to read: every
// content-security-policy violation the page raises.
constexpr const char* kPolicyViolationRecorder = R"js(
window.__policyViolations = [];
document.addEventListener("securitypolicyviolation", (event) => {
  window.__policyViolations.push(
    event.effectiveDirective + " blocked " + event.blockedURI + " at " + event.sourceFile + ":" + event.lineNumber);
});
)js";

}  // namespace

// The test host: the same shell, plus a probe script run in the loaded page, a
// recorder of policy violations, scripted answers for the file picker and a
// folder for the probe's snapshots. Never shipped.
int main(int argc, char** argv) {
  tessarel::shell::gtk::DesktopTestHooks hooks;
  hooks.start_script = kPolicyViolationRecorder;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--probe") {
      std::ifstream in(argv[i + 1]);
      std::ostringstream ss;
      ss << in.rdbuf();
      hooks.probe_script = ss.str();
    } else if (flag == "--snapshot-dir") {
      hooks.snapshot_dir = argv[i + 1];
    } else if (flag == "--dialog-answers") {
      auto answers = nlohmann::json::parse(argv[i + 1], nullptr, false);
      if (answers.is_array()) {
        for (const auto& a : answers) hooks.dialog_answers.push_back(a.is_string() ? a.get<std::string>() : "");
      }
    } else {
      std::cerr << "unknown flag " << flag << "\n";
      return 2;
    }
  }
  tessarel::shell::gtk::run_desktop(std::move(hooks));
  return 0;
}
#else
int main() {
  tessarel::run();
  return 0;
}
#endif
