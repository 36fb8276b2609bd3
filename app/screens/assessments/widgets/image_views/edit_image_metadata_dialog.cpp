/*
 * Lets the user change an image's name, location and description, and stores the result through a
 * workspace request. The constructor builds the form, with a list of location suggestions floating
 * over it; the field's focus, text and key signals open, refill, move through and close that list.
 * listed_ mirrors the rows of the list by index. save() checks the name and starts runSave, which
 * either gives the form back with an error toast or closes the dialog, hands on the stored image
 * and shows a success toast. saving_ holds off a second save and the cancel button in between.
 */
#include "app/screens/assessments/widgets/image_views/edit_image_metadata_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

namespace parts = LineItemDialogParts;

constexpr int kWidth = 480;
constexpr int kPreviewHeight = 180;
constexpr int kDescriptionLines = 4;
constexpr int kSuggestionsMaxWidth = 400;
constexpr int kSuggestionsMaxHeight = 200;
constexpr const char* kMetadataName = "edit_image_metadata_dialog";

std::string part(const char* suffix) { return std::string(kMetadataName) + "_" + suffix; }

// Counts characters and not bytes: "Café" with a limit of 100 reads "4/100".
std::string counterText(const Gtk::Entry& entry, std::size_t limit) {
  return std::to_string(entry.get_text().length()) + "/" + std::to_string(limit);
}

// A text field that stops at `limit` characters, with its counter under it at the end. A stored text past the
// limit stays whole (GTK would cut it): the save refuses it instead.
Gtk::Box* countedField(Gtk::Entry& entry, std::size_t limit, const std::string& counterName) {
  // The entry must hold its stored text before this call, as the larger of the two lengths becomes
  // the maximum. With a limit of 100, a stored text of 130 characters sets 130 and one of 20 sets
  // 100.
  entry.set_max_length(static_cast<int>(std::max<std::size_t>(limit, entry.get_text().length())));
  entry.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  auto* counter = parts::label(counterText(entry, limit), counterName);
  counter->set_xalign(1);
  entry.signal_changed().connect([&entry, counter, limit] { counter->set_text(counterText(entry, limit)); });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(entry, false, false);
  column->pack_start(*counter, false, false);
  return column;
}

// The surface with an outline that the description and the location's list sit in.
DecoratedBox* outlinedFrame() {
  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  followScreenTheme(*frame, [frame](const ThemeData& now) {
    frame->setDecoration(BoxDecoration{.color = now.colorScheme.surface,
                                       .border = BoxBorder{.color = now.colorScheme.outline},
                                       .radius = BorderRadius::circular(4)});
  });
  return frame;
}

}  // namespace

