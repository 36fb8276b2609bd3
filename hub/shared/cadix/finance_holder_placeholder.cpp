/*
 * Chooses the widget that stands in for finance data. Failure is tested before loading, since a
 * failed first load has both flags set and must show the error.
 */
#include "hub/shared/cadix/finance_holder_placeholder.h"

#include <utility>

#include "hub/shared/cadix/cadix_primitives.h"

namespace cadix {

Gtk::Widget* financeHolderPlaceholder(bool failed, bool loading, const std::string& message,
                                      const std::string& loadingLabel, std::function<void()> retry) {
  if (failed) return Gtk::make_managed<CadixHubError>(message, std::move(retry));
  if (loading) return Gtk::make_managed<CadixHubLoading>(loadingLabel);
  return nullptr;
}

}  // namespace cadix
