/*
 * Lets canvas objects be selected, moved, scaled, turned and resized, and draws the frame and
 * handles of the selected one. hitTest sorts a pointer position into handle, body or background.
 * Handle drags share the start and end steps of a gesture on the body; scaling and turning share
 * its update too, while resizing computes its own replacement. Drawables are immutable, so an edit
 * hands the controller a new one, computed from the drawable stored when the gesture began.
 * didUpdate compares the selection with the frame shown and starts fades, which paint evaluates
 * against the clock.
 */
#include "canvas/src/views/object_widget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/helpers/border_box_shadow.h"
#include "canvas/src/controllers/helpers/object_hit_test.h"
#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter_controller.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Turns the point about the origin, from the x axis towards the y axis: (1, 0) by a quarter turn
// becomes (0, 1), which is clockwise on a canvas whose y grows downwards.
Point2D rotated(Point2D point, double angle) {
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

// Clamping gives 0 for a start still ahead of now and 1 for any time after the fade, so callers
// can go on asking about a finished animation.
double progressSince(platform::Clock::TimePoint start, platform::Clock::TimePoint now) {
  const double elapsed = std::chrono::duration<double>(now - start).count();
  const double total = std::chrono::duration<double>(ObjectWidget::kFadeDuration).count();
  return std::clamp(elapsed / total, 0.0, 1.0);
}

// A rectangle or an oval, for the side controls.
const Sized2DDrawable* resizable(const ObjectDrawable* drawable) {
  if (dynamic_cast<const RectangleDrawable*>(drawable) || dynamic_cast<const OvalDrawable*>(drawable)) {
    return static_cast<const Sized2DDrawable*>(drawable);
  }
  return nullptr;
}

// Whatever is not a rectangle is cast to an oval without a check, so call this only for a drawable
// that resizable accepts.
std::shared_ptr<const ObjectDrawable> resized(const ObjectDrawable& drawable, Point2D position, Size2D size) {
  if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(&drawable)) {
    return rectangle->copyWith({.position = position, .size = size});
  }
  return static_cast<const OvalDrawable&>(drawable).copyWith({.position = position, .size = size});
}

}  // namespace

// Undoes the object's placement: subtract its centre, turn back by its rotation, then move the
// origin to the box's top-left corner. For an unrotated 40 by 20 object at (100, 100) with margin
// 10, the canvas point (100, 100) becomes (30, 20), the middle of the 60 by 40 box.
Point2D ObjectWidget::BoxFrame::toLocal(Point2D canvasPoint) const {
  const Point2D local = rotated({canvasPoint.x - position.x, canvasPoint.y - position.y}, -rotation);
  return {local.x + objectSize.width / 2 + margin, local.y + objectSize.height / 2 + margin};
}

ObjectWidget::ObjectWidget(CanvasLayerHost host, Haptics haptics)
    : host_(std::move(host)), haptics_(std::move(haptics)) {
  didChangeDependencies();
  // The frame's fade and the zoom follow the controller from the first frame on.
  platform::runAfterFrame(scope_, [this] { subscribe(); });
}

// Both listeners capture this, so they are cancelled before the members go.
ObjectWidget::~ObjectWidget() { unsubscribe(); }

void ObjectWidget::didChangeDependencies() {
  PainterController& controller = PainterController::of(*host_.context);
  if (&controller == controller_) return;
  controller_ = &controller;
  // transformSource_ doubles as the mark that subscribe has run. Before that, changing the pointer
  // is enough, as the pending subscribe will use the controller current at that time; afterwards
  // the listeners have to move to the new one.
  if (transformSource_) {
    unsubscribe();
    subscribe();
  }
}

