#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The answer of an export to an outside business system. Immutable.
class ExportResponse {
 public:
  virtual ~ExportResponse() = default;

  [[nodiscard]] bool success() const { return success_; }
  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] const std::optional<std::string>& externalUrl() const { return externalUrl_; }
  [[nodiscard]] const Json& metadata() const { return metadata_; }
  // "<Kind>(success: true, message: ..., <kind's id field>: ..., externalUrl: ...)", "null" for what is unset.
  [[nodiscard]] virtual std::string toString() const = 0;

 protected:
  // "success" an optional boolean (false), "message" optional text (""), "externalUrl" optional text, "metadata" an
  // optional object (empty). Throws JsonTypeError.
  explicit ExportResponse(const Json& object);

 private:
  bool success_ = false;
  std::string message_;
  std::optional<std::string> externalUrl_;
  Json metadata_ = Json::object();
};

class FergusExportResponse final : public ExportResponse {
 public:
  [[nodiscard]] static FergusExportResponse fromJson(const Json& object) { return FergusExportResponse(object); }

  [[nodiscard]] const std::optional<std::string>& fergusJobId() const { return fergusJobId_; }
  [[nodiscard]] const std::optional<std::string>& fergusQuoteId() const { return fergusQuoteId_; }
  [[nodiscard]] std::string toString() const override;

 private:
  explicit FergusExportResponse(const Json& object);

  std::optional<std::string> fergusJobId_;
  std::optional<std::string> fergusQuoteId_;
};

class XeroExportResponse final : public ExportResponse {
 public:
  [[nodiscard]] static XeroExportResponse fromJson(const Json& object) { return XeroExportResponse(object); }

  [[nodiscard]] const std::optional<std::string>& xeroQuoteId() const { return xeroQuoteId_; }
  [[nodiscard]] const std::optional<std::string>& quoteNumber() const { return quoteNumber_; }
  [[nodiscard]] std::string toString() const override;

 private:
  explicit XeroExportResponse(const Json& object);

  std::optional<std::string> xeroQuoteId_;
  std::optional<std::string> quoteNumber_;
};

class QuickBooksExportResponse final : public ExportResponse {
 public:
  // "invoiceNumber" must be text or null too, and is not kept.
  [[nodiscard]] static QuickBooksExportResponse fromJson(const Json& object) {
    return QuickBooksExportResponse(object);
  }

  [[nodiscard]] const std::optional<std::string>& quickBooksInvoiceId() const { return quickBooksInvoiceId_; }
  [[nodiscard]] std::string toString() const override;

 private:
  explicit QuickBooksExportResponse(const Json& object);

  std::optional<std::string> quickBooksInvoiceId_;
};

class MyobExportResponse final : public ExportResponse {
 public:
  // "invoiceNumber" must be text or null too, and is not kept.
  [[nodiscard]] static MyobExportResponse fromJson(const Json& object) { return MyobExportResponse(object); }

  [[nodiscard]] const std::optional<std::string>& myobInvoiceUid() const { return myobInvoiceUid_; }
  [[nodiscard]] std::string toString() const override;

 private:
  explicit MyobExportResponse(const Json& object);

  std::optional<std::string> myobInvoiceUid_;
};

}  // namespace tessarel