// Fills each field before connecting its signals, so the stored values do not set off the
// handlers. For the location this matters most: its handler uses the suggestion panel, which is
// made further down.
EditImageMetadataDialog::EditImageMetadataDialog(platform::ProviderContainer& container,
                                                 std::shared_ptr<const AssessmentImage> image,
                                                 std::function<void(AssessmentImage)> onUpdated,
                                                 std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      image_(std::move(image)),
      onUpdated_(std::move(onUpdated)),
      close_(std::move(close)) {
  set_name(kMetadataName);
  set_size_request(kWidth, -1);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ImageMetadataFields initial = imageMetadataFieldsOf(*image_);
  DecoratedBox* card = parts::addDialogCard(*this, false);
  followScreenTheme(*card, [card](const ThemeData& now) {
    card->setDecoration(BoxDecoration{.color = now.colorScheme.surface, .radius = BorderRadius::circular(16)});
  });

  Gtk::Box* header = parts::dialogHeader(false, 24);
  auto* icon = makeMaterialIcon("edit_note", 22);
  header->pack_start(*icon, false, false);
  auto* title = parts::label("Edit Image Metadata", part("title"));
  header->pack_start(*title, true, true);
  followScreenTheme(*title, [icon, title](const ThemeData& now) {
    icon->set_markup(materialIconMarkup("edit_note", 22, now.colorScheme.primary));
    title->set_markup(styledText("Edit Image Metadata", now.textTheme.titleLarge, now.colorScheme.onSurface));
  });
  card->pack_start(*header, false, false);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  // An image without a stored object or without a URL gets no preview, and the form then starts
  // with the name.
  if (image_->image && image_->image->url) {
    auto* loading = makeMaterialIcon("image", 40);
    auto* preview = Gtk::make_managed<CachedS3Image>(
        CachedS3Image::Options{.s3Object = image_->image,
                               .height = kPreviewHeight,
                               .fit = PictureFit::cover,
                               .placeholder = loading,
                               .errorViewBuilder = [ink = theme.colorScheme.error]() -> Gtk::Widget* {
                                 // This may run long after the constructor has returned, so the
                                 // colour was copied into the builder.
                                 auto* broken = makeMaterialIcon("broken_image", 40);
                                 broken->set_markup(materialIconMarkup("broken_image", 40, ink));
                                 return broken;
                               },
                               .borderRadius = BorderRadius::circular(8),
                               .decodeEdge = 2 * kWidth});
    preview->set_name(part("preview"));
    preview->set_size_request(-1, kPreviewHeight);
    form->pack_start(*preview, false, false);
  }

  name_ = Gtk::make_managed<Gtk::Entry>();
  name_->set_name(part("name"));
  name_->set_placeholder_text("Enter a descriptive name for this image");
  name_->set_text(initial.name);
  Gtk::Box* nameColumn = countedField(*name_, kImageNameMaxLength, part("name_counter"));
  nameError_ = parts::label("", part("name_error"));
  nameError_->set_no_show_all(true);
  nameColumn->pack_start(*nameError_, false, false);
  // Any edit takes the error away without checking the new text; the next save checks it.
  name_->signal_changed().connect([this] { nameError_->hide(); });
  form->pack_start(*parts::column("Name", *nameColumn, std::string(kMetadataName) + "_", "name"), false, false);

  location_ = Gtk::make_managed<Gtk::Entry>();
  location_->set_name(part("location"));
  location_->set_placeholder_text("Enter or select location");
  location_->set_text(initial.location);
  suggestionScroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  suggestionScroller_->set_name(part("suggestions"));
  suggestionScroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  suggestionScroller_->set_max_content_height(kSuggestionsMaxHeight);
  suggestionScroller_->set_propagate_natural_height(true);
  suggestionList_ = Gtk::make_managed<Gtk::ListBox>();
  // The field keeps the focus while the list is open: a click on a row must not take it.
  suggestionList_->set_can_focus(false);
  suggestionList_->set_selection_mode(Gtk::SELECTION_SINGLE);
  suggestionList_->signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    // Rows are made in the order of listed_, so a row's index is also the index of its text.
    const auto index = static_cast<std::size_t>(row->get_index());
    if (index < listed_.size()) chooseLocation(listed_[index]);
  });
  suggestionScroller_->add(*suggestionList_);
  location_->signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        showSuggestions();
        return false;
      },
      false);
  location_->signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        suggestionPanel_->hide();
        return false;
      },
      false);
  // Typing refreshes the list. Text set by chooseLocation(), or while the field lacks the focus,
  // does not open it.
  location_->signal_changed().connect([this] {
    if (!choosing_ && location_->has_focus()) showSuggestions();
  });
  // Has to run before the entry's own handling, or the entry would take the keys meant for the
  // list.
  location_->signal_key_press_event().connect([this](GdkEventKey* event) { return onLocationKey(event); }, false);
  Gtk::Box* locationColumn = countedField(*location_, kImageLocationMaxLength, part("location_counter"));
  form->pack_start(*parts::column("Location", *locationColumn, std::string(kMetadataName) + "_", "location"), false,
                   false);

  description_ = Gtk::make_managed<Gtk::TextView>();
  description_->set_name(part("description"));
  description_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description_->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  description_->set_left_margin(12);
  description_->set_right_margin(12);
  description_->set_top_margin(10);
  description_->set_bottom_margin(10);
  description_->get_buffer()->set_text(initial.description);
  // A body font of 14 gives 21 a line. The editor is then at least 4 * 21 + 20 = 104 high and
  // grows with its text to 6 * 21 + 20 = 146, where 20 is the top and bottom margin of 10 each.
  const int lineHeight = static_cast<int>(theme.textTheme.bodyMedium.fontSize * 1.5);
  auto* descriptionScroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  descriptionScroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  descriptionScroller->set_min_content_height(kDescriptionLines * lineHeight + 20);
  descriptionScroller->set_max_content_height(6 * lineHeight + 20);
  descriptionScroller->set_propagate_natural_height(true);
  descriptionScroller->add(*description_);
  DecoratedBox* frame = outlinedFrame();
  frame->pack_start(*descriptionScroller, true, true);
  // GTK 3 draws no placeholder in a text view: a hint label stands in while the text is empty.
  auto* hint = parts::label("What do you want to do", part("description_hint"));
  // Without this the final show_all() would show the hint even when the description already has
  // text.
  hint->set_no_show_all(true);
  hint->set_visible(initial.description.empty());
  description_->get_buffer()->signal_changed().connect(
      [this, hint] { hint->set_visible(description_->get_buffer()->get_text().empty()); });
  auto* describe = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  describe->pack_start(*hint, false, false);
  describe->pack_start(*frame, false, false);
  form->pack_start(*parts::column("Describe the task", *describe, std::string(kMetadataName) + "_", "description"),
                   false, false);
  form->set_margin_start(24);
  form->set_margin_end(24);
  form->set_margin_top(8);
  form->set_margin_bottom(16);
  DecoratedBox* panel = outlinedFrame();
  panel->pack_start(*suggestionScroller_, true, true);
  // The order matters: the contents are marked as shown first, then the panel is shut off from the
  // dialog's show_all() and hidden. Afterwards show() on the panel alone is enough to bring up the
  // whole list.
  panel->show_all();
  panel->set_no_show_all(true);
  panel->hide();
  suggestionPanel_ = panel;
  formOverlay_ = Gtk::make_managed<Gtk::Overlay>();
  formOverlay_->add(*form);
  // An overlay child takes no room in the form, so opening the list does not push down the fields
  // below it.
  formOverlay_->add_overlay(*panel);
  // Puts the panel 2 pixels under the location field, as wide as the field but at most 400: a
  // field of 432 gives 400, one of 300 gives 300. The height is what the list asks for at that
  // width. Returning false leaves the placement to GTK, for other children and when the field's
  // position cannot be worked out.
  formOverlay_->signal_get_child_position().connect(
      [this](Gtk::Widget* child, Gdk::Rectangle& place) {
        if (child != suggestionPanel_) return false;
        int x = 0;
        int y = 0;
        if (!location_->translate_coordinates(*formOverlay_, 0, location_->get_allocated_height(), x, y)) return false;
        const int width = std::min(kSuggestionsMaxWidth, location_->get_allocated_width());
        int minimum = 0;
        int natural = 0;
        child->get_preferred_height_for_width(width, minimum, natural);
        place = Gdk::Rectangle(x, y + 2, width, natural);
        return true;
      },
      false);
  parts::addScrolledForm(*card, *formOverlay_, false, kWidth);

  Gtk::Box* actions = parts::addActionBar(*card, 24);
  cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel_->set_name(part("cancel"));
  // Ignored while a save runs. The call goes through a copy, which stays valid whatever happens to
  // the dialog's own close_.
  cancel_->signal_clicked().connect([this] {
    if (saving_) return;
    auto close = close_;
    close();
  });
  auto* saveFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  saveFace->pack_start(*makeMaterialIcon("save", 18), false, false);
  saveFace->pack_start(*Gtk::make_managed<Gtk::Label>("Save Changes"), false, false);
  save_ = Gtk::make_managed<BusyButton>(saveFace, part("save"));
  save_->setSpinnerSize(16);
  save_->get_style_context()->add_class("suggested-action");
  save_->signal_clicked().connect([this] { save(); });
  actions->pack_start(*cancel_, false, false);
  actions->pack_start(*save_, false, false);
  card->pack_end(*actions, false, false);
  show_all();
}