void ObjectWidget::subscribe() {
  events_ = controller().events().listen([this](const std::shared_ptr<const PainterEvent>&) {
    // Only a flag is set here, because didUpdate may still add a fade before the next paint; paint
    // then drops that one together with the older ones.
    skipNextFade_ = true;
    host_.rebuild();
  });
  // Set before onTransformUpdated runs below, which reads the matrix through this pointer and
  // would otherwise take the identity.
  transformSource_ = controller_;
  transformListener_ = controller().viewTransform.addListener([this] { onTransformUpdated(); });
  // A zoom set before the canvas showed counts too, not only the changes after.
  onTransformUpdated();
}

void ObjectWidget::unsubscribe() {
  events_.cancel();
  transformListener_.cancel();
  transformSource_ = nullptr;
}

// Selection is compared by index, not by drawable, so replacing the selected object during a drag
// does not restart its fade. Leaving the none mode of free-style drawing counts as having no
// selection.
void ObjectWidget::didUpdate() {
  const std::optional<std::size_t> selected = active() ? selectedIndex() : std::nullopt;
  if (selected == shownIndex_) return;
  const auto now = platform::Clock::current().now();
  if (shownIndex_) {
    const auto list = drawables();
    // The frame goes from where its fade-in stands; a frame whose object left fades at the object's last place.
    std::shared_ptr<const ObjectDrawable> last = *shownIndex_ < list.size() ? list[*shownIndex_] : nullptr;
    // The opacity must be read before shownIndex_ and shownSince_ change below, since it is
    // derived from both. An object deselected halfway through its fade-in is stored with 0.5 and
    // fades out from there, without first jumping to full opacity.
    if (last) fadingOut_.push_back({last, now, frameOpacity(*shownIndex_, now)});
  }
  shownIndex_ = selected;
  shownSince_ = now;
  shownFrom_ = 0;
}

bool ObjectWidget::active() const { return controller().settings().freeStyleSettings.mode == FreeStyleMode::none; }

// The indices used throughout the widget are positions in this filtered list, not in the
// controller's own: with a stroke, a rectangle and an oval, the rectangle has index 0. The list is
// built anew on each call, so an index holds only while the objects before it stay in place.
std::vector<std::shared_ptr<const ObjectDrawable>> ObjectWidget::drawables() const {
  std::vector<std::shared_ptr<const ObjectDrawable>> objects;
  for (const DrawablePtr& drawable : controller().drawables()) {
    if (auto object = std::dynamic_pointer_cast<const ObjectDrawable>(drawable)) objects.push_back(std::move(object));
  }
  return objects;
}

std::optional<ObjectEntry> ObjectWidget::entryAt(std::size_t index) const {
  auto list = drawables();
  if (index >= list.size()) return std::nullopt;
  return ObjectEntry{index, std::move(list[index])};
}

// The match is by pointer identity. A selected object that is no longer among the controller's
// drawables counts as no selection.
std::optional<std::size_t> ObjectWidget::selectedIndex() const {
  const auto& selected = controller().selectedObjectDrawable();
  if (!selected) return std::nullopt;
  const auto list = drawables();
  const auto found = std::find(list.begin(), list.end(), selected);
  if (found == list.end()) return std::nullopt;
  return static_cast<std::size_t>(found - list.begin());
}

Point2D ObjectWidget::center() const {
  const CanvasSurface* surface = controller().canvasSurfaceKey().currentSurface();
  if (!surface) return {};
  const Size2D size = surface->surfaceSize();
  return {size.width / 2, size.height / 2};
}

// Without a surface there is no width to limit an object by, so its size is measured unbounded.
double ObjectWidget::maxWidth() const {
  const CanvasSurface* surface = controller().canvasSurfaceKey().currentSurface();
  return surface ? surface->surfaceSize().width : std::numeric_limits<double>::infinity();
}

// Dividing by the zoom keeps handles the same size on screen: at zoom 2 a normal handle measures 5
// canvas units, which again covers 10 on screen.
double ObjectWidget::controlsSize() const {
  const ObjectSettings& settings = controller().settings().objectSettings;
  const bool enlarged = settings.enlargeControls && settings.enlargeControls();
  return (enlarged ? 20 : 10) / zoomFactor_;
}

