#pragma once

#include <string>

#include "shared/src/models/customer_quote.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ThemeData;

// The status chip of the quote views: the wire text in bold small type in the status's colour on a rounded fill of
// its background colour. Managed; named `name`, its label `name` + "_text".
[[nodiscard]] Gtk::Widget* makeCustomerQuoteStatusChip(CustomerQuoteStatus status, const ThemeData& theme,
                                                       const std::string& name);

}  // namespace tessarel
