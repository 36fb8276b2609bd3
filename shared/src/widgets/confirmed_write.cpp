/*
 * Puts a yes/no question before a write and looks at the container again once the answer is in.
 */
#include "shared/src/widgets/confirmed_write.h"

#include <utility>

#include "platform/state/provider_container.h"

namespace tessarel {

platform::Future<void> confirmThenWrite(Gtk::Widget& context, platform::ProviderContainer& container,
                                        ConfirmOptions options,
                                        std::function<void(platform::ProviderContainer&)> write) {
  platform::Future<bool> asking = confirm(context, std::move(options));
  const bool yes = co_await asking;
  // A container alive when asked may be disposed by now.
  if (!yes || container.isDisposed()) co_return;
  write(container);
}

}  // namespace tessarel
