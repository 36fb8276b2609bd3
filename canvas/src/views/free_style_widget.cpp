/*
 * Turns the pointer's path into a single drawable that grows while the pointer is down. The
 * detector's callbacks drive it: down adds a one-point stroke to the controller, each move
 * replaces that stroke with a copy one point longer, and up reports the result. currentStroke_
 * links the three steps, and it is null whenever no stroke is open.
 */
#include "canvas/src/views/free_style_widget.h"

#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

// The callbacks capture this, so the widget must stay at one address while the detector can call
// them.
FreeStyleWidget::FreeStyleWidget(CanvasLayerHost host)
    : host_(std::move(host)),
      detector_({.onDown = [this](Point2D position) { handleHorizontalDragDown(position); },
                 .onMove = [this](Point2D position) { handleHorizontalDragUpdate(position); },
                 .onUp = [this] { handleHorizontalDragUp(); }}) {
  didChangeDependencies();
}

void FreeStyleWidget::didChangeDependencies() { controller_ = &PainterController::of(*host_.context); }

void FreeStyleWidget::didUpdate() {
  if (capturing() || !detector_.isTracking()) return;
  detector_.reset();
  handleHorizontalDragUp();
}

bool FreeStyleWidget::capturing() const {
  const PainterSettings& settings = controller_->settings();
  return settings.freeStyleSettings.mode != FreeStyleMode::none && !settings.shapeSettings.factory;
}

void FreeStyleWidget::handleHorizontalDragDown(Point2D position) {
  // A second down during a stroke is ignored; overwriting currentStroke_ would leave the first
  // stroke unreported.
  if (currentStroke_) return;
  const FreeStyleSettings& settings = controller_->settings().freeStyleSettings;
  std::shared_ptr<const PathDrawable> stroke;
  switch (settings.mode) {
    case FreeStyleMode::draw:
      stroke = std::make_shared<const FreeStyleDrawable>(PathPoints{position}, settings.strokeWidth, settings.color);
      controller_->addDrawables({stroke});
      break;
    case FreeStyleMode::erase:
      // The eraser clears only within the group it is added to, and undoing it undoes the grouping too.
      controller_->groupDrawables();
      stroke = std::make_shared<const EraseDrawable>(PathPoints{position}, settings.strokeWidth);
      controller_->addDrawables({stroke}, false);
      break;
    case FreeStyleMode::none:
      return;
  }
  currentStroke_ = std::move(stroke);
}

void FreeStyleWidget::handleHorizontalDragUpdate(Point2D position) {
  if (!currentStroke_) return;
  auto longer = currentStroke_->copyWith(currentStroke_->path().appended(position));
  controller_->replaceDrawable(currentStroke_, longer, false);
  // The copy is now what the controller holds, so the next move must name it as the one to
  // replace.
  currentStroke_ = std::move(longer);
}

void FreeStyleWidget::handleHorizontalDragUp() {
  // A lifted pointer without a stroke (the mode was none when it went down) reports nothing.
  if (!currentStroke_) return;
  // The stroke is closed before dispatching, so a handler that calls back into the widget finds
  // none open.
  const DrawablePtr stroke = std::move(currentStroke_);
  currentStroke_ = nullptr;
  host_.dispatch(DrawableCreatedNotification(stroke));
}

}  // namespace tessarel
