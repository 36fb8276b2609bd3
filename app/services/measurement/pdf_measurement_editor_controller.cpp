/*
 * Keeps the annotations of one page as a list, with whole earlier lists as the undo and redo
 * history. An edit does not alter the selected annotation but puts a changed clone in its place,
 * so the lists can share the annotations that stayed the same. Single edits take a snapshot,
 * change the list and end in afterMutation, which notifies the listeners and reports the edit to
 * the owner. A drag runs from beginMove through any number of move or resize steps to endMove and
 * makes one undo step. Positions are fractions of the page, from 0 to 1.
 */
#include "app/services/measurement/pdf_measurement_editor_controller.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/async/clock.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel {

namespace {

Point2D shifted(Point2D point, Point2D delta) { return {point.x + delta.x, point.y + delta.y}; }

Rect2D shifted(const Rect2D& rect, Point2D delta) {
  return {rect.left + delta.x, rect.top + delta.y, rect.right + delta.x, rect.bottom + delta.y};
}

// Puts the edges in order whichever way a rectangle was drawn: one dragged from x 0.8 back to x
// 0.2 gets left 0.2 and right 0.8.
Rect2D ordered(const Rect2D& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
          std::max(rect.top, rect.bottom)};
}

// What a move must keep on the page; none for a kind the editor does not know.
std::optional<Rect2D> boundingBoxOf(const Annotation& annotation) {
  // Rectangles and ovals are put in order first, because keptOnPage needs the low edge before the
  // high one.
  if (const auto* line = dynamic_cast<const LinearAnnotation*>(&annotation)) return line->getBoundingBox();
  if (const auto* rect = dynamic_cast<const RectangleAnnotation*>(&annotation)) return ordered(rect->rectangle);
  if (const auto* oval = dynamic_cast<const OvalAnnotation*>(&annotation)) return ordered(oval->boundingRect);
  if (const auto* path = dynamic_cast<const FreeformAnnotation*>(&annotation)) return path->getBoundingBox();
  return std::nullopt;
}

// The shift on one axis that keeps [low, high] within 0..1; none when the span is wider than the page.
double keptOnPage(double delta, double low, double high) {
  // A span from 0.2 to 0.5 may move by -0.2 to 0.5, so a delta of 0.7 becomes 0.5. One that sticks
  // out, from -0.1 to 0.3, has 0.1 as its least shift and is pulled back onto the page even by a
  // delta of 0.
  const double least = -low;
  const double most = 1 - high;
  // Has to come before the clamp, as std::clamp is undefined when its lower bound exceeds the
  // upper one.
  if (least > most) return 0;
  return std::clamp(delta, least, most);
}

// Copies through the concrete type, so the fields of the derived class come along. The copy never
// counts as deleted, even if its source did.
template <class Kind>
std::shared_ptr<Kind> copyOf(const Kind& annotation) {
  auto copy = std::make_shared<Kind>(annotation);
  copy->deletedAt.reset();
  return copy;
}

}  // namespace

PdfMeasurementEditorController::PdfMeasurementEditorController(std::function<void()> onChanged)
    : onChanged_(std::move(onChanged)) {}

std::shared_ptr<Annotation> PdfMeasurementEditorController::copyWithId(const std::shared_ptr<Annotation>& annotation,
                                                                       std::string id) {
  std::shared_ptr<Annotation> copy = clone(annotation, {});
  // clone returns the same object for a kind it does not know. It is handed back as it is, since
  // writing the new id would change the caller's original.
  if (copy == annotation) return annotation;
  copy->id = std::move(id);
  copy->createdAt.reset();
  copy->updatedAt.reset();
  return copy;
}

platform::Subscription PdfMeasurementEditorController::addListener(std::function<void()> listener) {
  return notifications_.addListener(std::move(listener));
}

std::shared_ptr<Annotation> PdfMeasurementEditorController::selectedAnnotation() const {
  // Null without a selection, and also when the index lies past the end of the list.
  return hasValidSelection() ? annotations_[*selectedIndex_] : nullptr;
}

