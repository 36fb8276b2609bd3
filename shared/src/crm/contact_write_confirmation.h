#pragma once

#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The two steps the contacts client adds around a create or an update (contacts_api.h).

// `payload` (a JSON object; anything else throws platform::ArgumentError named "payload") with "stage", "status"
// and "category" canonical (trimmed, upper-cased; removed when blank) and "legalName", "taxName", "taxNumber",
// "account", "paymentPeriod" and "areaOfService" trimmed (removed when blank). A stage, status or category that is
// no wire value throws platform::ArgumentError named after its key. Every other key stays as it is.
[[nodiscard]] Json normalizedContactPayload(Json payload);

// Confirms that the stored `contact` of a checked reply echoes every value of the normalised `payload` and honours
// its clear flags ("clearTitle", "clearMarketingCompany", "clearSupplierPreference", "clearInsurance",
// "clearLicense") and its texts sent as null (cleared); else throws FormatError "<operation> response missing matching
// submitted contact fields". The backend has stored the write by then: the caller is told that what it holds may no
// longer match.
void requireContactConfirmation(const Json& contact, const Json& payload, std::string_view operation);

}  // namespace tessarel