ObjectWidget::BoxFrame ObjectWidget::frameOf(const ObjectDrawable& drawable) const {
  return {drawable.position(), drawable.rotationAngle(), drawable.getSize(maxWidth()), objectMargin()};
}

// The result is the handle's top-left corner in box coordinates, where the object itself starts at
// (P, P). With P 20, c 10 and a 100 by 50 object, control 0 lies at (10, 10) and ends at the
// object's corner, control 3 starts at (120, 70), and control 4 is centred on the top side from x
// 65 to 75.
Point2D ObjectWidget::controlOrigin(int control, Size2D objectSize) const {
  const double p = objectMargin();
  const double c = controlsSize();
  const double w = objectSize.width;
  const double h = objectSize.height;
  // Offsets from the box's edges: P − c from the left or top ends at the object's edge, and from the right or bottom
  // starts there.
  switch (control) {
    case 0:
      return {p - c, p - c};
    case 1:
      return {p - c, h + p};
    case 2:
      return {w + p, p - c};
    case 3:
      return {w + p, h + p};
    case 4:
      return {p + w / 2 - c / 2, p - c};
    case 5:
      return {p + w / 2 - c / 2, h + p};
    case 6:
      return {p - c, p + h / 2 - c / 2};
    default:
      return {w + p, p + h / 2 - c / 2};
  }
}

// Corner handles depend on a settings callback, and an unset callback hides them. Side handles
// depend on the object's type alone. Both hitTest and painting ask here, so a hidden handle cannot
// be grabbed.
bool ObjectWidget::controlShown(int control, const ObjectDrawable& drawable) const {
  if (control < 4) {
    const ObjectSettings& settings = controller().settings().objectSettings;
    return settings.showScaleRotationControls && settings.showScaleRotationControls();
  }
  return resizable(&drawable) != nullptr;
}

// An empty result means the widget is inactive and takes no pointer, while a default Hit means
// that it is active but no object lies under the point.
std::optional<ObjectWidget::Hit> ObjectWidget::hitTest(Point2D canvasPoint) const {
  if (!active()) return std::nullopt;
  const auto list = drawables();
  DrawableList objects(list.begin(), list.end());
  const auto hit = hitTestObjectDrawables(objects, canvasPoint, objectMargin(), maxWidth());
  if (!hit) return Hit{};
  const auto index = static_cast<std::size_t>(std::find(list.begin(), list.end(), hit) - list.begin());
  // Handles are tried only if the object found is the selected one, so a point where the hit test
  // finds another object yields that object's body.
  if (hit == controller().selectedObjectDrawable()) {
    const BoxFrame frame = frameOf(*hit);
    const Point2D local = frame.toLocal(canvasPoint);
    const double c = controlsSize();
    // The controls lie above the body, the later ones on top.
    for (int control = ObjectControlBox::kControlCount - 1; control >= 0; --control) {
      if (!controlShown(control, *hit)) continue;
      const Point2D origin = controlOrigin(control, frame.objectSize);
      // The left and top edges belong to the handle, the right and bottom ones do not, so two
      // handles that touch never both claim a point.
      if (local.x >= origin.x && local.y >= origin.y && local.x < origin.x + c && local.y < origin.y + c) {
        return Hit{Hit::Kind::control, index, control};
      }
    }
  }
  return Hit{Hit::Kind::body, index, -1};
}

std::string ObjectWidget::cursorFor(const std::optional<Hit>& hit) const {
  if (!hit || hit->kind == Hit::Kind::background) return {};
  if (hit->kind == Hit::Kind::body) return "all-scroll";
  if (hit->control == ObjectControlBox::kRotationControl && gestureRunning(hit->index)) return "grabbing";
  return ObjectControlBox::spec(hit->control).cursor;
}