void PdfMeasurementEditorController::startSession(AnnotationList annotations, PdfMeasurementSession session) {
  // A new object instead of new values in the old one: whoever still shares the former session
  // keeps the values of its page. No edit is reported, so loading a page does not save it.
  session_ = std::make_shared<PdfMeasurementSession>(std::move(session));
  annotations_ = std::move(annotations);
  tool_ = PdfMeasureTool::select;
  clearHistory();
  notify();
}

void PdfMeasurementEditorController::endSession() {
  // An empty session, not a null pointer, because setScale writes through it unchecked.
  session_ = std::make_shared<PdfMeasurementSession>();
  annotations_ = {};
  clearHistory();
  notify();
}

// Changes the session only: the scale is no undo step, and the owner has to ask for a save itself.
void PdfMeasurementEditorController::setScale(std::optional<std::string> paperFormat,
                                              std::optional<double> scaleDenominator) {
  session_->paperFormat = std::move(paperFormat);
  session_->scaleDenominator = scaleDenominator;
  notify();
}

void PdfMeasurementEditorController::setTool(PdfMeasureTool tool) {
  // Choosing the current tool again keeps a half-drawn shape, which a real change discards.
  if (tool == tool_) return;
  tool_ = tool;
  clearDrafts();
  if (tool != PdfMeasureTool::select) selectedIndex_.reset();
  notify();
}

void PdfMeasurementEditorController::select(std::optional<std::size_t> index) {
  if (index == selectedIndex_) return;
  // The index is stored unchecked; the methods that use it go through hasValidSelection.
  selectedIndex_ = index;
  notify();
}

void PdfMeasurementEditorController::deleteSelected() {
  if (!hasValidSelection()) return;
  snapshot();
  annotations_.erase(annotations_.begin() + static_cast<std::ptrdiff_t>(*selectedIndex_));
  // The index would now name the next annotation: with 1 deleted from a, b, c, it would point at
  // c.
  selectedIndex_.reset();
  afterMutation();
}

void PdfMeasurementEditorController::renameSelected(std::optional<std::string> label) {
  if (!hasValidSelection()) return;
  snapshot();
  Changes changes;
  // The label is an optional within an optional. Filling the outer one tells clone to set the
  // label, and an empty inner one then removes it; an empty outer one would leave the label alone.
  changes.label.emplace(std::move(label));
  replaceSelected(clone(annotations_[*selectedIndex_], changes));
  afterMutation();
}

// The colour is kept for later drawings in any case. With a selection it also recolours that
// annotation, as an edit that can be undone and is reported; without one only the listeners hear
// of it.
void PdfMeasurementEditorController::setDrawColor(Color color) {
  const std::shared_ptr<Annotation> selected = selectedAnnotation();
  if (color == drawColor_ && (!selected || selected->paint.color == color.argb)) return;
  drawColor_ = color;
  if (!selected) {
    notify();
    return;
  }
  snapshot();
  AnnotationPaint paint = selected->paint;
  paint.color = color.argb;
  // Written as a negation so that NaN gets the default width as well as zero and negative values.
  if (!(paint.strokeWidth > 0)) paint.strokeWidth = kStrokeWidth;
  replaceSelected(clone(selected, {.paint = paint}));
  afterMutation();
}

void PdfMeasurementEditorController::closePolygon() {
  // Too few vertices leave the draft open, so the user can go on placing them.
  if (polygonVertices_.size() < 3) return;
  snapshot();
  auto polygon = std::make_shared<FreeformAnnotation>(newId(), newPaint(), polygonVertices_, true);
  polygon->referenceSize = pageSize_;
  polygon->metadata = Json{{"type", "polygon"}};
  annotations_.push_back(std::move(polygon));
  polygonVertices_.clear();
  polygonCursor_.reset();
  afterMutation();
}

// Undo and redo are the same step with the stacks swapped.
void PdfMeasurementEditorController::undo() { restoreFrom(undoStack_, redoStack_); }

