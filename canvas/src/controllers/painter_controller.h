#pragma once

#include <memory>
#include <vector>

#include "canvas/src/controllers/actions/controller_action.h"
#include "canvas/src/controllers/events/painter_event.h"
#include "canvas/src/controllers/helpers/canvas_surface_key.h"
#include "canvas/src/controllers/helpers/matrix4.h"
#include "canvas/src/controllers/helpers/value_notifier.h"
#include "canvas/src/controllers/painter_controller_value.h"
#include "platform/async/stream.h"

namespace tessarel {

class PainterControllerContext;
class ShapeFactory;

// Owns the content of one drawing canvas. Every change of the drawable list is an undoable action; a change that
// continues the previous step (`newAction` false) merges into it, so a whole gesture is one undo step however
// many times it replaced its drawable. Listeners hear every new value synchronously, possibly several times in
// one operation, and nothing of a value equal to the current one; events come on `events` after the operation, on
// the main loop. Main loop only; the view that creates a controller owns it.
class PainterController : public ValueNotifier<PainterControllerValue> {
 public:
  using Actions = std::vector<std::shared_ptr<ControllerAction>>;

  explicit PainterController(PainterControllerValue value);

  // Stores `value` and tells the listeners, unless it equals the current value.
  void setValue(PainterControllerValue value);

  // The controller of the canvas around `context`, through its PainterControllerScope; fails with
  // std::logic_error for a view that is not inside a canvas.
  [[nodiscard]] static PainterController& of(const PainterControllerContext& context);

  // Changes only, for as long as the controller lives.
  [[nodiscard]] platform::Stream<std::shared_ptr<const PainterEvent>> events() const { return events_.stream(); }

  void addDrawables(DrawableList drawables, bool newAction = true);
  // True when `oldDrawable` was in the list; only then is a step recorded.
  bool replaceDrawable(const DrawablePtr& oldDrawable, const DrawablePtr& newDrawable, bool newAction = true);
  // True when the drawable was in the list; a new step is recorded either way.
  bool removeDrawable(const DrawablePtr& drawable);
  // The whole list becomes one group; a new step.
  void groupDrawables();
  // A new step.
  void clearDrawables();

  // Selects an object of the list, or clears the selection for null; a drawable not in the list is ignored.
  // Records no step.
  void selectObjectDrawable(const std::shared_ptr<const ObjectDrawable>& drawable);
  // With `isRemoved`, a selection that goes is announced as SelectedObjectDrawableRemovedEvent.
  void deselectObjectDrawable(bool isRemoved = false);
  [[nodiscard]] const std::shared_ptr<const ObjectDrawable>& selectedObjectDrawable() const {
    return value().selectedObjectDrawable();
  }

  // Replaces every drawable, in the list, the selection and the whole undo and redo history, with `map` of it, and
  // records no step: for a change of coordinates (the measured image resized), after which undo and redo go on
  // over the mapped drawables. `map` must give the same object for the same drawable on every call (memoise it),
  // so that steps still find the drawables they work on. Listeners hear the new list once.
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map);

  void undo();
  // Performs the most recently undone step again, without merging.
  void redo();
  [[nodiscard]] bool canUndo() const { return !doneActions_.empty(); }
  [[nodiscard]] bool canRedo() const { return !undoneActions_.empty(); }
  // Oldest first.
  [[nodiscard]] const Actions& doneActions() const { return doneActions_; }
  [[nodiscard]] const Actions& undoneActions() const { return undoneActions_; }

  // The current list; the next change replaces it, so a caller keeps a copy across changes.
  [[nodiscard]] const DrawableList& drawables() const { return value().drawables(); }
  [[nodiscard]] const PainterSettings& settings() const { return *value().settings(); }
  // Stores a new settings record, which always notifies.
  void setSettings(PainterSettings settings);
  // The shape settings' factory, or null.
  [[nodiscard]] const std::shared_ptr<const ShapeFactory>& shapeFactory() const;
  void setShapeFactory(std::shared_ptr<const ShapeFactory> factory);

  // The transformation of the canvas's viewer: the identity unless code sets it, since the canvas does not zoom.
  ValueNotifier<Matrix4> viewTransform{kIdentityMatrix4};

  // Where the canvas showing this controller keeps its drawing surface.
  [[nodiscard]] CanvasSurfaceKey& canvasSurfaceKey() { return canvasSurfaceKey_; }
  [[nodiscard]] const CanvasSurfaceKey& canvasSurfaceKey() const { return canvasSurfaceKey_; }

 private:
  void record(std::shared_ptr<ControllerAction> action, bool newAction);
  void mergeLastTwo();

  Actions doneActions_;
  Actions undoneActions_;
  platform::StreamController<std::shared_ptr<const PainterEvent>> events_{platform::StreamKind::broadcast};
  CanvasSurfaceKey canvasSurfaceKey_;
};

}  // namespace tessarel
