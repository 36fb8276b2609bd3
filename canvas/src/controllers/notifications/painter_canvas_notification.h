#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/controllers/drawables/object_drawable.h"

namespace tessarel {

// What the layers of a drawing canvas report to each other and to the host. A notification is a plain immutable
// value that its layer makes, hands up the chain of listeners above it (the text layer, the canvas page, the host's
// callbacks) and drops; a listener answers whether it handled it, which ends its way up. Main loop only.
class PainterCanvasNotification {
 public:
  virtual ~PainterCanvasNotification();

 protected:
  PainterCanvasNotification() = default;
};

// A notification about one drawable, typed by the subclass.
class DrawableNotification : public PainterCanvasNotification {
 protected:
  DrawableNotification() = default;
};

// A layer finished creating a drawable: the end of a shape drag or of a stroke.
class DrawableCreatedNotification final : public DrawableNotification {
 public:
  explicit DrawableCreatedNotification(DrawablePtr drawable) : drawable_(std::move(drawable)) {}
  [[nodiscard]] const DrawablePtr& drawable() const { return drawable_; }

 private:
  DrawablePtr drawable_;
};

// The text editor removed a text that was emptied.
class DrawableDeletedNotification final : public DrawableNotification {
 public:
  explicit DrawableDeletedNotification(DrawablePtr drawable) : drawable_(std::move(drawable)) {}
  [[nodiscard]] const DrawablePtr& drawable() const { return drawable_; }

 private:
  DrawablePtr drawable_;
};

// The text editor replaced a text by its edited copy, which this carries.
class DrawableEditedNotification final : public DrawableNotification {
 public:
  explicit DrawableEditedNotification(DrawablePtr drawable) : drawable_(std::move(drawable)) {}
  [[nodiscard]] const DrawablePtr& drawable() const { return drawable_; }

 private:
  DrawablePtr drawable_;
};

// The object layer selected an object, or cleared the selection (null).
class SelectedObjectDrawableUpdatedNotification final : public DrawableNotification {
 public:
  explicit SelectedObjectDrawableUpdatedNotification(std::shared_ptr<const ObjectDrawable> drawable)
      : drawable_(std::move(drawable)) {}
  [[nodiscard]] const std::shared_ptr<const ObjectDrawable>& drawable() const { return drawable_; }

 private:
  std::shared_ptr<const ObjectDrawable> drawable_;
};

// An object was tapped while it was selected already.
class ObjectDrawableReselectedNotification final : public DrawableNotification {
 public:
  explicit ObjectDrawableReselectedNotification(std::shared_ptr<const ObjectDrawable> drawable)
      : drawable_(std::move(drawable)) {}
  [[nodiscard]] const std::shared_ptr<const ObjectDrawable>& drawable() const { return drawable_; }

 private:
  std::shared_ptr<const ObjectDrawable> drawable_;
};

// The shape layer cleared the shape factory after a shape.
class SettingsUpdatedNotification final : public PainterCanvasNotification {};

}  // namespace tessarel