void PdfMeasurementEditorController::redo() { restoreFrom(redoStack_, undoStack_); }

// Renames in place, throughout the current list, the history and a running drag, so that an undo
// after a save does not bring back an id the backend has replaced. Only listeners are notified:
// reporting an edit here would make each save that brings new ids cause another.
void PdfMeasurementEditorController::adoptAnnotationIds(const std::map<std::string, std::string>& newIds) {
  if (newIds.empty()) return;
  // The lists share their annotations: each object is renamed once, so that a chain of ids (a to b, b to c) cannot
  // rename a shared one twice.
  std::unordered_set<const Annotation*> visited;
  bool changed = false;
  const auto adopt = [&](const AnnotationList& list) {
    for (const std::shared_ptr<Annotation>& annotation : list) {
      if (!annotation || !visited.insert(annotation.get()).second || !annotation->id) continue;
      const auto found = newIds.find(*annotation->id);
      if (found == newIds.end() || found->second == *annotation->id) continue;
      annotation->id = found->second;
      changed = true;
    }
  };
  adopt(annotations_);
  for (const AnnotationList& entry : undoStack_) adopt(entry);
  for (const AnnotationList& entry : redoStack_) adopt(entry);
  if (moveSnapshot_) adopt(*moveSnapshot_);
  if (changed) notify();
}

void PdfMeasurementEditorController::beginDraft(Point2D point) {
  draftStart_ = point;
  draftEnd_ = point;
  notify();
}

void PdfMeasurementEditorController::updateDraft(Point2D point) {
  if (!draftStart_) return;
  draftEnd_ = point;
  notify();
}

void PdfMeasurementEditorController::commitDraft() {
  if (!draftStart_ || !draftEnd_) return;
  // Tested before the snapshot, so that a refused draft leaves no undo step and keeps the redo
  // stack.
  if (tool_ != PdfMeasureTool::line && tool_ != PdfMeasureTool::rectangle) return;
  snapshot();
  std::shared_ptr<Annotation> made;
  if (tool_ == PdfMeasureTool::line) {
    // A line keeps the direction it was drawn in, while a rectangle is stored with its edges in
    // order.
    made = std::make_shared<LinearAnnotation>(newId(), newPaint(), AnnotationType::line, *draftStart_, *draftEnd_);
  } else {
    made = std::make_shared<RectangleAnnotation>(
        newId(), newPaint(), ordered(Rect2D{draftStart_->x, draftStart_->y, draftEnd_->x, draftEnd_->y}));
  }
  made->referenceSize = pageSize_;
  annotations_.push_back(std::move(made));
  draftStart_.reset();
  draftEnd_.reset();
  afterMutation();
}

void PdfMeasurementEditorController::cancelDrafts() {
  if (!draftStart_ && polygonVertices_.empty()) return;
  clearDrafts();
  notify();
}

void PdfMeasurementEditorController::addPolygonVertex(Point2D point) {
  polygonVertices_.push_back(point);
  polygonCursor_ = point;
  notify();
}

void PdfMeasurementEditorController::updatePolygonCursor(Point2D point) {
  // Before the first vertex there is no open segment that could follow the pointer.
  if (polygonVertices_.empty()) return;
  polygonCursor_ = point;
  notify();
}

// The list is set aside here and not yet put on the undo stack: a press that moves nothing then
// leaves no empty undo step and does not clear redo.
void PdfMeasurementEditorController::beginMove() {
  moveSnapshot_ = annotations_;
  moved_ = false;
}

// The delta counts from the previous step, not from the start of the drag, because each step
// replaces the selection with its moved clone. The axes are limited separately, so a shape at the
// right edge still slides up and down.
void PdfMeasurementEditorController::translateSelected(Point2D delta) {
  if (!hasValidSelection()) return;
  const std::shared_ptr<Annotation>& selected = annotations_[*selectedIndex_];
  const std::optional<Rect2D> box = boundingBoxOf(*selected);
  if (!box) return;
  const Point2D kept{keptOnPage(delta.x, box->left, box->right), keptOnPage(delta.y, box->top, box->bottom)};
  if (kept.x == 0 && kept.y == 0) return;
  replaceSelected(clone(selected, {.delta = kept}));
  moved_ = true;
  notify();
}

