#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/images/image_metadata_form.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Button;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class AssessmentImage;
class BusyButton;

// "Edit Image Metadata": a preview when the image has a stored URL, the name (100 characters at most), the location
// (50 at most, with the room presets as suggestions in a list under it, at most 400 x 200 and scrolling: the
// toolkit's completion popup cannot be bounded) and "Describe the task", then "Cancel" and "Save Changes". A
// save PATCHes the three fields through the shared HTTP client; on success `close` takes the dialog away, then
// `onUpdated` hears the stored image and "Image metadata updated successfully" shows; a failure shows "Failed to
// update metadata: <error>" and keeps the input. While it saves, both buttons wait. Work it started dies with it.
// Widget names: "edit_image_metadata_dialog" and its "_title", "_preview", "_name", "_name_counter", "_name_error",
// "_location", "_location_counter", "_suggestions" (the list's scroller) with its rows "_suggestion_<n>",
// "_description", "_description_hint", "_cancel", "_save". Main loop only; `container` outlives it.
class EditImageMetadataDialog : public Gtk::Box {
 public:
  EditImageMetadataDialog(platform::ProviderContainer& container, std::shared_ptr<const AssessmentImage> image,
                          std::function<void(AssessmentImage)> onUpdated, std::function<void()> close);
  ~EditImageMetadataDialog() override;

  void save();
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] ImageMetadataFields fields() const;
  // What the location's list offers for its text now.
  [[nodiscard]] std::vector<std::string> suggestions() const;
  // Takes a suggestion as a click or Enter on it does, and shuts the list.
  void chooseLocation(const std::string& location);
  // Opens the location's list for its text now (it opens by itself when the field takes the focus or its text
  // changes), or shuts it when nothing matches.
  void showSuggestions();
  [[nodiscard]] bool suggestionsShown() const;
  // The row the arrow keys highlighted, which Enter takes; none at first.
  [[nodiscard]] std::optional<std::string> highlightedSuggestion() const;
  [[nodiscard]] Gtk::ScrolledWindow& suggestionScroller() const { return *suggestionScroller_; }

 private:
  void fillSuggestions();
  // Up and Down move the highlight, Enter takes it, Escape shuts the list; else the field has the key.
  bool onLocationKey(GdkEventKey* event);
  void setSaving(bool saving);
  [[nodiscard]] static platform::Future<void> runSave(EditImageMetadataDialog* self, std::string imageId, Json body,
                                                      platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<const AssessmentImage> image_;
  std::function<void(AssessmentImage)> onUpdated_;
  std::function<void()> close_;
  Gtk::Entry* name_ = nullptr;
  Gtk::Label* nameError_ = nullptr;
  Gtk::Entry* location_ = nullptr;
  // The list floats over the form, under the field, inside the dialog.
  Gtk::Overlay* formOverlay_ = nullptr;
  Gtk::Widget* suggestionPanel_ = nullptr;
  Gtk::ScrolledWindow* suggestionScroller_ = nullptr;
  Gtk::ListBox* suggestionList_ = nullptr;
  std::vector<std::string> listed_;
  bool choosing_ = false;
  Gtk::TextView* description_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  BusyButton* save_ = nullptr;
  bool saving_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over the nearest overlay above `context`; a tap outside does not close it, so a save that has
// started always reaches `onUpdated` or its error. Fails as showOverlayDialog without an overlay.
void showEditImageMetadataDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                 std::shared_ptr<const AssessmentImage> image,
                                 std::function<void(AssessmentImage)> onUpdated);

}  // namespace tessarel
