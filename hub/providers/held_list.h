#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/async_notifier.h"
#include "platform/state/async_value.h"
#include "platform/state/ref.h"

namespace cadix {

// What a write that the server accepted does to a list store: `change` is applied to the list held when the reply
// arrives (empty while the first load runs) and the result published as a new list, so two overlapping writes both
// survive. A store in the error state holds no list to change: it reloads instead, which brings the write's result,
// and the write still succeeds (a 2xx answer is never reported as a failure). Nothing happens to a disposed store.
// Main loop only.
template <class Notifier, class Change>
void publishAccepted(const std::shared_ptr<Notifier>& notifier, const tessarel::platform::Ref& ref, Change change) {
  using List = typename Notifier::Data;
  if (!notifier || !notifier->mounted() || !ref.mounted()) return;
  const tessarel::platform::AsyncValue<List>& current = notifier->state();
  if (current.hasError() && !current.isLoading()) {
    ref.invalidateSelf();
    return;
  }
  List list = current.value() ? *current.value() : List{};
  change(list);
  notifier->setState(tessarel::platform::AsyncValue<List>::data(std::move(list)));
}

// Every entry of `list` whose record has the id `id` is dropped.
template <class T>
void dropEveryWithId(std::vector<std::shared_ptr<T>>& list, const std::optional<std::string>& id) {
  std::erase_if(list, [&id](const std::shared_ptr<T>& entry) { return entry && entry->id == id; });
}

}  // namespace cadix
