/*
 * Shows one image enlarged, with damage tags above it and a mode for drawing a new box. The frame
 * is built once; after that, changes of the assessment's detail state refill the tag row and the
 * viewer, while a change of box mode refills the toggle and the viewer. The tags come from the
 * live state, but the image and the boxes on it come from the inputs given at opening. User
 * actions go out through the callbacks in those inputs, and closing is left to the owner.
 */
#include "app/screens/assessments/enlarged_main_content_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/main_content.h"
#include "app/screens/assessments/widgets/image_views/damage_tags.h"
#include "app/screens/assessments/widgets/image_views/image_viewer.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_state.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

// buildFrame() has to come before the binding, because the callback fills `tags_` and `viewer_`,
// which are null until the frame exists.
EnlargedMainContentDialog::EnlargedMainContentDialog(platform::ProviderContainer& container,
                                                     EnlargedMainContentInputs inputs, std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      inputs_(std::move(inputs)),
      onClose_(std::move(onClose)) {
  set_name("enlarged_main_content_dialog");
  buildFrame();
  // The tag row follows the live damage items and selection; the image stays the one it opened with.
  platform::bindProvider(*this, container_, assessmentDetailControllerProvider(inputs_.assessmentId),
                         [this](const AssessmentDetailState&) {
                           bindTags();
                           bindViewer();
                         });
}

// Cancelling the scope marks the token held by the registered exit operation, which the owner may
// still keep and call after the dialog is gone.
EnlargedMainContentDialog::~EnlargedMainContentDialog() { scope_.cancel(); }

// The first draw serves as the sign that the dialog is on screen. `registered_` is set before the
// work is queued, so further draws don't register again.
bool EnlargedMainContentDialog::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!registered_) {
    registered_ = true;
    // Waiting until after the frame keeps the owner's callback out of the drawing itself.
    platform::runAfterFrame(scope_, [this] {
      if (!inputs_.onRegisterExitBoxMode) return;
      // The token is captured by value beside the bare `this` and is tested first, so `this` is
      // used only while the dialog lives.
      inputs_.onRegisterExitBoxMode([token = scope_.token(), this] {
        if (!token.isCancelled()) setBoxMode(false);
      });
    });
  }
  return Gtk::Box::on_draw(cr);
}

void EnlargedMainContentDialog::buildFrame() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* page = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface});
  page->set_orientation(Gtk::ORIENTATION_VERTICAL);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(8);
  header->set_margin_end(8);
  header->set_margin_top(4);
  header->set_margin_bottom(4);
  auto* minimize = makeIconButton("enlarged_minimize", "close_fullscreen", "Minimize");
  minimize->signal_clicked().connect([this] {
    if (onClose_) onClose_();
  });
  header->pack_start(*minimize, false, false);
  header->pack_start(*makeStyledLabel(inputs_.title.value_or(std::string(kSelectedImageTitle)),
                                      theme.textTheme.titleMedium, theme.colorScheme.onSurface, "enlarged_title"),
                     false, false);
  // Read once, as the frame is built: the spinner and its text stay as they were at opening.
  if (inputs_.isProcessing) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(20, 20);
    spinner->start();
    header->pack_start(*spinner, false, false);
    header->pack_start(
        *makeStyledLabel("Processing...", theme.textTheme.bodySmall, theme.colorScheme.primary, "enlarged_processing"),
        false, false);
  }
  auto* close = makeIconButton("enlarged_close", "close", "Close");
  close->signal_clicked().connect([this] {
    if (onClose_) onClose_();
  });
  // Children packed at the end run from the right edge inwards, so Close is outermost and the box
  // toggle, packed next, sits to its left.
  header->pack_end(*close, false, false);
  toggle_ = makeIconButton("enlarged_box_toggle", "add_box", "Add Damage Box");
  toggle_->signal_clicked().connect([this] { setBoxMode(!boxMode_); });
  header->pack_end(*toggle_, false, false);
  page->pack_start(*header, false, false);

  tags_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  tags_->set_name("enlarged_tag_row");
  page->pack_start(*tags_, false, false);
  page->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  viewer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(*viewer_, true, true);
  pack_start(*page, true, true);
  show_all();
}

// Changes the name and glyph on the same button. A button holds a single child, so the old icon
// has to go before the new one is added.
void EnlargedMainContentDialog::bindToggle() {
  nameIconControl(*toggle_, boxMode_ ? "Exit Box Mode" : "Add Damage Box");
  if (Gtk::Widget* icon = toggle_->get_child()) discardChild(*toggle_, *icon);
  toggle_->add(*makeMaterialIcon(boxMode_ ? "crop_free" : "add_box", 20));
  toggle_->show_all();
}

