#include "app/services/providers/property_detail_row_editing.h"

#include <utility>

namespace tessarel {

DetailRowEditing::DetailRowEditing(EditableFieldType field, Hooks hooks) : field_(field), hooks_(std::move(hooks)) {}

void DetailRowEditing::doublePressed() {
  if (editing_) return;
  editing_ = true;
  if (hooks_.onChange) hooks_.onChange();
}

void DetailRowEditing::submitted() { save(); }

// The type row stays open until a pick: its list takes the focus while it is open.
void DetailRowEditing::tappedOutside() {
  if (field_ == EditableFieldType::propertyType) return;
  if (field_ == EditableFieldType::address) {
    later(kTapOutsideDelay);
  } else {
    save();
  }
}

void DetailRowEditing::focusLost() {
  if (!editing_ || field_ == EditableFieldType::propertyType) return;
  if (field_ == EditableFieldType::address) {
    later(kFocusLossDelay);
  } else {
    save();
  }
}

void DetailRowEditing::typePicked(PropertyType type) {
  pickedType_ = type;
  save();
}

void DetailRowEditing::addressPicked() {
  selectingAddress_ = true;
  guard_ = platform::Clock::current().timer(kPickGuard, [this] { selectingAddress_ = false; });
}

void DetailRowEditing::addressReplaced() {
  selectingAddress_ = false;
  guard_.cancel();
}

// A delayed end of an address edit saves unless a pick is still fresh, and ends the pick's hold either way.
void DetailRowEditing::later(std::chrono::milliseconds delay) {
  delayedSave_ = platform::Clock::current().timer(delay, [this] {
    if (!selectingAddress_) save();
    selectingAddress_ = false;
  });
}

void DetailRowEditing::save() {
  if (!editing_) return;
  if (field_ == EditableFieldType::address && selectingAddress_) return;
  editing_ = false;
  const std::string text = hooks_.text ? hooks_.text() : std::string();
  Json value = editedFieldValue(field_, text, pickedType_);
  if (hooks_.onChange) hooks_.onChange();
  if (hooks_.onSave) hooks_.onSave(editableFieldKey(field_), std::move(value));
}

}  // namespace tessarel
