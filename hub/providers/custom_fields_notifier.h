#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/custom_field_definition.h"

namespace cadix {

// The custom field definitions of one project, in the server's order, created ones appended. Create, rename and
// delete change the list only after the server answered and raise its errors with the list as it was. Reorder is
// the one optimistic write: the new order is held at once, then each definition whose key is not its position gets
// it, one PUT at a time; a failed write is logged, the list fetched again (the server's order) and the error raised.
// A definition is never removed with DELETE, only marked deleted. Main loop only; each call takes the current HTTP
// client; after disposal an answer changes nothing.
class CustomFieldsNotifier
    : public tessarel::platform::AsyncNotifier<std::vector<std::shared_ptr<tessarel::CustomFieldDefinition>>>,
      public std::enable_shared_from_this<CustomFieldsNotifier> {
 public:
  using Field = std::shared_ptr<tessarel::CustomFieldDefinition>;
  using Fields = std::vector<Field>;

  explicit CustomFieldsNotifier(std::string projectId) : projectId_(std::move(projectId)) {}

  [[nodiscard]] tessarel::platform::Future<Fields> build() override;
  // Loading, then the list or the error; never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();
  // Takes one more than the largest key held (none counts as 0), or 0 for an empty list; "options" goes as one
  // JSON text, only when given and not empty.
  [[nodiscard]] tessarel::platform::Future<Field> createField(
      tessarel::CustomFieldType type, std::string name,
      std::optional<std::vector<tessarel::CustomFieldOption>> options = std::nullopt);
  // Merges the reply's members into `field` itself.
  [[nodiscard]] tessarel::platform::Future<void> renameField(Field field, std::string name);
  // An old index out of range does nothing; the new one is clamped to the list.
  [[nodiscard]] tessarel::platform::Future<void> reorderField(int oldIndex, int newIndex);
  [[nodiscard]] tessarel::platform::Future<void> deleteField(Field field);

  // The key a new definition takes after `fields`.
  [[nodiscard]] static std::int64_t nextOrderKey(const Fields& fields);

 private:
  using Self = std::weak_ptr<CustomFieldsNotifier>;

  [[nodiscard]] static tessarel::platform::Future<Fields> load(tessarel::platform::Ref ref, std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<void> reloading(Self self, tessarel::platform::Ref ref,
                                                                  std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<Field> creating(Self self, tessarel::platform::Ref ref,
                                                                  std::string projectId, tessarel::Json body);
  [[nodiscard]] static tessarel::platform::Future<void> renaming(Self self, tessarel::platform::Ref ref,
                                                                 std::string projectId, Field field, std::string name);
  [[nodiscard]] static tessarel::platform::Future<void> reordering(Self self, tessarel::platform::Ref ref,
                                                                   std::string projectId, Fields reordered);
  [[nodiscard]] static tessarel::platform::Future<void> deleting(Self self, tessarel::platform::Ref ref,
                                                                 std::string projectId, std::string fieldId);

  // The held list, empty while loading or failed.
  [[nodiscard]] Fields heldFields() const;

  std::string projectId_;
};

// One member per project id, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<CustomFieldsNotifier, std::string> customFieldsProvider;

}  // namespace cadix
