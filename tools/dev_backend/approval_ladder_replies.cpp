/*
 * Walks supplier invoices through the steps of an approval route. Submitting copies a route into
 * the invoice's status record with its steps pending, deciding checks the caller against that copy
 * and marks the step, and a third function only reads. Both writers choose the current step with
 * ladderNextStep, and an empty currentStepId means that no step is waiting. An invoice's status is
 * kept twice, in the status record and on the invoice itself, so code that changes one must change
 * the other. Audit events are written after those changes.
 */
#include "tools/dev_backend/approval_ladder_replies.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::devbackend {
namespace {

constexpr const char* kApprovalStatuses = "financeApprovalStatuses";

// An absent key and a value that is not a string both read as empty, so callers need only one
// test.
std::string ladderText(const Json& object, const char* key) {
  const Json* value = findValue(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Makes hand-written roles and statuses comparable: " pending " becomes "PENDING". Only outer
// spaces and tabs go, and a blank text becomes empty.
std::string ladderTrimmedUpper(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // The cast to unsigned char matters because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A bound that is missing or not an integer counts as no bound, which leaves that side of the band
// open.
std::optional<std::int64_t> ladderBound(const Json& step, const char* key) {
  const Json* value = findValue(step, key);
  if (value == nullptr || !value->is_number_integer()) return std::nullopt;
  return value->get<std::int64_t>();
}

bool ladderCovers(const Json& step, std::int64_t amount) {
  const std::optional<std::int64_t> low = ladderBound(step, "thresholdMin");
  const std::optional<std::int64_t> high = ladderBound(step, "thresholdMax");
  // Both ends are inclusive: a band of 1000 to 5000 holds 1000 and 5000 but not 5001. With neither
  // bound the step covers every amount.
  return (!low || amount >= *low) && (!high || amount <= *high);
}

// The named approver's member id: {"id"} or [{"id"}], as the routes carry it.
std::string ladderApprover(const Json& step) {
  // A step without "approver" may still name one in "approverId". An empty array or another value
  // that is no object gives an empty id, and then the step's role decides who may act.
  const Json* approver = findValue(step, "approver");
  if (approver == nullptr) return ladderText(step, "approverId");
  if (approver->is_array() && !approver->empty()) approver = &approver->front();
  return approver->is_object() ? ladderText(*approver, "id") : std::string();
}

std::string ladderMoment() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
}

// The first pending step at or after `from` whose band holds the amount; "" when none.
std::string ladderNextStep(const Json& steps, std::size_t from, std::int64_t amount) {
  // Steps whose band misses the amount are passed over and stay PENDING. Take an amount of 3000
  // and three pending steps, one up to 1000, one without bounds and one from 5000: a search from 0
  // gives the second, and a search from 2 gives none.
  for (std::size_t i = from; i < steps.size(); ++i) {
    if (ladderTrimmedUpper(ladderText(steps[i], "status")) == "PENDING" && ladderCovers(steps[i], amount)) {
      return ladderText(steps[i], "id");
    }
  }
  return {};
}

void ladderAudit(SeedStore& store, const std::string& projectId, const std::string& invoiceId,
                 const std::string& action, const std::string& role, const std::optional<std::string>& user) {
  Json actor = {{"role", role}};
  // Without a user, or with an id the store does not know, the event's actor has only the role.
  if (const Json* person = user ? store.find("users", *user) : nullptr) {
    actor["user"] = {{"firstName", ladderText(*person, "firstName")},
                     {"lastName", ladderText(*person, "lastName")},
                     {"email", ladderText(*person, "email")}};
  }
  (void)store.create("financeAuditEvents", Json{{"projectId", projectId},
                                                {"action", action},
                                                {"entityId", invoiceId},
                                                {"entityType", "Invoice"},
                                                {"createdAt", ladderMoment()},
                                                {"actor", std::move(actor)}});
}

void ladderSetInvoiceStatus(SeedStore& store, const std::string& invoiceId, const std::string& status) {
  (void)store.update("financeInvoices", invoiceId, Json{{"status", status}});
}

}  // namespace

ApprovalLadderReply decideApprovalStep(SeedStore& store, const std::string& projectId, const std::string& stepId,
                                       const Json& body, const std::optional<std::string>& user) {
  std::string statusId;
  for (const Json* status : store.select(kApprovalStatuses, {{"projectId", Json(projectId)}})) {
    const Json* steps = SeedStore::at(*status, "route.steps");
    if (steps == nullptr || !steps->is_array()) continue;
    // Invoices on one route share its step ids: the one waiting on the step wins.
    for (const Json& step : *steps) {
      if (ladderText(step, "id") != stepId) continue;
      // The first record holding the step is kept as a fallback, so a known step that is not
      // current leads to the 409 below and not to a 404. A record that is waiting on the step
      // replaces the fallback.
      if (statusId.empty() || ladderText(*status, "currentStepId") == stepId) statusId = ladderText(*status, "id");
    }
  }
  if (statusId.empty()) return {404, Json{{"error", "No such approval step"}}};
  // A copy: the edits below reach the stored record only through the update near the end, so the
  // refusals in between leave it unchanged.
  Json status = *store.find(kApprovalStatuses, statusId);
  // A finished ladder has an empty currentStepId, so deciding one of its steps again ends here
  // too.
  if (ladderText(status, "currentStepId") != stepId) return {409, Json{{"error", "This step is not the current one"}}};
  const std::string decision = body.is_object() ? ladderText(body, "decision") : std::string();
  if (decision != "approve" && decision != "reject" && decision != "query") {
    return {400, Json{{"error", "Unknown decision"}}};
  }
  if (user && ladderText(status, "ownerId") == *user) {
    return {403, Json{{"error", "The raiser of an invoice cannot approve it"}}};
  }
  std::set<std::string> memberIds;
  std::set<std::string> roles;
  // One user may have several active memberships in the project, so the ids and roles of all of
  // them are collected. Roles are normalised here because the step's role is normalised before the
  // comparison.
  for (const Json* member : store.select("pmMembers", {{"assessment.id", Json(projectId)}})) {
    if (!user || ladderText(*member, "status") != "ACTIVE") continue;
    const Json* memberUser = findValue(*member, "user");
    if (memberUser == nullptr || ladderText(*memberUser, "id") != *user) continue;
    memberIds.insert(ladderText(*member, "id"));
    roles.insert(ladderTrimmedUpper(ladderText(*member, "role")));
  }
  // References into the status copy: changing the step below changes what is saved later.
  Json& steps = status["route"]["steps"];
  const auto at =
      std::find_if(steps.begin(), steps.end(), [&](const Json& step) { return ladderText(step, "id") == stepId; });
  // The search above cannot fail, since statusId was taken from a record that holds this step, so
  // the index is valid.
  const std::size_t index = static_cast<std::size_t>(at - steps.begin());
  Json& step = steps[index];
  const std::string approver = ladderApprover(step);
  std::string role = ladderText(step, "approverRole");
  const std::string wanted = ladderTrimmedUpper(role);
  // A named approver takes precedence, and holding the step's role is then not enough. Without
  // one, a blank role or the exact text "Approver" asks for no particular role, and any other role
  // must be among the caller's active ones.
  const bool allowed = !approver.empty() ? memberIds.contains(approver)
                                         : (wanted.empty() || role == "Approver" || roles.contains(wanted));
  if (!allowed) return {403, Json{{"error", "This step is not yours to decide"}}};

  const std::string invoiceId = ladderText(status, "invoiceId");
  // Taken from the status record, where submission stored it, so a later change of the invoice's
  // total does not alter which bands apply.
  const std::int64_t amount =
      findValue(status, "amount") && status["amount"].is_number_integer() ? status["amount"].get<std::int64_t>() : 0;
  step["status"] = decision == "approve" ? "APPROVED" : decision == "reject" ? "REJECTED" : "QUERIED";
  step["decidedAt"] = ladderMoment();
  if (const std::string note = ladderText(body, "note"); !note.empty()) step["decisionNote"] = note;
  std::string action = "approval.approved";
  if (decision == "approve") {
    // The search starts behind the decided step, so a step passed over earlier because of its band
    // is not revisited.
    const std::string next = ladderNextStep(steps, index + 1, amount);
    status["currentStepId"] = next;
    // No further step covers the amount, so approval is complete and both copies of the invoice's
    // status become POSTED.
    if (next.empty()) {
      status["fullyApproved"] = true;
      status["posted"] = true;
      status["invoiceStatus"] = "POSTED";
      ladderSetInvoiceStatus(store, invoiceId, "POSTED");
    }
  } else {
    // Rejecting or querying leaves later steps PENDING; it is the empty current step that stops
    // the ladder.
    status["currentStepId"] = "";
    status["invoiceStatus"] = decision == "reject" ? "REJECTED" : "QUERIED";
    ladderSetInvoiceStatus(store, invoiceId, status["invoiceStatus"].get<std::string>());
    action = decision == "reject" ? "approval.rejected" : "approval.queried";
  }
  // The set is sorted, so a caller with several roles is recorded under the alphabetically first:
  // of FINANCE and ADMIN, ADMIN.
  const std::string actorRole = roles.empty() ? std::string() : *roles.begin();
  const bool posted = status["currentStepId"] == "" && decision == "approve";
  const Json* saved = store.update(kApprovalStatuses, statusId, status);
  ladderAudit(store, projectId, invoiceId, action, actorRole, user);
  // The final approval leaves two events, the approval itself and then the posting.
  if (posted) ladderAudit(store, projectId, invoiceId, "invoice.posted", actorRole, user);
  return {200, *saved};
}

ApprovalLadderReply submitInvoiceForApproval(SeedStore& store, const std::string& projectId,
                                             const std::string& invoiceId, const Json& body,
                                             const std::optional<std::string>& user) {
  const std::string routeId = body.is_object() ? ladderText(body, "routeId") : std::string();
  const Json* route = store.find("financeApprovalRoutes", routeId);
  // A route of another project gets the same answer as an unknown one.
  if (route == nullptr || ladderText(*route, "projectId") != projectId) {
    return {404, Json{{"error", "No such approval route"}}};
  }
  const Json* invoice = store.find("financeInvoices", invoiceId);
  if (invoice == nullptr) return {404, Json{{"error", "No such invoice"}}};
  std::vector<const Json*> existing = store.select(kApprovalStatuses, {{"invoiceId", Json(invoiceId)}});
  // A record without a route does not block submission and is filled in below. Rejected and
  // queried invoices keep their route in the record, so they are refused here as well.
  if (!existing.empty() && findValue(*existing.front(), "route") != nullptr &&
      !existing.front()->at("route").is_null()) {
    return {409, Json{{"error", "The invoice is already on a route"}}};
  }
  Json copy = {{"id", routeId}, {"name", ladderText(*route, "name")}, {"entityType", "Invoice"}};
  copy["steps"] = Json::array();
  if (const Json* steps = findValue(*route, "steps"); steps && steps->is_array()) {
    // The steps are taken by value so that the project's route stays as it is. Their ids are kept,
    // which is why several status records can hold the same step id. Marks of earlier decisions
    // are removed.
    for (Json step : *steps) {
      step["status"] = "PENDING";
      step.erase("decidedAt");
      step.erase("decisionNote");
      copy["steps"].push_back(std::move(step));
    }
  }
  const Json* total = findValue(*invoice, "total");
  const std::int64_t amount = total && total->is_number_integer() ? total->get<std::int64_t>() : 0;
  // Braced initialisers run in order, so currentStepId is computed from the copy before the last
  // entry moves it away. If no band holds the amount, the current step is empty from the start.
  Json changes = {{"projectId", projectId},
                  {"invoiceId", invoiceId},
                  {"invoiceStatus", "PENDING_APPROVAL"},
                  {"amount", amount},
                  {"currentStepId", ladderNextStep(copy["steps"], 0, amount)},
                  {"fullyApproved", false},
                  {"posted", false},
                  {"route", std::move(copy)}};
  const Json* saved = nullptr;
  if (!existing.empty()) {
    saved = store.update(kApprovalStatuses, ladderText(*existing.front(), "id"), changes);
  } else {
    // Only a new record gets an id and an owner. The owner is the submitting user, whom
    // decideApprovalStep later bars from approving.
    changes["id"] = "approval-" + invoiceId;
    changes["ownerId"] = user.value_or("");
    saved = &store.create(kApprovalStatuses, changes);
  }
  ladderSetInvoiceStatus(store, invoiceId, "PENDING_APPROVAL");
  ladderAudit(store, projectId, invoiceId, "invoice.submitted", std::string(), user);
  return {200, *saved};
}

ApprovalLadderReply invoiceApprovalStatus(SeedStore& store, const std::string& projectId,
                                          const std::string& invoiceId) {
  std::vector<const Json*> existing = store.select(kApprovalStatuses, {{"invoiceId", Json(invoiceId)}});
  // A stored record is answered as it is, without looking at the invoice.
  if (!existing.empty()) return {200, *existing.front()};
  const Json* invoice = store.find("financeInvoices", invoiceId);
  if (invoice == nullptr) return {404, Json{{"error", "No such invoice"}}};
  const Json* total = findValue(*invoice, "total");
  const std::string status = ladderText(*invoice, "status");
  // Computed for this reply and not stored. Whether it is posted follows from the invoice's own
  // status, ignoring case and outer blanks.
  return {200, Json{{"projectId", projectId},
                    {"invoiceId", invoiceId},
                    {"invoiceStatus", status},
                    {"amount", total && total->is_number_integer() ? total->get<std::int64_t>() : 0},
                    {"currentStepId", ""},
                    {"fullyApproved", false},
                    {"posted", ladderTrimmedUpper(status) == "POSTED"}}};
}

}  // namespace tessarel::devbackend
