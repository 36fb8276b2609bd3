#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace cadix {

// A write of the module that is not safe to repeat (a POST of money above all) whose answer was lost fails as
// NotConfirmedError (shared/src/api/write_outcome.h: confirmedOrNot). Its control is not offered again until a read
// of what the write changes has found out whether it landed, and the user is told what the read found.

// What that read found.
enum class WriteFound { landed, missing, unknown };

// When `failure` is a write's lost answer (NotConfirmedError), what the user is told of it: its message alone, which
// says what the read after it found; none for any other failure.
[[nodiscard]] std::optional<std::string> unconfirmedText(const std::exception_ptr& failure);

// Runs `landed`, which reads afresh what the write changes (through the providers that show it, so every view of
// it follows) and says whether the write is there: landed or missing; unknown when the read fails (after the
// retries of the provider it reads). A cancellation ends it as a cancellation. Main loop only.
[[nodiscard]] tessarel::platform::Future<WriteFound> findOutWhetherLanded(
    std::function<tessarel::platform::Future<bool>()> landed);

// What the user is told, from the write's "The payment was not confirmed" and the place the read looked in, "the
// project's payments":
// - landed: "The payment was not confirmed, but the project's payments show it: it went through.";
// - missing: "The payment was not confirmed and the project's payments do not show it: it did not go through, so
//   you can try again.";
// - unknown: "The payment was not confirmed and the project's payments could not be read: check them before you try
//   again."
[[nodiscard]] std::string unconfirmedWriteText(const std::string& notConfirmed, const std::string& where,
                                               WriteFound found);

// Where the read after a lost answer looks ("the project's payments") and the read: whether what it read afresh holds
// the write. Made before the write is sent, so that it can compare with what was there before.
struct WriteLanding {
  // The write's NotConfirmedError text: "The payment was not confirmed".
  std::string notConfirmed;
  std::string where;
  std::function<tessarel::platform::Future<bool>()> landed;
};

// Awaits `write`, which sends one request not safe to repeat, and reads `landing` when its answer was lost
// (answerLost). Completes when the write is done: with none when its answer came, with the text telling what the read
// found when the read found the write. Fails as the write did otherwise, and when its answer was lost and the read
// did not find it, with the NotConfirmedError whose text says what the read found. Main loop only.
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> sendOnce(tessarel::platform::Future<void> write,
                                                                              WriteLanding landing);

// The ids of the records `provider` holds now, taken before a create is sent so that its lost answer can be looked
// for among the records that are new since; none when the provider holds no list yet (it is not read for this).
template <class P>
[[nodiscard]] std::optional<std::set<std::string>> cachedIds(tessarel::platform::ProviderContainer& container,
                                                             const P& provider) {
  if (!container.exists(provider)) return std::nullopt;
  const auto* records = container.read(provider).value();
  if (!records) return std::nullopt;
  std::set<std::string> ids;
  for (const auto& record : *records) ids.insert(record.id);
  return ids;
}

// Whether `records`, read afresh, hold one that `matches` and is not among `before` (any that matches when there
// is no before).
template <class T, class Match>
[[nodiscard]] bool holdsNew(const std::vector<T>& records, const std::optional<std::set<std::string>>& before,
                            Match matches) {
  for (const T& record : records) {
    if ((!before || !before->contains(record.id)) && matches(record)) return true;
  }
  return false;
}

}  // namespace cadix
