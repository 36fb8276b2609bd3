#include "shared/src/models/export_response.h"

#include "platform/json/json_bounds.h"

namespace tessarel {

ExportResponse::ExportResponse(const Json& object) {
  expectObject(object, "ExportResponse");
  success_ = readBool(object, "success").value_or(false);
  message_ = readString(object, "message").value_or("");
  externalUrl_ = readString(object, "externalUrl");
  if (const Json* metadata = readObject(object, "metadata")) metadata_ = shallowValue(*metadata, "metadata");
}

FergusExportResponse::FergusExportResponse(const Json& object)
    : ExportResponse(object),
      fergusJobId_(readString(object, "fergusJobId")),
      fergusQuoteId_(readString(object, "fergusQuoteId")) {}

MyobExportResponse::MyobExportResponse(const Json& object)
    : ExportResponse(object), myobInvoiceUid_(readString(object, "myobInvoiceUid")) {
  (void)readString(object, "invoiceNumber");
}

}  // namespace tessarel