// The comparison has to come before selectObjectDrawable, after which each tap would look like a
// reselection.
void ObjectWidget::tapDrawable(const std::shared_ptr<const ObjectDrawable>& drawable) {
  if (drawable == controller().selectedObjectDrawable()) {
    host_.dispatch(ObjectDrawableReselectedNotification(drawable));
  } else {
    host_.dispatch(SelectedObjectDrawableUpdatedNotification(drawable));
  }
  controller().selectObjectDrawable(drawable);
  host_.rebuild();
}

void ObjectWidget::onBackgroundTapped() {
  host_.dispatch(SelectedObjectDrawableUpdatedNotification(nullptr));
  controller().deselectObjectDrawable();
  host_.rebuild();
}

// The focal point arrives in the object's own turned axes, so it is rotated into the canvas's
// before being stored. onDrawableScaleUpdate does the same with the same start angle, which makes
// the two points comparable even when the object turns during the gesture.
void ObjectWidget::onDrawableScaleStart(const ObjectEntry& entry, const ScaleGestureDetails& details) {
  controller().selectObjectDrawable(entry.drawable);
  host_.rebuild();
  gestureStartDrawables_[entry.index] = entry.drawable;
  gestureStartFocalPoints_[entry.index] = rotated(details.focalPoint, entry.drawable->rotationAngle());
  // The gesture's undo step opens with the object replaced by itself; every later replacement merges into it.
  updateDrawable(entry.drawable, entry.drawable, true);
}

// Position, scale and angle are worked out from the drawable stored at the start, so rounding and
// snapping do not add up from one update to the next. entry.drawable is the object as it now
// stands, and it is what gets replaced. An update without a recorded start is ignored.
void ObjectWidget::onDrawableScaleUpdate(const ObjectEntry& entry, const ScaleGestureDetails& details) {
  const auto start = gestureStartDrawables_.find(entry.index);
  if (start == gestureStartDrawables_.end()) return;
  const ObjectDrawable& initial = *start->second;
  const auto focal = gestureStartFocalPoints_.find(entry.index);
  const Point2D startFocal = focal == gestureStartFocalPoints_.end() ? Point2D{} : focal->second;
  const double startAngle = initial.rotationAngle();
  const Point2D turned = rotated(details.focalPoint, startAngle);
  const Point2D position{initial.position().x - startFocal.x + turned.x,
                         initial.position().y - startFocal.y + turned.y};
  const double scale = initial.scale() * details.scale;
  // fmod keeps the sign of its first operand, so a negative result is shifted into the range from
  // 0 to a full turn that the assist angles cover: a start of 0.1 turned by -0.3 gives -0.2,
  // stored as about 6.08.
  double angle = std::fmod(startAngle + details.rotation, kTwoPi);
  if (angle < 0) angle += kTwoPi;

  const Point2D middle = center();
  std::optional<double> assistAngle;
  ObjectDrawableAssists assists;
  if (controller().settings().objectSettings.layoutAssist.enabled) {
    calculatePositionalAssists(entry.index, position, middle);
    assistAngle = calculateRotationalAssist(entry.index, angle);
    // The sets, not the latest distances, decide what snaps, because they remember an assist
    // engaged by an earlier update. They must therefore be read after both calculations above.
    for (const auto& [assist, indices] : assistedIndices_) {
      if (indices.contains(entry.index)) assists.insert(assist);
    }
    // One pointer never turns an object onto an assist angle.
    if (details.pointerCount < 2) assists.erase(ObjectDrawableAssist::rotation);
  }
  // The vertical assist fixes x and the horizontal one fixes y, so an object holding both sits in
  // the middle of the canvas.
  const Point2D snapped{assists.contains(ObjectDrawableAssist::vertical) ? middle.x : position.x,
                        assists.contains(ObjectDrawableAssist::horizontal) ? middle.y : position.y};
  // The last assist angle is a full turn, which fmod brings back to 0.
  if (assists.contains(ObjectDrawableAssist::rotation) && assistAngle) angle = std::fmod(*assistAngle, kTwoPi);
  updateDrawable(entry.drawable, entry.drawable->copyWith(
                                     {.assists = assists, .position = snapped, .rotation = angle, .scale = scale}));
}

