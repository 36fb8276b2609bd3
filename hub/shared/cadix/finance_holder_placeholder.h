#pragma once

#include <functional>
#include <string>

#include "platform/state/async_value.h"

namespace Gtk {
class Widget;
}

namespace cadix {

// What a finance section or card shows in place of its data: the hub error block `failedPrefix` + the error with
// `retry` once a load has failed (and is not being retried), the hub loading row `loading` before the first value;
// null once there is a value to show, which a refresh keeps on screen. Managed. Main loop only.
[[nodiscard]] Gtk::Widget* financeHolderPlaceholder(bool failed, bool loading, const std::string& message,
                                                    const std::string& loadingLabel, std::function<void()> retry);

template <class T>
[[nodiscard]] Gtk::Widget* financeHolderPlaceholder(const tessarel::platform::AsyncValue<T>& value,
                                                    const std::string& failedPrefix, const std::string& loadingLabel,
                                                    std::function<void()> retry) {
  const bool failed = value.hasError() && !value.isLoading();
  return financeHolderPlaceholder(failed, !value.hasValue(), failed ? failedPrefix + value.error()->message() : "",
                                  loadingLabel, std::move(retry));
}

}  // namespace cadix
