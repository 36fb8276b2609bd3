/*
 * Shows one assessment image with a layer of damage boxes over it, two status buttons and a badge
 * while boxes are being drawn. The current inputs are the single source: setInputs replaces them,
 * rebuilds the picture only when the image pointer changes, and rebuilds the buttons and badge
 * each time. The box layer gets its items at once, but its creation mode follows after a frame.
 * Edits made in that layer travel back through the callbacks held in the inputs.
 */
#include "app/screens/assessments/widgets/image_views/image_viewer.h"

#include <utility>

#include "app/screens/assessments/widgets/image_views/authenticity_band_color.h"
#include "app/services/images/image_tile_rules.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {

namespace {

constexpr int kPlaceholderIconSize = 64;
// The aspect of the space the image takes before its picture is known, or without one.
constexpr float kPlaceholderAspect = 4.0F / 3.0F;

// The returned page is managed and has no parent yet; whatever takes it in becomes its owner. The
// expanding icon fills the page, which keeps the glyph centred.
Gtk::Widget* makePlaceholder(const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* page = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest});
  page->set_name(name);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(materialIconMarkup("image", kPlaceholderIconSize, theme.colorScheme.onSurfaceVariant));
  icon->set_hexpand(true);
  icon->set_vexpand(true);
  page->pack_start(*icon, true, true);
  page->show_all();
  return page;
}

// A raised pill in `fill` with an icon and text in the on-primary colour, running `onPress`.
Gtk::Button* makeFilledButton(const std::string& name, const std::string& icon, const std::string& text, Color fill,
                              std::function<void()> onPress) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameControl(*button, text);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* face = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = fill,
                    .radius = BorderRadius::circular(18),
                    .shadows = {BoxShadow{.color = kBlack.withOpacity(0.2), .offsetY = 2, .blurRadius = 4}}});
  face->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  face->set_spacing(6);
  auto* glyph = Gtk::make_managed<Gtk::Label>();
  glyph->set_markup(materialIconMarkup(icon, 18, theme.colorScheme.onPrimary));
  hideIconGlyph(*glyph);
  glyph->set_margin_start(12);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name + "_label");
  label->set_markup("<span foreground=\"" + theme.colorScheme.onPrimary.css() + "\" weight=\"bold\">" +
                    Glib::Markup::escape_text(text) + "</span>");
  label->set_margin_end(14);
  label->set_margin_top(8);
  label->set_margin_bottom(8);
  face->pack_start(*glyph, false, false);
  face->pack_start(*label, false, false);
  button->add(*face);
  // The callback is moved into the handler, so the button keeps its own and does not depend on the
  // viewer's inputs. An empty one makes the click do nothing.
  button->signal_clicked().connect([onPress = std::move(onPress)] {
    if (onPress) onPress();
  });
  return button;
}

}  // namespace

// An image without an authenticity value counts as 95, and one without a checked flag as
// unchecked. A null image leaves both fields at their member defaults. The pointer is moved into
// the inputs last because the lines before still read through it.
ImageViewerInputs ImageViewerInputs::forImage(std::shared_ptr<AssessmentImage> image) {
  ImageViewerInputs inputs;
  if (image) {
    inputs.authenticity = image->authenticity.value_or(95);
    inputs.isChecked = image->isChecked.value_or(false);
  }
  inputs.image = std::move(image);
  return inputs;
}

ImageViewer::ImageViewer(ImageViewerInputs inputs) : inputs_(std::move(inputs)) {
  set_name("image_viewer");
  // The last argument makes the frame keep the given ratio instead of its child's. At 4:3 an 800
  // by 800 space yields a centred 800 by 600 area.
  frame_.set(0.5F, 0.5F, kPlaceholderAspect, false);
  frame_.set_shadow_type(Gtk::SHADOW_NONE);
  frame_.add(stack_);
  // The box layer lies over stack_ inside the frame, so it shares the picture's area and survives
  // when the picture below is replaced. The buttons are laid over the viewer itself and are not
  // bound to that area.
  stack_.add_overlay(boxes_);
  add(frame_);
  buttons_.set_halign(Gtk::ALIGN_CENTER);
  buttons_.set_valign(Gtk::ALIGN_START);
  buttons_.set_margin_top(12);
  add_overlay(buttons_);
  set_overlay_pass_through(buttons_, false);
  // Both handlers look up the callback in inputs_ when they fire, so callbacks replaced by
  // setInputs take effect without connecting again.
  boxes_.state().onBoxUpdated = [this](const std::shared_ptr<DamageItem>& item) {
    if (inputs_.onBoxUpdated) inputs_.onBoxUpdated(item);
  };
  boxes_.state().onBoxCreated = [this](const std::vector<double>& box) {
    if (inputs_.onBoxCreated) inputs_.onBoxCreated(box);
  };
  buildImage();
  buildChrome();
  boxes_.state().setInputs(inputs_.damageItems, inputs_.selectedDamageItem);
  show_all();
  scheduleModeSync();
}

ImageViewer::~ImageViewer() = default;