EditImageMetadataDialog::~EditImageMetadataDialog() = default;

ImageMetadataFields EditImageMetadataDialog::fields() const {
  return {.name = name_->get_text().raw(),
          .description = description_->get_buffer()->get_text().raw(),
          .location = location_->get_text().raw()};
}

std::vector<std::string> EditImageMetadataDialog::suggestions() const {
  std::vector<std::string> offered;
  for (std::string_view room : locationSuggestions(location_->get_text().raw())) offered.emplace_back(room);
  return offered;
}

// set_text emits the changed signal, which would open the list again; choosing_ holds that back.
// It also keeps listed_ from being refilled while `location` refers to one of its strings, as it
// does on a row click. The cursor ends up behind the text.
void EditImageMetadataDialog::chooseLocation(const std::string& location) {
  choosing_ = true;
  location_->set_text(location);
  choosing_ = false;
  location_->set_position(-1);
  suggestionPanel_->hide();
}

// If the offers are unchanged, the rows, the highlight and the scroll position stay. Otherwise the
// rows are made afresh, the highlight is lost and the list starts at the top. Rows and listed_
// must change together, since a row is mapped to its text by index alone.
void EditImageMetadataDialog::fillSuggestions() {
  std::vector<std::string> offered = suggestions();
  if (offered == listed_) return;
  listed_ = std::move(offered);
  discardChildren(*suggestionList_);
  for (std::size_t index = 0; index < listed_.size(); ++index) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_name(part(("suggestion_" + std::to_string(index)).c_str()));
    row->set_can_focus(false);
    auto* label = Gtk::make_managed<Gtk::Label>(listed_[index]);
    label->set_xalign(0);
    label->set_margin_start(12);
    label->set_margin_end(12);
    label->set_margin_top(6);
    label->set_margin_bottom(6);
    row->add(*label);
    suggestionList_->append(*row);
  }
  suggestionScroller_->get_vadjustment()->set_value(0);
  suggestionList_->show_all();
}

