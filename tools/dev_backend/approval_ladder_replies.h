#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// A reply's status and body.
struct ApprovalLadderReply {
  unsigned status = 200;
  std::optional<Json> body;
};

// The approval ladder of the project's supplier invoices, kept in "financeApprovalStatuses" (one record per invoice:
// its amount, owner, copy of the route it travels and current step) against the routes of "financeApprovalRoutes",
// the members of "pmMembers", the invoices of "financeInvoices" and the users of "users". Each decision or
// submission adds an event with the acting user to "financeAuditEvents".

// Decides the project's current step `stepId` for `user` by the body {"decision": "approve" | "reject" | "query",
// "note"?}: approving moves to the next pending step whose band holds the amount, and past the last one the invoice
// is fully approved and POSTED; rejecting or querying ends the ladder with the invoice REJECTED or QUERIED. 403 for
// the invoice's raiser or a member without the step's role (or not the named approver), 404 for no such step, 409
// for a step that is not the current one, 400 for another decision.
[[nodiscard]] ApprovalLadderReply decideApprovalStep(SeedStore& store, const std::string& projectId,
                                                     const std::string& stepId, const Json& body,
                                                     const std::optional<std::string>& user);

// Sends the project's invoice `invoiceId` down the route {"routeId"} of the project: its steps all pending, the
// current one the first whose band holds the amount, the invoice PENDING_APPROVAL. 404 for an unknown route or
// invoice, 409 for an invoice already on a route.
[[nodiscard]] ApprovalLadderReply submitInvoiceForApproval(SeedStore& store, const std::string& projectId,
                                                           const std::string& invoiceId, const Json& body,
                                                           const std::optional<std::string>& user);

// The approval status of the project's invoice `invoiceId`: its stored record, else (an invoice on no route yet) a
// status made from the invoice as the server computes one: its status and total, no route, no current step.
// 404 for no such invoice.
[[nodiscard]] ApprovalLadderReply invoiceApprovalStatus(SeedStore& store, const std::string& projectId,
                                                        const std::string& invoiceId);

}  // namespace tessarel::devbackend