// Refills the row from the live state, so items added or removed since opening show here. A
// selection goes through handleDamageTagSelection(), which may switch the image first; the other
// actions are passed on as given.
void EnlargedMainContentDialog::bindTags() {
  const AssessmentDetailState& live = container_.read(assessmentDetailControllerProvider(inputs_.assessmentId));
  discardChildren(*tags_);
  auto* row = Gtk::make_managed<DamageTags>(damageTagsInputsOf(
      live.damageItems, live.selectedDamageItem,
      {.onSelected = [this](const std::shared_ptr<DamageItem>& item) { handleDamageTagSelection(item); },
       .onShowDetails = inputs_.onDamageTagDetails,
       .onEdit = inputs_.onDamageTagEdit,
       .onDelete = inputs_.onDamageTagDelete}));
  tags_->pack_start(*row, true, true);
  tags_->show_all();
}

// Replaces the whole viewer, so whatever the old widget held for itself goes with it. `boxMode_`
// and the selection are passed in again each time for that reason.
void EnlargedMainContentDialog::bindViewer() {
  const AssessmentDetailState& live = container_.read(assessmentDetailControllerProvider(inputs_.assessmentId));
  const std::string shownId = inputs_.selectedImage ? inputs_.selectedImage->id.value_or("") : "";
  ImageViewerInputs given = ImageViewerInputs::forImage(inputs_.selectedImage);
  // Keeps the items that lie on the shown image. An item whose image has no id is left out even
  // when `shownId` is empty, because an empty optional doesn't equal an empty string.
  for (const auto& item : inputs_.damageItems) {
    if (item && item->assessmentImage && item->assessmentImage->id == shownId) given.damageItems.push_back(item);
  }
  // The live selection is active, but not while the one at opening lies on another image.
  std::shared_ptr<DamageItem> active = live.selectedDamageItem;
  // `opened` doesn't change while the dialog lives. If image "a" is shown and the item selected at
  // opening lies on "b", the viewer gets no active item, whatever the live selection becomes.
  const auto& opened = inputs_.selectedDamageItem;
  if (opened && (!opened->assessmentImage || opened->assessmentImage->id != shownId)) active = nullptr;
  given.selectedDamageItem = active;
  given.isBoxCreationMode = boxMode_;
  given.onBoxCreated = [this](const std::vector<double>& box) { handleNewDamageBox(Json(box)); };
  discardChildren(*viewer_);
  auto* viewer = Gtk::make_managed<ImageViewer>(std::move(given));
  viewer->set_name("enlarged_image_viewer");
  viewer_->pack_start(*viewer, true, true);
  viewer_->show_all();
}

// Setting the mode it already has returns early, so a repeated exit request doesn't rebuild the
// viewer. The flag changes first because both bind calls read it.
void EnlargedMainContentDialog::setBoxMode(bool on) {
  if (boxMode_ == on) return;
  boxMode_ = on;
  bindToggle();
  bindViewer();
}

// Box mode ends before the owner hears of the box, so its action already finds boxMode() false.
void EnlargedMainContentDialog::handleNewDamageBox(const Json& box) {
  setBoxMode(false);
  if (inputs_.onNewDamageBox) inputs_.onNewDamageBox(box);
}

// Reports the image first and the tag second, so the selection follows the image change. With "a"
// shown, a tag whose item lies on "b" calls `onImageSelected` with b's image and then
// `onDamageTagSelected`. The image is looked up among the items given at opening; a tag not found
// there only reports the selection. `tag` must not be null.
void EnlargedMainContentDialog::handleDamageTagSelection(const std::shared_ptr<DamageItem>& tag) {
  // Copied up front so that the last step doesn't read `inputs_` again after `onImageSelected`,
  // which runs the owner's code.
  const auto onSelected = inputs_.onDamageTagSelected;
  const std::string shownId = inputs_.selectedImage ? inputs_.selectedImage->id.value_or("") : "";
  for (const auto& item : inputs_.damageItems) {
    if (item && item->id == tag->id && item->assessmentImage && item->assessmentImage->id != shownId &&
        inputs_.onImageSelected) {
      inputs_.onImageSelected(item->assessmentImage);
      break;
    }
  }
  if (onSelected) onSelected(tag);
}

}  // namespace tessarel
