/*
 * Shows one image file for measuring, as a spinner, an error with a retry button, or the
 * measurement view, depending on its controller's phase. The controller holds the image, the page
 * record and the scale; each of its notifications runs rebuild(), which replaces widgets when the
 * phase or its key has changed. While the scale is missing, a bar above the view asks for it, and
 * the scale dialog also opens by itself when the controller wants one. The dialog's answer goes to
 * the controller, and a new scale comes back through a notification.
 */
#include "app/screens/assessments/tender/widgets/documents/image_measurement_content.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/tender/widgets/scale_edit_dialog.h"
#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "app/services/measurement/image_measurement_content_rules.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr const char* kName = "image_measurement_content";

// Prefixes a part with the content's own name: "view" becomes "image_measurement_content_view".
std::string imageMeasurementContentPartName(const std::string& part) { return std::string(kName) + "_" + part; }

// Returned as an owned widget rather than a managed one, because rebuild() keeps it in body_ and
// destroys it itself.
std::unique_ptr<Gtk::Box> centredColumn(const std::string& name) {
  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name(imageMeasurementContentPartName(name));
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  return column;
}

// The dialog's answer as the controller takes it.
platform::Future<std::optional<ScaleChoice>> chosenScale(platform::Future<std::optional<ScaleEditResult>> shown) {
  // The future is a by-value parameter, so it lives in the coroutine's frame while the dialog is
  // open.
  const std::optional<ScaleEditResult> result = co_await shown;
  // A dialog closed without an answer is passed on as no choice, so the controller still learns
  // that the question has ended.
  if (!result) co_return std::nullopt;
  co_return ScaleChoice{.denominator = result->denominator, .paperFormat = result->format};
}

}  // namespace

// The options are moved into the member first, so the body reads options_ and never the emptied
// parameter.
ImageMeasurementContent::ImageMeasurementContent(ImageMeasurementContentOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), options_(std::move(options)) {
  set_name(kName);
  ensureIconFont();
  // The file's measurement work is its controller's: a content built again finds the image loaded and its record
  // made, and opens no second scale dialog.
  controller_ = &platform::bindController(
      *this, *options_.container,
      imageMeasurementContentControllerProvider(options_.file ? options_.file->id.value_or("") : ""),
      [this](ImageMeasurementContentController& work) {
        controller_ = &work;  // the first show runs before bindController returns
        rebuild();
        // After the frame, so that the dialog opens over the canvas it asks a scale for.
        if (work.scaleWanted() && !work.askingScale()) {
          platform::runAfterFrame(scope_, [this] {
            // Asked again because the scale may have arrived between the notification and the end
            // of the frame. Several notifications can queue this more than once;
            // showEditScaleDialog turns away a second question while one is open.
            if (controller_->scaleWanted()) showEditScaleDialog();
          });
        }
      });
  // Opened after the binding, so that the changes it causes reach the listener above.
  controller_->open(options_.assessmentId, options_.file);
}

// Callbacks queued for after the frame or for later hold a pointer to this content; cancelling the
// scope keeps them from running once it is gone.
ImageMeasurementContent::~ImageMeasurementContent() { scope_.cancel(); }