// What a handle means depends on the kind: 0 and 1 are a line's start and end, 0 to 3 the corners
// of a rectangle or oval, and for a path it is the index of the vertex. The point is clamped
// first, so a handle dragged off the page stops at its edge.
void PdfMeasurementEditorController::resizeSelectedHandle(int handle, Point2D point) {
  if (!hasValidSelection()) return;
  const std::shared_ptr<Annotation>& selected = annotations_[*selectedIndex_];
  point = {std::clamp(point.x, 0.0, 1.0), std::clamp(point.y, 0.0, 1.0)};
  std::shared_ptr<Annotation> reshaped;
  if (dynamic_cast<const LinearAnnotation*>(selected.get())) {
    if (handle == 0) reshaped = clone(selected, {.startPoint = point});
    if (handle == 1) reshaped = clone(selected, {.endPoint = point});
  } else if (const auto* rect = dynamic_cast<const RectangleAnnotation*>(selected.get())) {
    reshaped = clone(selected, {.rectangle = resizeRect(rect->rectangle, handle, point)});
  } else if (const auto* oval = dynamic_cast<const OvalAnnotation*>(selected.get())) {
    if (handle >= 0 && handle <= 3) {
      reshaped = clone(selected, {.boundingRect = resizeRect(oval->boundingRect, handle, point)});
    }
  } else if (const auto* path = dynamic_cast<const FreeformAnnotation*>(selected.get())) {
    if (handle >= 0 && static_cast<std::size_t>(handle) < path->points.size()) {
      std::vector<Point2D> points = path->points;
      points[static_cast<std::size_t>(handle)] = point;
      reshaped = clone(selected, {.points = std::move(points)});
    }
  }
  // Reached with nothing made for an unknown kind or a handle the line, oval or path does not
  // have; the drag then does not count as moved.
  if (!reshaped) return;
  replaceSelected(std::move(reshaped));
  moved_ = true;
  notify();
}

void PdfMeasurementEditorController::endMove() {
  // Taking the snapshot out ends the drag even if nothing moved, so a second call finds nothing to
  // record.
  std::optional<AnnotationList> before = std::exchange(moveSnapshot_, std::nullopt);
  if (!moved_ || !before) return;
  undoStack_.push_back(std::move(*before));
  redoStack_.clear();
  moved_ = false;
  // Listeners heard of every step already; the owner hears of the drag once, here, so it is saved
  // as one edit.
  if (onChanged_) onChanged_();
}

// Returns a copy with the given changes; a given part wins over the delta. When a line's start is
// dragged, startPoint is replaced and the end is shifted by the zero delta, so it stays put. An
// unknown kind comes back as the same object with no change applied.
std::shared_ptr<Annotation> PdfMeasurementEditorController::clone(const std::shared_ptr<Annotation>& annotation,
                                                                  const Changes& changes) {
  std::shared_ptr<Annotation> copy;
  if (const auto* line = dynamic_cast<const LinearAnnotation*>(annotation.get())) {
    auto made = copyOf(*line);
    made->startPoint = changes.startPoint.value_or(shifted(line->startPoint, changes.delta));
    made->endPoint = changes.endPoint.value_or(shifted(line->endPoint, changes.delta));
    copy = std::move(made);
  } else if (const auto* rect = dynamic_cast<const RectangleAnnotation*>(annotation.get())) {
    auto made = copyOf(*rect);
    made->rectangle = changes.rectangle.value_or(shifted(rect->rectangle, changes.delta));
    copy = std::move(made);
  } else if (const auto* oval = dynamic_cast<const OvalAnnotation*>(annotation.get())) {
    auto made = copyOf(*oval);
    made->boundingRect = changes.boundingRect.value_or(shifted(oval->boundingRect, changes.delta));
    copy = std::move(made);
  } else if (const auto* path = dynamic_cast<const FreeformAnnotation*>(annotation.get())) {
    auto made = copyOf(*path);
    if (changes.points) {
      made->points = *changes.points;
    } else if (changes.delta.x != 0 || changes.delta.y != 0) {
      for (Point2D& point : made->points) point = shifted(point, changes.delta);
    }
    copy = std::move(made);
  } else {
    return annotation;
  }
  if (changes.paint) copy->paint = *changes.paint;
  if (changes.label) copy->label = *changes.label;
  return copy;
}

