#pragma once

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class CustomFieldDefinition;
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// Hands a started write to the card, which shows the issue again once it ended.
using CustomFieldFollow = std::function<void(tessarel::platform::Future<void>)>;

// One chip per custom field of the project under an issue's name, in the definitions' order, flowing onto more lines
// 4 px apart. Takes no space while the definitions load, failed or are none. Named "custom_field_chip_row". Main loop
// only; `container` outlives the row.
class CustomFieldChipRow : public Gtk::FlowBox {
 public:
  CustomFieldChipRow(tessarel::platform::ProviderContainer& container, std::string projectId,
                     std::shared_ptr<tessarel::LineItem> issue, CustomFieldFollow follow = {});
  ~CustomFieldChipRow() override;

 private:
  void show(const std::vector<std::shared_ptr<tessarel::CustomFieldDefinition>>* fields);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<tessarel::LineItem> issue_;
  CustomFieldFollow follow_;
  std::optional<std::vector<std::shared_ptr<tessarel::CustomFieldDefinition>>> fields_;
};

// A pill with the type's glyph, the field's name and its value (or "—"), tinted by whether a value is present; a tap
// opens the type's popover editor and saves its outcome through the project's issue list, behind the issue's other
// field writes. Named "custom_field_chip_" + the field's id. The chip changes nothing by itself: the new value shows
// when the issue is published anew.
class CustomFieldChip : public Gtk::Button {
 public:
  CustomFieldChip(tessarel::platform::ProviderContainer& container, std::string projectId,
                  std::shared_ptr<tessarel::LineItem> issue, std::shared_ptr<tessarel::CustomFieldDefinition> field,
                  std::optional<tessarel::Json> value, CustomFieldFollow follow);
  ~CustomFieldChip() override;

 private:
  [[nodiscard]] static tessarel::platform::Future<void> editing(CustomFieldChip* self,
                                                                tessarel::platform::CancellationToken alive);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<tessarel::LineItem> issue_;
  std::shared_ptr<tessarel::CustomFieldDefinition> field_;
  std::optional<tessarel::Json> value_;
  CustomFieldFollow follow_;
  std::shared_ptr<std::function<void(const std::string&)>> toast_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
