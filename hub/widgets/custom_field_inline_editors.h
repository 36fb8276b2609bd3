#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class CustomFieldDefinition;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The field section's inline value editors. Each shows the value it is given and hands an edit to its save action
// (a value, or none to clear); the value shown changes only when the issue is published anew. Each is named
// "custom_field_editor_" + the field's id. Main loop only; `container` outlives them.
namespace cadix {

using CustomFieldSave = std::function<void(std::optional<tessarel::Json>)>;

// The value as small text ("—" faint without one); a tap opens a dense box with "Cancel" (the box back to the value)
// and "Save" or Enter (the trimmed text, none when blank). The box is filled once: a new value from elsewhere shows
// in the display, and reaches the box only through "Cancel". Parts "<name>_display", "<name>_entry",
// "<name>_cancel", "<name>_save".
class CustomFieldTextEditor : public Gtk::Box {
 public:
  CustomFieldTextEditor(std::string name, std::optional<tessarel::Json> value, CustomFieldSave save);
  ~CustomFieldTextEditor() override;

  // A new value from the issue: shown in the display, the box left as it is.
  void setValue(std::optional<tessarel::Json> value);
  [[nodiscard]] bool editing() const { return editing_; }

 protected:
  CustomFieldTextEditor(std::string name, std::optional<tessarel::Json> value, CustomFieldSave save, bool numeric);

 private:
  [[nodiscard]] std::string boxText() const;
  void showPart();
  void finish(bool save);

  bool numeric_;
  std::optional<tessarel::Json> value_;
  CustomFieldSave save_;
  bool editing_ = false;
  Gtk::Box display_;
  Gtk::Box form_;
  Gtk::Entry entry_;
  tessarel::platform::CancellationScope scope_;
};

// As the text editor, for numbers: the value's text form, only "[0-9.\-]" in the box, the text read locale-free as
// a real (none when it is no number).
class CustomFieldNumberEditor : public CustomFieldTextEditor {
 public:
  CustomFieldNumberEditor(std::string name, std::optional<tessarel::Json> value, CustomFieldSave save);
};

// One line of text that opens the field's popover editor (select lists, the user picker, the date editor) and hands
// its outcome to the save action. Part "<name>_line"; the date editor's cross "<name>_clear".
class CustomFieldTapEditor : public Gtk::Box {
 public:
  CustomFieldTapEditor(tessarel::platform::ProviderContainer& container, std::string projectId,
                       std::shared_ptr<tessarel::CustomFieldDefinition> field, std::optional<tessarel::Json> value,
                       CustomFieldSave save);
  ~CustomFieldTapEditor() override;

 private:
  [[nodiscard]] static tessarel::platform::Future<void> editing(CustomFieldTapEditor* self,
                                                                tessarel::platform::CancellationToken alive);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<tessarel::CustomFieldDefinition> field_;
  std::optional<tessarel::Json> value_;
  CustomFieldSave save_;
  Gtk::Widget* line_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

// Single (`multiple` false) or multiple choice; ignores taps while the field has no options.
class CustomFieldSelectEditor : public CustomFieldTapEditor {
 public:
  CustomFieldSelectEditor(tessarel::platform::ProviderContainer& container,
                          std::shared_ptr<tessarel::CustomFieldDefinition> field, std::optional<tessarel::Json> value,
                          CustomFieldSave save);
};

// The selected project users' names, "—" when none or all nameless.
class CustomFieldPeopleEditor : public CustomFieldTapEditor {
 public:
  CustomFieldPeopleEditor(tessarel::platform::ProviderContainer& container, std::string projectId,
                          std::shared_ptr<tessarel::CustomFieldDefinition> field, std::optional<tessarel::Json> value,
                          CustomFieldSave save);
};

// The date in the long form with a clear cross, or "—"; the editor opens titled "Select date".
class CustomFieldDateEditor : public CustomFieldTapEditor {
 public:
  CustomFieldDateEditor(tessarel::platform::ProviderContainer& container,
                        std::shared_ptr<tessarel::CustomFieldDefinition> field, std::optional<tessarel::Json> value,
                        CustomFieldSave save);
};

}  // namespace cadix