// Even handles move the left edge and odd ones the right; 0 and 1 move the top, 2 and 3 the
// bottom. The opposite corner stays fixed, and the result is put in order in case the drag crossed
// it. Other numbers move no edge.
Rect2D PdfMeasurementEditorController::resizeRect(Rect2D rect, int handle, Point2D point) {
  switch (handle) {
    case 0:
      rect.left = point.x;
      rect.top = point.y;
      break;
    case 1:
      rect.right = point.x;
      rect.top = point.y;
      break;
    case 2:
      rect.left = point.x;
      rect.bottom = point.y;
      break;
    case 3:
      rect.right = point.x;
      rect.bottom = point.y;
      break;
    default:
      break;
  }
  return ordered(rect);
}

bool PdfMeasurementEditorController::hasValidSelection() const {
  return selectedIndex_ && *selectedIndex_ < annotations_.size();
}

// Joins the length of the list and the time in milliseconds: with three annotations present the id
// starts with "annotation_3_". It serves until a save brings the backend's id. Callers take it
// before they append.
std::string PdfMeasurementEditorController::newId() const {
  return "annotation_" + std::to_string(annotations_.size()) + "_" +
         std::to_string(platform::Clock::current().wallMillis());
}

AnnotationPaint PdfMeasurementEditorController::newPaint() const {
  return {.color = drawColor_.argb, .strokeWidth = kStrokeWidth, .style = PaintStyle::stroke};
}

// Needs a valid selection, which the callers check. Only the pointer in this list changes, so
// history lists keep the former annotation.
void PdfMeasurementEditorController::replaceSelected(std::shared_ptr<Annotation> annotation) {
  annotations_[*selectedIndex_] = std::move(annotation);
}

// With A and B on the undo stack and C current, an undo makes B current, leaves A on the stack and
// puts C on the redo stack. The selection goes because its index may not fit the restored list.
// The step counts as an edit, so it is saved too.
void PdfMeasurementEditorController::restoreFrom(std::vector<AnnotationList>& from, std::vector<AnnotationList>& to) {
  if (from.empty()) return;
  to.push_back(annotations_);
  annotations_ = std::move(from.back());
  from.pop_back();
  selectedIndex_.reset();
  clearDrafts();
  afterMutation();
}

// Must run before the change it makes undoable. Redo is cleared because its lists continue from a
// state this edit leaves behind.
void PdfMeasurementEditorController::snapshot() {
  undoStack_.push_back(annotations_);
  redoStack_.clear();
}

// Closes a completed edit. Passing changes such as drafts, the selection or the tool call notify
// alone and so start no save.
void PdfMeasurementEditorController::afterMutation() {
  notify();
  if (onChanged_) onChanged_();
}

void PdfMeasurementEditorController::clearDrafts() {
  draftStart_.reset();
  draftEnd_.reset();
  polygonVertices_.clear();
  polygonCursor_.reset();
}

// Run whenever a session starts or ends: an undo list kept from the page before would put its
// annotations on the new one.
void PdfMeasurementEditorController::clearHistory() {
  selectedIndex_.reset();
  clearDrafts();
  undoStack_.clear();
  redoStack_.clear();
  moveSnapshot_.reset();
  moved_ = false;
}

// The number carries no meaning; counting up gives each notification a new value.
void PdfMeasurementEditorController::notify() { notifications_.setValue(notifications_.value() + 1); }

}  // namespace tessarel
