#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// A reply's status and body.
struct ProposalDecisionReply {
  unsigned status = 200;
  std::optional<Json> body;
};

// Decides the proposal `id` of `collection` by the decision body {"gesture", "adjustedValue", "premiseText", ...}:
// APPROVE and ADJUST set it (and a money field's cents become the subject issue's field in "pmIssues", the old
// value kept for the undo), INTERCEPT overrides it with the premise as the decision's note, REJECT rejects it.
// With `undo` the decision goes, the state is "PROPOSED" again and a committed value is put back. Answers the
// stored proposal; 404 for an unknown id, 409 for a decided draft (or nothing to undo), 400 for an unknown gesture.
[[nodiscard]] ProposalDecisionReply decideProposal(SeedStore& store, const std::string& collection,
                                                   const std::string& id, const Json& body, bool undo);

}  // namespace tessarel::devbackend
