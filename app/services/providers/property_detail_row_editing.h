#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/services/providers/property_detail_rows.h"
#include "platform/async/clock.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/property_type.h"

namespace tessarel {

// When one editable detail row saves: a double press starts editing; Enter, a tap outside or the loss of the focus
// end it, the type row only its pick, each edit saving once. The address row waits kTapOutsideDelay after a tap outside
// and kFocusLossDelay after the focus went, and saves nothing while a pick is younger than kPickGuard, so that the
// click on a suggestion is not read as the end of the edit. Knows no toolkit: the view reads its text through `text`
// and redraws on `onChange`. Timers run on the Clock and are cancelled with the object. Main loop only.
class DetailRowEditing {
 public:
  static constexpr std::chrono::milliseconds kPickGuard{100};
  static constexpr std::chrono::milliseconds kTapOutsideDelay{150};
  static constexpr std::chrono::milliseconds kFocusLossDelay{200};

  struct Hooks {
    // The editor's current text.
    std::function<std::string()> text;
    // Editing started or ended.
    std::function<void()> onChange;
    // An ended edit: the field's key and the value read from the text (or the picked type).
    std::function<void(std::string key, Json value)> onSave;
  };

  DetailRowEditing(EditableFieldType field, Hooks hooks);

  [[nodiscard]] EditableFieldType field() const { return field_; }
  [[nodiscard]] bool editing() const { return editing_; }
  [[nodiscard]] bool guardingPick() const { return selectingAddress_; }
  // Enter ends the edit in every editor but the description's, where it breaks the line.
  [[nodiscard]] bool enterSaves() const { return field_ != EditableFieldType::description; }

  // A double press: starts editing. A single press starts nothing.
  void doublePressed();
  // The host drew the row anew with the record's type while not editing.
  void setPickedType(PropertyType type) { pickedType_ = type; }
  void submitted();
  void tappedOutside();
  void focusLost();
  // The type row: the pick saves at once, also the same type again.
  void typePicked(PropertyType type);
  // The address row: a suggestion was picked; saves are held back for kPickGuard.
  void addressPicked();
  // The host's record has another address than before: a pick in flight is forgotten.
  void addressReplaced();

 private:
  void save();
  void later(std::chrono::milliseconds delay);

  EditableFieldType field_;
  Hooks hooks_;
  bool editing_ = false;
  bool selectingAddress_ = false;
  PropertyType pickedType_ = PropertyType::residential;
  platform::Timer guard_;
  platform::Timer delayedSave_;
};

}  // namespace tessarel