// Clearing the index from the assist sets lets the next gesture engage, and give its haptic
// feedback, afresh. The object is looked up again by index because entry may hold an outdated
// drawable, and nothing is replaced if the index no longer exists.
void ObjectWidget::onDrawableScaleEnd(const ObjectEntry& entry) {
  gestureStartFocalPoints_.erase(entry.index);
  gestureStartDrawables_.erase(entry.index);
  for (auto& [assist, indices] : assistedIndices_) indices.erase(entry.index);
  const auto current = entryAt(entry.index);
  if (!current) return;
  updateDrawable(current->drawable, current->drawable->copyWith({.assists = ObjectDrawableAssists{}}));
}

// The object's own position serves as focal point, so the shared update scales it in place.
void ObjectWidget::onScaleControlPanStart(int control, const ObjectEntry& entry) {
  setPressed(control, true);
  onDrawableScaleStart(entry, {.focalPoint = entry.drawable->position(), .pointerCount = 1});
}

void ObjectWidget::onScaleControlPanUpdate(int control, const ObjectEntry& entry, Point2D local) {
  const auto start = gestureStartDrawables_.find(entry.index);
  if (start == gestureStartDrawables_.end()) return;
  const double x = ObjectControlBox::spec(control).mirrored ? -local.x : local.x;
  const double half = start->second->getSize(maxWidth()).width / 2;
  // The drag is measured against half the starting width, as the object grows about its centre:
  // with a width of 100, a pull of 25 outwards gives (25 + 50) / 50 = 1.5. A zero width would
  // divide by zero, so twice the drag is the factor there. The lower bound keeps a drag across the
  // centre from giving a zero or negative factor.
  const double factor = std::max(half != 0 ? (x + half) / half : 2 * x, ObjectDrawable::kMinScale);
  onDrawableScaleUpdate(entry, {.focalPoint = entry.drawable->position(), .scale = factor, .pointerCount = 1});
}

void ObjectWidget::onScaleControlPanEnd(int control, const ObjectEntry& entry) {
  setPressed(control, false);
  onDrawableScaleEnd(entry);
}

void ObjectWidget::onRotationControlPanStart(const ObjectEntry& entry) {
  setPressed(ObjectControlBox::kRotationControl, true);
  // Two pointers, so that the rotational assists apply.
  onDrawableScaleStart(entry, {.focalPoint = entry.drawable->position(), .pointerCount = 2});
}

void ObjectWidget::onRotationControlPanUpdate(const ObjectEntry& entry, Point2D local) {
  if (!gestureStartDrawables_.contains(entry.index)) return;
  const Size2D size = entry.drawable->getSize(maxWidth());
  const double w = size.width;
  const double h = size.height;
  // Compares the direction from the centre to the top-right corner with the direction to that
  // corner moved by the drag. Both use atan2 with x first, which falls as the pointer goes
  // clockwise, hence start minus current. For a 2 by 2 object dragged by (0, 2), 3π/4 - π/4 gives
  // a quarter turn clockwise.
  const double angle = std::atan2(w / 2, -h / 2) - std::atan2(local.x + w / 2, local.y - h / 2);
  onDrawableScaleUpdate(entry, {.focalPoint = entry.drawable->position(), .rotation = angle, .pointerCount = 2});
}

void ObjectWidget::onRotationControlPanEnd(const ObjectEntry& entry) {
  setPressed(ObjectControlBox::kRotationControl, false);
  onDrawableScaleEnd(entry);
}

void ObjectWidget::onResizeControlPanStart(int control, const ObjectEntry& entry) {
  setPressed(control, true);
  onDrawableScaleStart(entry, {.focalPoint = entry.drawable->position(), .pointerCount = 1});
}

