#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
template <class Key, class Value>
class SaveQueue;
}  // namespace platform
}  // namespace tessarel

namespace cadix {

// Where a value write goes: the project's issue list (the chips) or the issue's detail (the field section).
enum class CustomFieldWriteRoute { issueList, issueDetail };

struct CustomFieldWriteTarget {
  CustomFieldWriteRoute route = CustomFieldWriteRoute::issueList;
  std::string projectId;
  std::shared_ptr<tessarel::LineItem> issue;
};

// The custom field value writes of every issue, chips and field section alike. A write sends the whole
// customFieldValues text, so two quick edits that each built it from the issue they were shown would let the later
// drop the earlier. Instead each edit is held as a change (field id to value, or none to remove) under the issue's
// id; changes that arrive while a write runs are merged and go out together next; the text is built when its write
// starts, from the text the server last answered to this writer, else from the issue as its notifier holds it now.
// One write per issue at a time, in the application's SaveScope, so a write that started ends after its view went.
// A failed write is logged, toasted as "Failed to save field: " + the error through the toasts of the edits it
// carried, and dropped: the issue keeps the server's old value. Main loop only; `container` outlives this.
class CustomFieldValueWriter {
 public:
  using ErrorToast = std::function<void(const std::string&)>;

  explicit CustomFieldValueWriter(tessarel::platform::ProviderContainer& container);
  ~CustomFieldValueWriter();
  CustomFieldValueWriter(const CustomFieldValueWriter&) = delete;
  CustomFieldValueWriter& operator=(const CustomFieldValueWriter&) = delete;

  // Completes once the write carrying the change has ended; never fails. `toast` is called on failure while it
  // lives.
  [[nodiscard]] tessarel::platform::Future<void> save(CustomFieldWriteTarget target, std::string fieldId,
                                                      std::optional<tessarel::Json> value,
                                                      std::weak_ptr<ErrorToast> toast = {});
  // A write of the issue runs or waits.
  [[nodiscard]] bool busy(const std::string& issueId) const;

  struct Changes {
    CustomFieldWriteTarget target;
    std::vector<std::pair<std::string, std::optional<tessarel::Json>>> fields;
    std::vector<std::weak_ptr<ErrorToast>> toasts;
  };

  // `base` (a customFieldValues text, or none) with `fields` applied in order: {"v":1,"fields":{…}}.
  [[nodiscard]] static std::string applyChanges(
      const std::optional<std::string>& base,
      const std::vector<std::pair<std::string, std::optional<tessarel::Json>>>& fields);

  // What the queue's writes share with this writer: the container and the texts last answered.
  struct Shared;

 private:
  using Queue = tessarel::platform::SaveQueue<std::string, Changes>;

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<Queue> queue_;
};

// One for the life of the container.
extern const tessarel::platform::Provider<std::shared_ptr<CustomFieldValueWriter>> customFieldValueWriterProvider;

}  // namespace cadix
