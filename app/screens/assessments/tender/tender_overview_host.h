#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class OverviewTab;
class TenderHeader;
struct TenderAssessmentState;

// The tender route's workspace until the full tender screen comes ("tender_overview_host"): the tender header over
// the Overview tab, both fed from the tender controller of the assessment's id, which it loads after its first
// frame. The commands go to the controller (refresh, summary, retry), the run menu and the agent instruction
// dialog; without edit rights or for a snapshot they are not offered. Main loop only; `container` outlives it.
class TenderOverviewHost : public Gtk::Box {
 public:
  TenderOverviewHost(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, bool isSnapshot);
  ~TenderOverviewHost() override;

 private:
  void show(const TenderAssessmentState& state);
  void instructAgent();
  [[nodiscard]] static platform::Future<void> runInstruction(TenderOverviewHost& self,
                                                             platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::string assessmentId_;
  bool isSnapshot_ = false;
  TenderHeader* header_ = nullptr;
  OverviewTab* overview_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