void EditImageMetadataDialog::showSuggestions() {
  fillSuggestions();
  if (listed_.empty()) {
    suggestionPanel_->hide();
    return;
  }
  suggestionPanel_->show();
}

bool EditImageMetadataDialog::suggestionsShown() const { return suggestionPanel_->get_visible(); }

// A selected row counts only while the list is open, as hiding the panel keeps the selection.
std::optional<std::string> EditImageMetadataDialog::highlightedSuggestion() const {
  const Gtk::ListBoxRow* row = suggestionList_->get_selected_row();
  if (row == nullptr || !suggestionsShown()) return std::nullopt;
  const auto index = static_cast<std::size_t>(row->get_index());
  if (index >= listed_.size()) return std::nullopt;
  return listed_[index];
}

// True means the key is used up and the entry does not see it; false lets the entry handle it.
// With the list closed or empty, every key passes through.
bool EditImageMetadataDialog::onLocationKey(GdkEventKey* event) {
  if (!suggestionsShown() || listed_.empty()) return false;
  const Gtk::ListBoxRow* selected = suggestionList_->get_selected_row();
  const int count = static_cast<int>(listed_.size());
  int next = -1;
  switch (event->keyval) {
    case GDK_KEY_Down:
      // Stops at the ends without wrapping. With 3 rows, Down goes from none to 0, 1, 2 and stays
      // at 2; Up goes from none to 2 and stays at 0 once there.
      next = selected == nullptr ? 0 : std::min(selected->get_index() + 1, count - 1);
      break;
    case GDK_KEY_Up:
      next = selected == nullptr ? count - 1 : std::max(selected->get_index() - 1, 0);
      break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      if (std::optional<std::string> chosen = highlightedSuggestion()) {
        chooseLocation(*chosen);
        return true;
      }
      // Without a highlighted row, Enter is left to the entry and the typed text stands.
      return false;
    case GDK_KEY_Escape:
      // Closes just the list; the key goes no further.
      suggestionPanel_->hide();
      return true;
    default:
      return false;
  }
  // The index lies between 0 and count - 1 here, and listed_ has one row for each text, so the row
  // exists.
  Gtk::ListBoxRow* row = suggestionList_->get_row_at_index(next);
  suggestionList_->select_row(*row);
  // Keeps the highlighted row in the list's view.
  const Glib::RefPtr<Gtk::Adjustment> scrolled = suggestionScroller_->get_vadjustment();
  // The view moves by as little as needed. With a page of 200 scrolled to 0, a row at 210 that is
  // 30 high ends at 240, so the view moves to 240 - 200 = 40.
  Gtk::Allocation place = row->get_allocation();
  if (place.get_y() < scrolled->get_value()) {
    scrolled->set_value(place.get_y());
  } else if (place.get_y() + place.get_height() > scrolled->get_value() + scrolled->get_page_size()) {
    scrolled->set_value(place.get_y() + place.get_height() - scrolled->get_page_size());
  }
  return true;
}