void ObjectWidget::onResizeControlPanUpdate(int control, const ObjectEntry& entry, Point2D local) {
  const Sized2DDrawable* current = resizable(entry.drawable.get());
  const auto start = gestureStartDrawables_.find(entry.index);
  if (!current || start == gestureStartDrawables_.end()) return;
  const Sized2DDrawable* initial = resizable(start->second.get());
  if (!initial) return;
  const ObjectControlBox::Spec& spec = ObjectControlBox::spec(control);
  const bool vertical = spec.drag == ObjectControlBox::Drag::resizeHeight;
  const double v = (vertical ? local.y : local.x) * (spec.mirrored ? -1 : 1);
  // The drag is divided by the scale because size is kept unscaled: at scale 2, pulling the right
  // handle of a 100 wide object by 20 gives 110, which is 20 more as drawn. The centre then moves
  // by 10, half the drag. Pulling past the opposite edge stops at length 0.
  const double length =
      std::max(v / initial->scale() + (vertical ? initial->size().height : initial->size().width), 0.0);
  // The shift follows the raw pointer, so the edge opposite the dragged control stays where it is.
  const Point2D shift = rotated(vertical ? Point2D{0, local.y / 2} : Point2D{local.x / 2, 0}, initial->rotationAngle());
  const Point2D position{initial->position().x + shift.x, initial->position().y + shift.y};
  // Only the dragged dimension changes; the other is copied from the object as it now stands.
  const Size2D size = vertical ? Size2D{current->size().width, length} : Size2D{length, current->size().height};
  updateDrawable(entry.drawable, resized(*entry.drawable, position, size));
}

void ObjectWidget::onResizeControlPanEnd(int control, const ObjectEntry& entry) {
  setPressed(control, false);
  onDrawableScaleEnd(entry);
}

void ObjectWidget::onControlPanStart(int control, const ObjectEntry& entry) {
  switch (ObjectControlBox::spec(control).drag) {
    case ObjectControlBox::Drag::scale:
      onScaleControlPanStart(control, entry);
      break;
    case ObjectControlBox::Drag::rotate:
      onRotationControlPanStart(entry);
      break;
    default:
      onResizeControlPanStart(control, entry);
  }
}

void ObjectWidget::onControlPanUpdate(int control, const ObjectEntry& entry, Point2D local) {
  switch (ObjectControlBox::spec(control).drag) {
    case ObjectControlBox::Drag::scale:
      onScaleControlPanUpdate(control, entry, local);
      break;
    case ObjectControlBox::Drag::rotate:
      onRotationControlPanUpdate(entry, local);
      break;
    default:
      onResizeControlPanUpdate(control, entry, local);
  }
}

void ObjectWidget::onControlPanEnd(int control, const ObjectEntry& entry) {
  switch (ObjectControlBox::spec(control).drag) {
    case ObjectControlBox::Drag::scale:
      onScaleControlPanEnd(control, entry);
      break;
    case ObjectControlBox::Drag::rotate:
      onRotationControlPanEnd(entry);
      break;
    default:
      onResizeControlPanEnd(control, entry);
  }
}

// Two distances keep an object from flickering in and out near the middle. With an engage distance
// of 5 and a release distance of 10, it snaps below 5, stays held at 7, and is let go beyond 10;
// coming back to 7, it remains free until it is below 5 again. Haptic feedback comes on engaging
// only.
void ObjectWidget::calculatePositionalAssists(std::size_t index, Point2D position, Point2D center) {
  const ObjectLayoutAssistSettings& settings = controller().settings().objectSettings.layoutAssist;
  const auto follow = [&](ObjectDrawableAssist assist, double distance) {
    std::set<std::size_t>& held = assistedIndices_[assist];
    if (std::abs(distance) < settings.positionalEngageDistance && !held.contains(index)) {
      held.insert(index);
      haptics_(settings.hapticFeedback);
    } else if (std::abs(distance) > settings.positionalReleaseDistance && held.contains(index)) {
      held.erase(index);
    }
  };
  follow(ObjectDrawableAssist::horizontal, position.y - center.y);
  follow(ObjectDrawableAssist::vertical, position.x - center.x);
}

