#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/proposals/cadix_intercept_records.h"
#include "platform/async/future.h"

namespace tessarel {
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// A project's automation dials, hold points and override register, on the shared HTTP client (not owned; a call
// keeps what it needs). The project id and the ids of hold points and overrides go into the path as one encoded
// segment each. The HTTP client's errors reach the caller unchanged; the backend judges who may change what.
// Main loop only.
class CadixInterceptApi {
 public:
  explicit CadixInterceptApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // The object elements of a bare array, in reply order; an empty body or another shape is an empty list. A body
  // that is no JSON is a FormatError.
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixAutomationDial>> automationDials(
      std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixHoldPoint>> holdPoints(std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixOverride>> overrides(std::string projectId) const;

  // PUT {"jobKey", "level", "limitCents"}; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> putAutomationDial(std::string projectId, std::string jobKey,
                                                                   CadixAutomationLevel level,
                                                                   std::int64_t limitCents) const;
  // POST {"subjectType", "subjectKey", "reason"} as given; the new id, "" when the reply names none.
  [[nodiscard]] tessarel::platform::Future<std::string> createHoldPoint(std::string projectId, std::string subjectType,
                                                                        std::string subjectKey,
                                                                        std::string reason) const;
  // POST {}; the number of drafts sent back to the queue (requeuedCount).
  [[nodiscard]] tessarel::platform::Future<std::int64_t> releaseHoldPoint(std::string projectId,
                                                                          std::string holdPointId) const;
  // POST {"premiseText", "structuredPremise", "scope"} as given; the new id, "" when the reply names none.
  [[nodiscard]] tessarel::platform::Future<std::string> createProjectOverride(std::string projectId,
                                                                              std::string premiseText,
                                                                              std::string structuredPremise,
                                                                              std::string scope) const;
  [[nodiscard]] tessarel::platform::Future<std::int64_t> releaseProjectOverride(std::string projectId,
                                                                                std::string overrideId) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