// A refused name shows its error and sends nothing. Otherwise the form is marked busy before the
// work starts, so a second click finds saving_ set. The id and the body are taken now, and later
// edits do not change what is sent.
void EditImageMetadataDialog::save() {
  if (saving_) return;
  if (const std::optional<std::string_view> error = imageNameError(name_->get_text().raw())) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    nameError_->set_markup(styledText(std::string(*error), theme.textTheme.bodySmall, theme.colorScheme.error));
    nameError_->show();
    return;
  }
  setSaving(true);
  platform::spawn(scope_, runSave(this, image_->id.value_or(""), imageMetadataBody(fields()), scope_.token()));
}

void EditImageMetadataDialog::setSaving(bool saving) {
  saving_ = saving;
  cancel_->set_sensitive(!saving);
  save_->setBusy(saving);
}

// Takes the dialog as a parameter and does not count on it after a wait: the dialog may go while
// the request is under way, so `self` is used again only once the token has been checked.
platform::Future<void> EditImageMetadataDialog::runSave(EditImageMetadataDialog* self, std::string imageId, Json body,
                                                        platform::CancellationToken token) {
  std::optional<AssessmentImage> stored;
  // The lambda gets its values as parameters and captures nothing, because a coroutine's
  // parameters live in its frame, while captures would end with the temporary lambda. It also
  // widens the result to an optional.
  platform::Future<std::optional<AssessmentImage>> attempt =
      [](EditImageMetadataDialog* self, std::string imageId,
         Json body) -> platform::Future<std::optional<AssessmentImage>> {
    platform::Future<AssessmentImage> updating =
        workspace_requests::updateAssessmentImage(self->container_, std::move(imageId), std::move(body));
    co_return co_await updating;
  }(self, std::move(imageId), std::move(body));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) stored = attempt.get();
  // Has to come before the uses of `self` below. A cancelled request ends without a toast.
  if (token.isCancelled() || platform::isCancellation(failure)) co_return;
  if (failure) {
    // Gives the form back with its text unchanged, so the user can try again.
    self->setSaving(false);
    showErrorToast(*self, std::string(kImageMetadataFailed) + describeException(failure).text);
    co_return;
  }
  // The dialog's own layer is an overlay that goes with it: the toast goes to the one it was shown over. Copied
  // first: closing frees the dialog in a later turn.
  Gtk::Widget* layer = self;
  while (layer != nullptr && dynamic_cast<Gtk::Overlay*>(layer) == nullptr) layer = layer->get_parent();
  // Stays null if no overlay is found or it has no parent; the success toast is then left out.
  Gtk::Widget* host = layer != nullptr ? layer->get_parent() : nullptr;
  auto onUpdated = self->onUpdated_;
  auto close = self->close_;
  close();
  if (onUpdated) onUpdated(*stored);
  if (host != nullptr) showSuccessToast(*host, std::string(kImageMetadataUpdated));
}

// Nothing waits for the dialog: the result goes out through `onUpdated`, and closing completes the
// overlay without a value. The container is captured by reference and has to outlive the dialog.
void showEditImageMetadataDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                 std::shared_ptr<const AssessmentImage> image,
                                 std::function<void(AssessmentImage)> onUpdated) {
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
      context,
      [&container, image = std::move(image), onUpdated = std::move(onUpdated)](OverlayDialogComplete<bool> complete) {
        return std::make_unique<EditImageMetadataDialog>(container, image, onUpdated,
                                                         [complete] { complete(std::nullopt); });
      },
      OverlayDialogOptions{.barrierDismissible = false});
  (void)shown;
}

}  // namespace tessarel