// Returns the lowest assist angle within the release angle, even when the assist is not held; the
// caller turns the object onto it only if the index is in the set. With engage 0.1 and release
// 0.2, the angle 0.9 returns π/4 (about 0.785) without engaging, 0.85 engages, 0.95 stays held,
// and 1.0 releases.
std::optional<double> ObjectWidget::calculateRotationalAssist(std::size_t index, double angle) {
  const ObjectLayoutAssistSettings& settings = controller().settings().objectSettings.layoutAssist;
  std::set<std::size_t>& held = assistedIndices_[ObjectDrawableAssist::rotation];
  std::optional<double> first;
  bool engaged = false;
  for (const double assist : assistAngles()) {
    const double distance = std::abs(angle - assist);
    if (distance >= settings.rotationalReleaseAngle) continue;
    if (!first) first = assist;
    if (distance < settings.rotationalEngageAngle) engaged = true;
  }
  if (!first) {
    held.erase(index);
    return std::nullopt;
  }
  if (engaged && !held.contains(index)) {
    held.insert(index);
    haptics_(settings.hapticFeedback);
  }
  return first;
}

// Nine angles, not eight: 0 and a full turn are both listed, so an object slightly short of a full
// turn is near an assist as well.
const std::vector<double>& ObjectWidget::assistAngles() {
  static const std::vector<double> kAngles = [] {
    std::vector<double> angles;
    for (int eighth = 0; eighth <= 8; ++eighth) angles.push_back(eighth * std::numbers::pi / 4);
    return angles;
  }();
  return kAngles;
}

void ObjectWidget::updateDrawable(const std::shared_ptr<const ObjectDrawable>& oldDrawable,
                                  const std::shared_ptr<const ObjectDrawable>& newDrawable, bool newAction) {
  controller().replaceDrawable(oldDrawable, newDrawable, newAction);
  host_.rebuild();
}

void ObjectWidget::onTransformUpdated() {
  const Matrix4& matrix = transformSource_ ? transformSource_->viewTransform.value() : kIdentityMatrix4;
  // The zoom is the length of elements 8 to 10, so a transformation has to scale the z axis along
  // with x and y to be noticed here. Elements 0, 0 and 2 give zoom 2.
  const double zoom = std::sqrt(matrix[8] * matrix[8] + matrix[9] * matrix[9] + matrix[10] * matrix[10]);
  // A degenerate transformation would make every handle infinitely large.
  zoomFactor_ = zoom > 0 ? zoom : 1.0;
  host_.rebuild();
}

void ObjectWidget::setPressed(int control, bool pressed) {
  const auto now = platform::Clock::current().now();
  ColorChange& change = controlColors_[control];
  // The colour now showing is computed from the old change before that is overwritten, so a handle
  // released halfway through its press blends back from the mixed colour without a jump.
  change = {controlColor(control, now), pressed ? pressedColor_ : kWhite, now};
  pressedControls_[control] = pressed;
  host_.rebuild();
}

// Any index but the shown one has opacity 0; frames fading out carry their own starting value in
// fadingOut_.
double ObjectWidget::frameOpacity(std::size_t index, platform::Clock::TimePoint now) const {
  if (shownIndex_ != index) return 0;
  return shownFrom_ + (1 - shownFrom_) * progressSince(shownSince_, now);
}

Color ObjectWidget::controlColor(int control, platform::Clock::TimePoint now) const {
  const ColorChange& change = controlColors_[control];
  return change.from.lerp(change.to, progressSince(change.start, now));
}

