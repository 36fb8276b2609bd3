/*
 * Answers from the accounting and job systems are checked and copied out of JSON in the
 * constructors, after which only const accessors remain. The base constructor takes the shared
 * keys, then each derived class reads its own identifiers. Any value of the wrong type throws
 * during construction, so no partly read answer exists. The text forms all go through one helper.
 */
#include "shared/src/models/export_response.h"

#include "platform/json/json_bounds.h"

namespace tessarel {

namespace {

// The values are joined without quoting or escaping, so the result is for reading and not for
// parsing back: a message holding ", " looks like a further field, and an unset id looks the same
// as the text "null".
std::string exportResponseText(std::string_view kind, const ExportResponse& response, std::string_view idKey,
                               const std::optional<std::string>& id) {
  return std::string(kind) + "(success: " + (response.success() ? "true" : "false") +
         ", message: " + response.message() + ", " + std::string(idKey) + ": " + id.value_or("null") +
         ", externalUrl: " + response.externalUrl().value_or("null") + ")";
}

}  // namespace

ExportResponse::ExportResponse(const Json& object) {
  expectObject(object, "ExportResponse");
  success_ = readBool(object, "success").value_or(false);
  message_ = readString(object, "message").value_or("");
  externalUrl_ = readString(object, "externalUrl");
  if (const Json* metadata = readObject(object, "metadata")) metadata_ = shallowValue(*metadata, "metadata");
}

// The base is initialised first, so a wrong "success" is reported before a wrong "fergusJobId".
FergusExportResponse::FergusExportResponse(const Json& object)
    : ExportResponse(object),
      fergusJobId_(readString(object, "fergusJobId")),
      fergusQuoteId_(readString(object, "fergusQuoteId")) {}

// The invoice number is read only for the type check; dropping the call would let a number
// through.
MyobExportResponse::MyobExportResponse(const Json& object)
    : ExportResponse(object), myobInvoiceUid_(readString(object, "myobInvoiceUid")) {
  (void)readString(object, "invoiceNumber");
}

}  // namespace tessarel

namespace tessarel {

XeroExportResponse::XeroExportResponse(const Json& object)
    : ExportResponse(object),
      xeroQuoteId_(readString(object, "xeroQuoteId")),
      quoteNumber_(readString(object, "quoteNumber")) {}

QuickBooksExportResponse::QuickBooksExportResponse(const Json& object)
    : ExportResponse(object), quickBooksInvoiceId_(readString(object, "quickBooksInvoiceId")) {
  (void)readString(object, "invoiceNumber");
}

// Only the job id is shown; the quote id has to be read through its accessor.
std::string FergusExportResponse::toString() const {
  return exportResponseText("FergusExportResponse", *this, "fergusJobId", fergusJobId_);
}

std::string XeroExportResponse::toString() const {
  return exportResponseText("XeroExportResponse", *this, "xeroQuoteId", xeroQuoteId_);
}

std::string QuickBooksExportResponse::toString() const {
  return exportResponseText("QuickBooksExportResponse", *this, "quickBooksInvoiceId", quickBooksInvoiceId_);
}

std::string MyobExportResponse::toString() const {
  return exportResponseText("MyobExportResponse", *this, "myobInvoiceUid", myobInvoiceUid_);
}

}  // namespace tessarel