// Brings the widgets in line with the controller. It may be called for any notification, since it
// returns early when nothing it shows by has changed.
void ImageMeasurementContent::rebuild() {
  const ImageMeasurementContentController& state = *controller_;
  const ImageMeasurementContentPhase phase = state.phase();
  // The key tells apart two states of the same phase: the message when failed, the scale's text
  // when ready, nothing otherwise. Going from no scale to a chosen one stays in the ready phase,
  // but the key changes from none to a text, so the bar goes and the view is built with the new
  // scale.
  std::optional<std::string> key;
  if (phase == ImageMeasurementContentPhase::failed) key = state.errorMessage().value_or("");
  if (phase == ImageMeasurementContentPhase::ready && state.hasScale()) {
    key = ImageMeasurementContentRules::scaleText(*state.scaleDenominator(), state.paperFormat().value_or(""));
  }
  // Keeps the measurement view alive across notifications about other things; building it again
  // would lose whatever it holds itself. A change that should rebuild the view therefore has to
  // show in the phase or in the key.
  if (shownPhase_ == phase && shownKey_ == key) return;
  shownPhase_ = phase;
  shownKey_ = key;

  // Unlike a deferred removal, this destroys the widgets at once. A click handler inside them must
  // not lead here directly with a changed phase or key, or its button would be destroyed during
  // the click.
  for (std::unique_ptr<Gtk::Widget>* shown : {&body_, &scaleBar_}) {
    if (*shown) remove(**shown);
    shown->reset();
  }
  if (view_) remove(*view_);
  view_.reset();

  switch (phase) {
    case ImageMeasurementContentPhase::loadingImage:
      body_ = buildLoadingView("Loading image...");
      break;
    case ImageMeasurementContentPhase::failed:
      body_ = buildErrorView();
      break;
    case ImageMeasurementContentPhase::preparing:
      body_ = buildLoadingView("Preparing...");
      break;
    case ImageMeasurementContentPhase::ready: {
      // Packed before the view, so the bar lies on top of it. It has no hiding of its own: it goes
      // when a scale changes the key and the next rebuild() leaves it out.
      if (!state.hasScale()) {
        scaleBar_ = buildScaleRequiredBar();
        pack_start(*scaleBar_, Gtk::PACK_SHRINK);
        scaleBar_->show_all();
      }
      ImageMeasurementViewOptions viewOptions;
      viewOptions.imageBytes = state.imageBytes();
      viewOptions.pdfPage = state.pageRecord();
      viewOptions.assessmentId = state.assessmentId();
      viewOptions.scaleDenominator = state.scaleDenominator();
      viewOptions.paperFormat = state.paperFormat();
      viewOptions.unitSystem = options_.unitSystem;
      viewOptions.onEditScale = [this] { showEditScaleDialog(); };
      viewOptions.container = options_.container;
      view_ = std::make_unique<ImageMeasurementView>(std::move(viewOptions));
      view_->set_name(imageMeasurementContentPartName("view"));
      pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
      view_->show_all();
      // Returns instead of breaking, because body_ is null in this phase and the shared code after
      // the switch dereferences it.
      return;
    }
  }
  pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
}

