/*
 * Converts panel requests to URL tokens and back. A token is the kind's prefix followed by its
 * fields, joined by colons, such as "task:p1:t1". Each request type writes its own fields in
 * urlToken, and parse must read them in the same order for a token to give back an equal request.
 * Parsing is tied to a layer, so a token of another layer gives null. Fields are joined as they
 * are, so the round trip relies on ids that hold no colon.
 */
#include "hub/models/panel_request.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace cadix {
namespace {

// What is fixed for a kind. parse and recordInspector spell the prefixes out again, so a prefix
// changed in the table has to be changed there too.
struct PanelKindFacts {
  PanelLayer layer;
  std::string_view prefix;
  std::string_view title;
};

// By PanelKind, in its order.
constexpr std::array<PanelKindFacts, 13> kPanelKinds{{
    {PanelLayer::context, "programme", "Programme baseline"},
    {PanelLayer::inspector, "task", "Task"},
    {PanelLayer::inspector, "invoice", "Invoice"},
    {PanelLayer::inspector, "po", "Purchase order"},
    {PanelLayer::inspector, "variation", "Variation"},
    {PanelLayer::inspector, "claim", "Progress claim"},
    {PanelLayer::inspector, "retention", "Retention"},
    {PanelLayer::inspector, "payment", "Payment"},
    {PanelLayer::inspector, "daily-log", "Daily log"},
    {PanelLayer::inspector, "contact", "Contact"},
    {PanelLayer::inspector, "documents", "Project documents"},
    {PanelLayer::sheet, "intercept", "Intercept"},
    {PanelLayer::sheet, "capture", "Add a task"},
}};

// The enum value is the index and is not checked, so a new PanelKind needs its row at the matching
// position and a larger array size.
const PanelKindFacts& factsOf(PanelKind kind) { return kPanelKinds[static_cast<std::size_t>(kind)]; }

std::string tokenOf(PanelKind kind, std::initializer_list<std::string_view> fields) {
  std::string token(factsOf(kind).prefix);
  for (const std::string_view field : fields) {
    token += ':';
    token += field;
  }
  return token;
}

// Empty parts are kept, because parse goes by position and count: "capture:p1::d1" gives four
// parts, the third of them empty. An empty token gives one empty part.
std::vector<std::string> splitAtColons(std::string_view token) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t colon = token.find(':');
    parts.emplace_back(token.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    token.remove_prefix(colon + 1);
  }
}

// The inspectors that carry their own id and then the project's.
PanelRequestPtr recordInspector(std::string_view kind, const std::string& id, const std::string& projectId) {
  // Null for an unknown prefix, which parse passes on as its own result.
  if (kind == "invoice") return std::make_shared<InvoiceInspector>(id, projectId);
  if (kind == "po") return std::make_shared<PurchaseOrderInspector>(id, projectId);
  if (kind == "variation") return std::make_shared<VariationInspector>(id, projectId);
  if (kind == "claim") return std::make_shared<ClaimInspector>(id, projectId);
  if (kind == "retention") return std::make_shared<RetentionInspector>(id, projectId);
  if (kind == "payment") return std::make_shared<PaymentInspector>(id, projectId);
  if (kind == "daily-log") return std::make_shared<DailyLogInspector>(id, projectId);
  return nullptr;
}

}  // namespace

PanelLayer PanelRequest::layer() const { return factsOf(kind_).layer; }

std::string_view PanelRequest::title() const { return factsOf(kind_).title; }

// Made from the kind and the token alone, so two requests that agree in both hash alike.
std::size_t PanelRequest::hash() const {
  const std::size_t token = std::hash<std::string>()(urlToken());
  return token ^ (static_cast<std::size_t>(kind_) + 0x9e3779b97f4a7c15ULL + (token << 6) + (token >> 2));
}