void ImageViewer::setInputs(ImageViewerInputs inputs) {
  // Both comparisons must come before the move, which overwrites the old inputs. The image is
  // compared by pointer: the same AssessmentImage object with changed contents does not reload the
  // picture.
  const bool modeChanged = inputs.isBoxCreationMode != inputs_.isBoxCreationMode;
  const bool imageChanged = inputs.image != inputs_.image;
  inputs_ = std::move(inputs);
  if (imageChanged) buildImage();
  buildChrome();
  boxes_.state().setInputs(inputs_.damageItems, inputs_.selectedDamageItem);
  // Widgets start hidden in GTK 3, so the ones just rebuilt need showing.
  show_all();
  if (modeChanged) scheduleModeSync();
}

void ImageViewer::buildImage() {
  // The old picture goes with the pixels it holds.
  if (picture_) discardChild(stack_, *picture_);
  picture_ = nullptr;
  if (placeholder_) discardChild(stack_, *placeholder_);
  placeholder_ = nullptr;
  // Back to the placeholder's ratio, so a new image does not load in the shape of the previous
  // one.
  frame_.set(0.5F, 0.5F, kPlaceholderAspect, false);
  const auto stored = inputs_.image ? inputs_.image->image : nullptr;
  // Covers both a missing image and an image with no stored object; neither starts a load.
  if (!stored) {
    placeholder_ = makePlaceholder("image_viewer_placeholder");
    stack_.add(*placeholder_);
    return;
  }
  picture_ = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
      .s3Object = stored,
      .fit = PictureFit::contain,
      .placeholder = makePlaceholder("image_viewer_loading"),
      .errorViewBuilder = [ink = ThemeStyleProvider::currentTheme().colorScheme.error]() -> Gtk::Widget* {
        auto* broken = Gtk::make_managed<Gtk::Label>();
        broken->set_markup(materialIconMarkup("broken_image", kPlaceholderIconSize, ink));
        return broken;
      },
      .onChanged = [this] { fitToPicture(); }});
  stack_.add(*picture_);
}

void ImageViewer::fitToPicture() {
  // A change may be reported while no picture is available; the frame then keeps its present
  // ratio. A picture of 1600 by 900 gives about 1.78, where integer division would give 1.
  if (!picture_ || !picture_->picture()) return;
  const auto& picture = picture_->picture();
  // The layer is exactly the fitted image, so the frame takes the picture's aspect.
  frame_.set(0.5F, 0.5F, static_cast<float>(picture->get_width()) / static_cast<float>(picture->get_height()), false);
}

// Recreates the buttons and the badge from the inputs and the current theme. Both buttons run the
// same onVerify; the checked flag changes the second one's icon, text and colour, not its action.
void ImageViewer::buildChrome() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  discardChildren(buttons_);
  buttons_.pack_start(
      *makeFilledButton("image_viewer_authenticity", "verified_user",
                        "Authenticity " + authenticityPercentText(inputs_.authenticity),
                        authenticityBandColor(theme, authenticityBandOf(inputs_.authenticity)), inputs_.onVerify),
      false, false);
  buttons_.pack_start(*(inputs_.isChecked ? makeFilledButton("image_viewer_verify", "check_circle", "Verified",
                                                             semanticColors(theme).emerald, inputs_.onVerify)
                                          : makeFilledButton("image_viewer_verify", "radio_button_unchecked", "Verify",
                                                             theme.colorScheme.primary, inputs_.onVerify)),
                      false, false);
  if (badge_) {
    discardChild(*this, *badge_);
    badge_ = nullptr;
  }
  // The old badge is already gone at this point, so leaving creation mode removes it and entering
  // the mode builds a new one.
  if (!inputs_.isBoxCreationMode) return;
  badge_ = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.primary, .radius = BorderRadius::circular(8)});
  badge_->set_name("image_viewer_box_mode_badge");
  badge_->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  badge_->set_spacing(6);
  badge_->set_halign(Gtk::ALIGN_START);
  badge_->set_valign(Gtk::ALIGN_START);
  badge_->set_margin_start(12);
  badge_->set_margin_top(12);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(materialIconMarkup("crop_free", 16, theme.colorScheme.onPrimary));
  icon->set_margin_start(10);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_markup("<span foreground=\"" + theme.colorScheme.onPrimary.css() + "\">Box Creation Mode</span>");
  text->set_margin_end(10);
  text->set_margin_top(6);
  text->set_margin_bottom(6);
  badge_->pack_start(*icon, false, false);
  badge_->pack_start(*text, false, false);
  // Pointer events pass through the badge, so it does not block drawing on the box layer beneath
  // it.
  addPassThroughOverlay(*this, *badge_);
}

// The mode is read when the callback runs, not when it is scheduled: if it is switched on and off
// again before then, the layer receives false.
void ImageViewer::scheduleModeSync() {
  platform::runAfterFrame(scope_, [this] { boxes_.state().setBoxCreationMode(inputs_.isBoxCreationMode); });
}

}  // namespace tessarel
