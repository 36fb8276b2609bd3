#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/crm/contact_enumerations.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The pipeline summary the backend computes over the company's contacts, read once the contacts client has checked
// it (contact_reply_checks.h). Counts must be JSON integers; list elements that are no objects are skipped.

struct ContactStageCount {
  [[nodiscard]] static ContactStageCount fromJson(const Json& object);

  ContactStage stage = ContactStage::lead;
  std::int64_t count = 0;
};

struct ContactStatusCount {
  [[nodiscard]] static ContactStatusCount fromJson(const Json& object);

  std::optional<std::string> status;
  std::optional<std::int64_t> count;
};

// A contact the backend ranks for attention.
struct PriorityContact {
  [[nodiscard]] static PriorityContact fromJson(const Json& object);

  std::string id;
  std::optional<std::string> displayName;
  std::optional<std::string> companyName;
  ContactStage stage = ContactStage::lead;
  std::optional<double> icpScore;
  std::optional<DateTime> nextFollowUpAt;
  std::optional<std::string> reason;
};

struct ContactFunnelSummary {
  [[nodiscard]] static ContactFunnelSummary fromJson(const Json& object);

  std::int64_t total = 0;
  std::vector<ContactStageCount> byStage;
  std::vector<ContactStatusCount> byStatus;
  std::int64_t overdueFollowUps = 0;
};

struct ContactFunnel {
  // "summary" absent reads as an empty summary.
  [[nodiscard]] static ContactFunnel fromJson(const Json& object);

  ContactFunnelSummary summary;
  std::vector<PriorityContact> topPriority;
};

}  // namespace tessarel
