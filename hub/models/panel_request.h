#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace cadix {

// The three layers of the module's panels, bottom to top.
enum class PanelLayer { context, inspector, sheet };

// The thirteen kinds of panel.
enum class PanelKind {
  programme,
  task,
  invoice,
  purchaseOrder,
  variation,
  claim,
  retention,
  payment,
  dailyLog,
  contact,
  documents,
  intercept,
  capture,
};

class PanelRequest;
using PanelRequestPtr = std::shared_ptr<const PanelRequest>;

// What a panel shows, immutable, with its one-line text form (its URL token): the panels of a location are the
// tokens of its "pane", "inspect" and "sheet" keys. Ids go into the token as they are. Two requests are equal
// when they are of one kind and their tokens are equal.
class PanelRequest {
 public:
  virtual ~PanelRequest() = default;

  [[nodiscard]] PanelKind kind() const { return kind_; }
  [[nodiscard]] PanelLayer layer() const;
  // The panel chrome's heading.
  [[nodiscard]] std::string_view title() const;
  [[nodiscard]] virtual std::string urlToken() const = 0;
  [[nodiscard]] std::size_t hash() const;

  // The request a token stands for in a layer, or null for a token of another layer, an unknown kind (kinds
  // compare exactly) or a wrong number of parts. Printing a request and parsing its token in its layer gives an
  // equal request, unless the token breaks these rules (an empty first id, an empty task id or intercept project).
  [[nodiscard]] static PanelRequestPtr parse(PanelLayer layer, std::string_view token);
  [[nodiscard]] static PanelRequestPtr contextFromToken(std::string_view token);
  [[nodiscard]] static PanelRequestPtr inspectorFromToken(std::string_view token);
  [[nodiscard]] static PanelRequestPtr sheetFromToken(std::string_view token);

  friend bool operator==(const PanelRequest& a, const PanelRequest& b) {
    return a.kind_ == b.kind_ && a.urlToken() == b.urlToken();
  }

 protected:
  explicit PanelRequest(PanelKind kind) : kind_(kind) {}

 private:
  PanelKind kind_;
};

// Equality of two held requests, none included.
[[nodiscard]] bool samePanelRequest(const PanelRequestPtr& a, const PanelRequestPtr& b);

struct ProgrammeContextPane final : PanelRequest {
  explicit ProgrammeContextPane(std::string projectId)
      : PanelRequest(PanelKind::programme), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string projectId;
};

// The project comes first here; every other two-part kind puts its own id first.
struct TaskPanel final : PanelRequest {
  TaskPanel(std::string projectId, std::string taskId)
      : PanelRequest(PanelKind::task), projectId(std::move(projectId)), taskId(std::move(taskId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string projectId, taskId;
};

struct InvoiceInspector final : PanelRequest {
  InvoiceInspector(std::string invoiceId, std::string projectId)
      : PanelRequest(PanelKind::invoice), invoiceId(std::move(invoiceId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string invoiceId, projectId;
};

struct PurchaseOrderInspector final : PanelRequest {
  PurchaseOrderInspector(std::string purchaseOrderId, std::string projectId)
      : PanelRequest(PanelKind::purchaseOrder),
        purchaseOrderId(std::move(purchaseOrderId)),
        projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string purchaseOrderId, projectId;
};

struct VariationInspector final : PanelRequest {
  VariationInspector(std::string variationId, std::string projectId)
      : PanelRequest(PanelKind::variation), variationId(std::move(variationId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string variationId, projectId;
};

struct ClaimInspector final : PanelRequest {
  ClaimInspector(std::string claimId, std::string projectId)
      : PanelRequest(PanelKind::claim), claimId(std::move(claimId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string claimId, projectId;
};

struct RetentionInspector final : PanelRequest {
  RetentionInspector(std::string retentionId, std::string projectId)
      : PanelRequest(PanelKind::retention), retentionId(std::move(retentionId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string retentionId, projectId;
};

// The project may be empty: a payment filed under none.
struct PaymentInspector final : PanelRequest {
  PaymentInspector(std::string paymentId, std::string projectId)
      : PanelRequest(PanelKind::payment), paymentId(std::move(paymentId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string paymentId, projectId;
};

struct DailyLogInspector final : PanelRequest {
  DailyLogInspector(std::string dailyLogId, std::string projectId)
      : PanelRequest(PanelKind::dailyLog), dailyLogId(std::move(dailyLogId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string dailyLogId, projectId;
};

struct ContactInspector final : PanelRequest {
  explicit ContactInspector(std::string contactId)
      : PanelRequest(PanelKind::contact), contactId(std::move(contactId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string contactId;
};

struct ProjectDocumentsInspector final : PanelRequest {
  explicit ProjectDocumentsInspector(std::string projectId)
      : PanelRequest(PanelKind::documents), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string projectId;
};

struct InterceptSheet final : PanelRequest {
  InterceptSheet(std::string proposalId, std::string projectId)
      : PanelRequest(PanelKind::intercept), proposalId(std::move(proposalId)), projectId(std::move(projectId)) {}
  [[nodiscard]] std::string urlToken() const override;
  std::string proposalId, projectId;
};

// The defaults of a new task, each possibly empty: its project, parent issue, day (an ISO date) and initial status
// (a status's wire text; empty starts it in the backlog).
struct CaptureSheet final : PanelRequest {
  CaptureSheet(std::string projectId, std::string parentId = {}, std::string day = {}, std::string status = {})
      : PanelRequest(PanelKind::capture),
        projectId(std::move(projectId)),
        parentId(std::move(parentId)),
        day(std::move(day)),
        status(std::move(status)) {}
  // The four fields joined with ":", empty ones dropped from the end while more than one remains: "capture:p1",
  // "capture:p1::2025-03-04".
  [[nodiscard]] std::string urlToken() const override;
  std::string projectId, parentId, day, status;
};

}  // namespace cadix

template <>
struct std::hash<cadix::PanelRequest> {
  std::size_t operator()(const cadix::PanelRequest& request) const { return request.hash(); }
};
