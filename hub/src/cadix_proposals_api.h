#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/proposal.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// What a decision carries beside its gesture. Texts go out as given (untrimmed), each only when not empty.
struct ProposalDecisionInput {
  std::string adjustedValue;
  std::string premiseText;
  std::string structuredPremise;
  // "ONCE", "PROJECT" or "ALWAYS".
  std::string scope;
  std::optional<tessarel::DateTime> overrideExpiresAt;
  std::string releaseCondition;

  // {"gesture", "adjustedValue", "premiseText", "structuredPremise", "scope", "overrideExpiresAt",
  // "releaseCondition"} in this order, the instant in UTC with milliseconds and "Z".
  [[nodiscard]] tessarel::Json toJson(ProposalGesture gesture) const;
};

// The agent's proposals of a project and their decisions, on the shared HTTP client (not owned; a call keeps what
// it needs). Ids go into the path as one encoded segment. The HTTP client's errors reach the caller unchanged; the
// backend judges whether a decision is allowed. Main loop only.
class CadixProposalsApi {
 public:
  explicit CadixProposalsApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // Every proposal of the project, decided or not, in reply order: the object elements of a bare array; an empty
  // body or another shape is an empty list. A body that is no JSON is a FormatError.
  [[nodiscard]] tessarel::platform::Future<std::vector<Proposal>> listProposals(std::string projectId) const;
  // The reply object, or an empty object for an empty body or another shape.
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> decide(std::string proposalId, ProposalGesture gesture,
                                                                  ProposalDecisionInput input = {}) const;
  // Returns a decided proposal to `proposed` on the backend; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> undo(std::string proposalId) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
