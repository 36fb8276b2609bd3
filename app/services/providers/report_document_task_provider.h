#pragma once

#include <optional>
#include <string>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// A document task the agent is working on for a report, such as a change of its appearance.
struct ReportDocumentTask {
  friend bool operator==(const ReportDocumentTask&, const ReportDocumentTask&) = default;

  std::string label;
};

// The report's (by id) document task in progress, or none; set by the services that start one, cleared when it
// fails or the report chat sees the agent's write.
extern const platform::StateProviderFamily<std::optional<ReportDocumentTask>, std::string> reportDocumentTaskProvider;

}  // namespace tessarel
