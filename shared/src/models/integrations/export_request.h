#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// What the user chose for one export of an assessment to an outside system; toJson is the request body. Unset
// choices are left out of the body, never sent as null. Immutable once built.
class ExportRequest {
 public:
  explicit ExportRequest(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}
  virtual ~ExportRequest() = default;

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  [[nodiscard]] virtual Json toJson() const = 0;

 private:
  std::string assessmentId_;
};

// {"assessmentId", "overrides": {"customerId", "siteId", "jobId"}}: each id as the signed 64-bit integer its text
// holds (0 for a text that holds none or is out of range); "overrides" only when something is chosen.
class FergusExportRequest final : public ExportRequest {
 public:
  FergusExportRequest(std::string assessmentId, std::optional<std::string> customerId,
                      std::optional<std::string> siteId, std::optional<std::string> jobId)
      : ExportRequest(std::move(assessmentId)),
        customerId(std::move(customerId)),
        siteId(std::move(siteId)),
        jobId(std::move(jobId)) {}
  [[nodiscard]] Json toJson() const override;

  std::optional<std::string> customerId;
  std::optional<std::string> siteId;
  std::optional<std::string> jobId;
};

// Flat: {"assessmentId", "contactId", "accountCode", "taxType"}, texts as given.
class XeroExportRequest final : public ExportRequest {
 public:
  XeroExportRequest(std::string assessmentId, std::optional<std::string> contactId,
                    std::optional<std::string> accountCode, std::optional<std::string> taxType)
      : ExportRequest(std::move(assessmentId)),
        contactId(std::move(contactId)),
        accountCode(std::move(accountCode)),
        taxType(std::move(taxType)) {}
  [[nodiscard]] Json toJson() const override;

  std::optional<std::string> contactId;
  std::optional<std::string> accountCode;
  std::optional<std::string> taxType;
};

// {"assessmentId", "overrides": {"customerId", "itemId", "taxCodeRef", "groupBy"}}, texts as given.
class QuickBooksExportRequest final : public ExportRequest {
 public:
  QuickBooksExportRequest(std::string assessmentId, std::optional<std::string> customerId,
                          std::optional<std::string> itemId, std::optional<std::string> taxCodeRef,
                          std::optional<std::string> groupBy)
      : ExportRequest(std::move(assessmentId)),
        customerId(std::move(customerId)),
        itemId(std::move(itemId)),
        taxCodeRef(std::move(taxCodeRef)),
        groupBy(std::move(groupBy)) {}
  [[nodiscard]] Json toJson() const override;

  std::optional<std::string> customerId;
  std::optional<std::string> itemId;
  std::optional<std::string> taxCodeRef;
  std::optional<std::string> groupBy;
};

// {"assessmentId", "overrides": {"customerUid", "accountUid", "taxCodeUid", "groupBy"}}, texts as given.
class MyobExportRequest final : public ExportRequest {
 public:
  MyobExportRequest(std::string assessmentId, std::optional<std::string> customerUid,
                    std::optional<std::string> accountUid, std::optional<std::string> taxCodeUid,
                    std::optional<std::string> groupBy)
      : ExportRequest(std::move(assessmentId)),
        customerUid(std::move(customerUid)),
        accountUid(std::move(accountUid)),
        taxCodeUid(std::move(taxCodeUid)),
        groupBy(std::move(groupBy)) {}
  [[nodiscard]] Json toJson() const override;

  std::optional<std::string> customerUid;
  std::optional<std::string> accountUid;
  std::optional<std::string> taxCodeUid;
  std::optional<std::string> groupBy;
};

}  // namespace tessarel
