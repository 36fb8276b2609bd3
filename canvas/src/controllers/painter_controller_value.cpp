/*
 * Builds, copies and compares the canvas's value, whose four parts are held by shared pointer.
 * Copies are therefore cheap, and equality and hash go by the identity of the objects, not their
 * content.
 */
#include "canvas/src/controllers/painter_controller_value.h"

#include <functional>

#include "shared/src/theme/hash_combine.h"

namespace tessarel {

PainterControllerValue::PainterControllerValue(std::shared_ptr<const PainterSettings> settings, DrawableList drawables,
                                               std::shared_ptr<const BackgroundDrawable> background,
                                               std::shared_ptr<const ObjectDrawable> selectedObjectDrawable)
    : settings_(std::move(settings)),
      drawables_(std::make_shared<const DrawableList>(std::move(drawables))),
      background_(std::move(background)),
      selected_(std::move(selectedObjectDrawable)) {}

PainterControllerValue PainterControllerValue::copyWith(Changes changes) const {
  PainterControllerValue copy = *this;
  // The new list gets its own allocation, so values that share the old one are unaffected.
  if (changes.drawables) copy.drawables_ = std::make_shared<const DrawableList>(std::move(*changes.drawables));
  if (changes.selectedObjectDrawable) copy.selected_ = std::move(*changes.selectedObjectDrawable);
  if (changes.settings) copy.settings_ = std::move(*changes.settings);
  return copy;
}

bool PainterControllerValue::operator==(const PainterControllerValue& other) const {
  // The lists are walked only when the other parts match and the two values do not share one list.
  return settings_ == other.settings_ && background_ == other.background_ && selected_ == other.selected_ &&
         (drawables_ == other.drawables_ || *drawables_ == *other.drawables_);
}

std::size_t PainterControllerValue::hash() const {
  // Hashes the list's elements, not the list's own address, because equal values may hold separate
  // lists.
  std::size_t seed = 0;
  for (const DrawablePtr& drawable : *drawables_) hashCombine(seed, std::hash<const Drawable*>{}(drawable.get()));
  hashCombine(seed, std::hash<const Drawable*>{}(background_.get()));
  hashCombine(seed, std::hash<const PainterSettings*>{}(settings_.get()));
  hashCombine(seed, std::hash<const Drawable*>{}(selected_.get()));
  return seed;
}

}  // namespace tessarel