// Two null pointers count as the same request and one null never equals a request; past this check
// both can be dereferenced.
bool samePanelRequest(const PanelRequestPtr& a, const PanelRequestPtr& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

PanelRequestPtr PanelRequest::parse(PanelLayer layer, std::string_view token) {
  const std::vector<std::string> parts = splitAtColons(token);
  const std::size_t n = parts.size();
  // Each kind needs a non-empty first field, so "task" and "task:" both end here, and parts[1] is
  // only read once it is known to exist.
  if (n < 2 || parts[1].empty()) return nullptr;
  // Gives the empty string past the end, which lets a capture token leave out its last fields.
  const auto part = [&parts](std::size_t index) { return index < parts.size() ? parts[index] : std::string(); };
  const std::string& kind = parts[0];
  switch (layer) {
    case PanelLayer::sheet:
      if (kind == "intercept" && n == 3 && !parts[2].empty()) return std::make_shared<InterceptSheet>(part(1), part(2));
      // Two to five parts are accepted: "capture:p1" leaves parent, day and status empty.
      if (kind == "capture" && n <= 5) return std::make_shared<CaptureSheet>(part(1), part(2), part(3), part(4));
      return nullptr;
    case PanelLayer::inspector:
      if (kind == "task") {
        // A task's token has the project first and the task second, while the record inspectors
        // below carry their own id first.
        return n == 3 && !parts[2].empty() ? std::make_shared<TaskPanel>(part(1), part(2)) : nullptr;
      }
      if (kind == "contact") return n == 2 ? std::make_shared<ContactInspector>(part(1)) : nullptr;
      if (kind == "documents") return n == 2 ? std::make_shared<ProjectDocumentsInspector>(part(1)) : nullptr;
      // Only the number of parts is checked here, so "invoice:i1:" gives an inspector with an
      // empty project id.
      return n == 3 ? recordInspector(kind, part(1), part(2)) : nullptr;
    case PanelLayer::context:
      return kind == "programme" && n == 2 ? std::make_shared<ProgrammeContextPane>(part(1)) : nullptr;
  }
  return nullptr;
}

PanelRequestPtr PanelRequest::contextFromToken(std::string_view token) { return parse(PanelLayer::context, token); }
PanelRequestPtr PanelRequest::inspectorFromToken(std::string_view token) { return parse(PanelLayer::inspector, token); }
PanelRequestPtr PanelRequest::sheetFromToken(std::string_view token) { return parse(PanelLayer::sheet, token); }

std::string ProgrammeContextPane::urlToken() const { return tokenOf(kind(), {projectId}); }
std::string TaskPanel::urlToken() const { return tokenOf(kind(), {projectId, taskId}); }
std::string InvoiceInspector::urlToken() const { return tokenOf(kind(), {invoiceId, projectId}); }
std::string PurchaseOrderInspector::urlToken() const { return tokenOf(kind(), {purchaseOrderId, projectId}); }
std::string VariationInspector::urlToken() const { return tokenOf(kind(), {variationId, projectId}); }
std::string ClaimInspector::urlToken() const { return tokenOf(kind(), {claimId, projectId}); }
std::string RetentionInspector::urlToken() const { return tokenOf(kind(), {retentionId, projectId}); }
std::string PaymentInspector::urlToken() const { return tokenOf(kind(), {paymentId, projectId}); }
std::string DailyLogInspector::urlToken() const { return tokenOf(kind(), {dailyLogId, projectId}); }
std::string ContactInspector::urlToken() const { return tokenOf(kind(), {contactId}); }
std::string ProjectDocumentsInspector::urlToken() const { return tokenOf(kind(), {projectId}); }
std::string InterceptSheet::urlToken() const { return tokenOf(kind(), {proposalId, projectId}); }

std::string CaptureSheet::urlToken() const {
  // Trailing empty fields are dropped to shorten the token, while empty ones in the middle stay to
  // hold the positions: project "p1" with only the day "d1" gives "capture:p1::d1". The project is
  // kept even when empty, but parse turns such a token away.
  std::vector<std::string_view> fields{projectId, parentId, day, status};
  while (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  // Joined here in the format of tokenOf, whose braced list cannot take a number of fields known
  // only at run time.
  std::string token(factsOf(kind()).prefix);
  for (const std::string_view field : fields) {
    token += ':';
    token += field;
  }
  return token;
}

}  // namespace cadix