// Serves both waiting phases, which differ in the message alone.
std::unique_ptr<Gtk::Widget> ImageMeasurementContent::buildLoadingView(const std::string& message) {
  std::unique_ptr<Gtk::Box> column = centredColumn("loading");
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(32, 32);
  spinner->start();
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name(imageMeasurementContentPartName("loading_text"));
  column->pack_start(*spinner, Gtk::PACK_SHRINK);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  // The label is created empty and gets its text here, together with the theme's style and colour.
  // The message is copied because the callback outlives this call.
  followScreenTheme(*text, [text, message](const ThemeData& theme) {
    text->set_markup(styledText(message, theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  });
  return column;
}

// Built from the controller's message at this moment. A different message changes the key in
// rebuild(), which then builds a new view, so the text needs no update of its own.
std::unique_ptr<Gtk::Widget> ImageMeasurementContent::buildErrorView() {
  std::unique_ptr<Gtk::Box> column = centredColumn("error");
  auto* icon = Gtk::make_managed<Gtk::Label>();
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name(imageMeasurementContentPartName("error_text"));
  text->set_line_wrap(true);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  auto* retry = Gtk::make_managed<Gtk::Button>();
  retry->set_name(imageMeasurementContentPartName("retry"));
  retry->set_halign(Gtk::ALIGN_CENTER);
  auto* retryContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  retryContent->pack_start(*makeMaterialIcon("refresh", 18), Gtk::PACK_SHRINK);
  retryContent->pack_start(*Gtk::make_managed<Gtk::Label>("Retry"), Gtk::PACK_SHRINK);
  retry->add(*retryContent);
  // Later: the load may end at once and replace this view while its button is still being clicked.
  retry->signal_clicked().connect([this] { platform::runLater(scope_, [this] { controller_->initialize(); }); });
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  column->pack_start(*retry, Gtk::PACK_SHRINK);
  // The fallback is for display: without a message the key in rebuild() is an empty string, while
  // the user reads "Failed to load image".
  const std::string message = controller_->errorMessage().value_or("Failed to load image");
  followScreenTheme(*column, [icon, text, message](const ThemeData& theme) {
    icon->set_markup(materialIconMarkup("warning", 48, theme.colorScheme.error));
    text->set_markup(styledText(message, theme.textTheme.bodyLarge, theme.colorScheme.onSurface));
  });
  return column;
}

// Builds the bar's widgets without texts or colours; the theme callback at the end fills them in,
// so that a theme can be applied without building the bar again.
std::unique_ptr<Gtk::Widget> ImageMeasurementContent::buildScaleRequiredBar() {
  auto bar = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  bar->set_name(imageMeasurementContentPartName("scale_bar"));
  auto* strip = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name(imageMeasurementContentPartName("scale_bar_text"));
  text->set_xalign(0);
  // In a narrow window the text is cut short with an ellipsis, which leaves the button its full
  // width.
  text->set_ellipsize(Pango::ELLIPSIZE_END);

  // A flat button around a filled box: the fill takes the theme's error colour, which no button style carries.
  auto* setScale = Gtk::make_managed<Gtk::Button>();
  setScale->set_name(imageMeasurementContentPartName("set_scale"));
  setScale->set_relief(Gtk::RELIEF_NONE);
  setScale->set_valign(Gtk::ALIGN_CENTER);
  auto* fill = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  auto* buttonRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  buttonRow->set_margin_start(12);
  buttonRow->set_margin_end(12);
  buttonRow->set_margin_top(4);
  buttonRow->set_margin_bottom(4);
  auto* editIcon = Gtk::make_managed<Gtk::Label>();
  auto* buttonText = Gtk::make_managed<Gtk::Label>();
  buttonRow->pack_start(*editIcon, Gtk::PACK_SHRINK);
  buttonRow->pack_start(*buttonText, Gtk::PACK_SHRINK);
  fill->pack_start(*buttonRow, Gtk::PACK_SHRINK);
  setScale->add(*fill);
  setScale->signal_clicked().connect([this] { showEditScaleDialog(); });

  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*setScale, Gtk::PACK_SHRINK);
  strip->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  auto* border = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  // An empty box one pixel high serves as the dividing line; the width is left to the layout.
  border->set_size_request(-1, 1);
  bar->pack_start(*strip, Gtk::PACK_SHRINK);
  bar->pack_start(*border, Gtk::PACK_SHRINK);

  // Captures plain pointers, which is sound because these widgets are managed children inside the
  // bar that the callback is tied to.
  followScreenTheme(*bar, [strip, border, icon, text, fill, editIcon, buttonText](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    strip->setDecoration(BoxDecoration{.color = scheme.errorContainer});
    border->setDecoration(BoxDecoration{.color = theme.dividerColor});
    icon->set_markup(materialIconMarkup("warning", 18, scheme.onErrorContainer));
    text->set_markup(
        styledText("Scale is required for measurements", theme.textTheme.bodyMedium, scheme.onErrorContainer));
    fill->setDecoration(BoxDecoration{.color = scheme.error, .radius = BorderRadius::circular(16)});
    editIcon->set_markup(materialIconMarkup("edit", 14, scheme.onError));
    buttonText->set_markup(styledText("Set Scale", theme.textTheme.labelMedium, scheme.onError));
  });
  return bar;
}

// Reached from the bar's button, from the view's own edit request and from the automatic question
// after a frame. The check for an open question therefore sits here, where it covers all three.
void ImageMeasurementContent::showEditScaleDialog() {
  if (controller_->askingScale()) return;
  const ImageMeasurementContentController& state = *controller_;
  // The controller takes the answer: it applies it whichever content is shown when it comes.
  controller_->awaitScale(
      chosenScale(showScaleEditDialog(*this, state.scaleDenominator(), state.paperFormat(), state.hasScale())));
}

}  // namespace tessarel