// Tells whether a later paint would look different through time alone. It changes nothing, and
// finished fades that paint has yet to remove do not count.
bool ObjectWidget::animating(platform::Clock::TimePoint now) const {
  if (shownIndex_ && progressSince(shownSince_, now) < 1) return true;
  for (const Fade& fade : fadingOut_) {
    if (progressSince(fade.start, now) < 1) return true;
  }
  return std::any_of(controlColors_.begin(), controlColors_.end(),
                     [now](const ColorChange& change) { return progressSince(change.start, now) < 1; });
}

void ObjectWidget::paint(cairo_t* cr, platform::Clock::TimePoint now) {
  // Fading frames hold the drawables as they were, so after a controller event they could outline
  // a place the object has left. The flag is cleared even when the widget is inactive, so it does
  // not cancel a later fade.
  if (skipNextFade_) {
    skipNextFade_ = false;
    fadingOut_.clear();
  }
  std::erase_if(fadingOut_, [now](const Fade& fade) { return progressSince(fade.start, now) >= 1; });
  if (!active()) return;
  // Old frames go first, so the current one lies on top. One stored with 0.6 is drawn at 0.3
  // halfway through.
  for (const Fade& fade : fadingOut_) {
    paintSelection(cr, *fade.drawable, fade.from * (1 - progressSince(fade.start, now)), false, now);
  }
  if (shownIndex_) {
    if (const auto entry = entryAt(*shownIndex_))
      paintSelection(cr, *entry->drawable, frameOpacity(*shownIndex_, now), true, now);
  }
}

// Handle colours are kept per control, not per object, so a frame fading out uses white and does
// not show a press on the current object's handles.
void ObjectWidget::paintSelection(cairo_t* cr, const ObjectDrawable& drawable, double opacity, bool current,
                                  platform::Clock::TimePoint now) const {
  if (opacity <= 0) return;
  const BoxFrame frame = frameOf(drawable);
  const double p = frame.margin;
  const double c = controlsSize();
  const double w = frame.objectSize.width;
  const double h = frame.objectSize.height;
  cairo_save(cr);
  cairo_translate(cr, drawable.position().x, drawable.position().y);
  cairo_rotate(cr, drawable.rotationAngle());
  // Box coordinates from here on.
  cairo_translate(cr, -(w / 2 + p), -(h / 2 + p));
  // Everything is drawn opaque into a group and blended once at the end. Applying the opacity to
  // each part would let the frame's line show through the handles during a fade.
  cairo_push_group(cr);

  // The frame, inset from the box by P − c/2, so it reaches c/2 beyond the object: a white border of 1/z inside it
  // over a black shadow blurred outside it only.
  const double inset = p - c / 2;
  const Rect2D box{inset, inset, w + 2 * p - inset, h + 2 * p - inset};
  BorderBoxShadow shadow;
  shadow.color = kBlack;
  shadow.blurRadius = 2 / zoomFactor_;
  shadow.borderBlurStyle = BlurStyle::outer;
  shadow.paint(cr, box);
  const double line = 1 / zoomFactor_;
  // Cairo centres a stroke on its path, so the path is moved in by half the line width to keep the
  // whole border inside the box. Like the handles, line and blur are divided by the zoom to look
  // the same at any magnification.
  cairo_rectangle(cr, box.left + line / 2, box.top + line / 2, box.right - box.left - line,
                  box.bottom - box.top - line);
  usePaint(cr, Paint{.color = kWhite, .strokeWidth = line, .style = PaintStyle::stroke});
  cairo_stroke(cr);

  // Painted in ascending order, so later handles cover earlier ones where a small object makes
  // them overlap; hitTest searches from the other end to match.
  for (int control = 0; control < ObjectControlBox::kControlCount; ++control) {
    if (!controlShown(control, drawable)) continue;
    const Point2D origin = controlOrigin(control, frame.objectSize);
    ObjectControlBox::paint(cr, {origin.x, origin.y, origin.x + c, origin.y + c}, ObjectControlBox::spec(control).shape,
                            current ? controlColor(control, now) : kWhite);
  }

  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

}  // namespace tessarel
