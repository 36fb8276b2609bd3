#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/images/image_metadata_form.h"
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
// (50 at most, with the room presets as suggestions) and "Describe the task", then "Cancel" and "Save Changes". A
// save PATCHes the three fields through the shared HTTP client; on success `close` takes the dialog away, then
// `onUpdated` hears the stored image and "Image metadata updated successfully" shows; a failure shows "Failed to
// update metadata: <error>" and keeps the input. While it saves, both buttons wait. Work it started dies with it.
// Widget names: "edit_image_metadata_dialog" and its "_title", "_preview", "_name", "_name_counter", "_name_error",
// "_location", "_location_counter", "_description", "_description_hint", "_cancel", "_save". Main loop only;
// `container` outlives it.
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
  // Takes a suggestion as a click or Enter on it does.
  void chooseLocation(const std::string& location);
  // The location's list, for the window tests.
  [[nodiscard]] Glib::RefPtr<Gtk::EntryCompletion> locationCompletion() const { return completion_; }

 private:
  class Columns : public Gtk::TreeModelColumnRecord {
   public:
    Columns() { add(room); }
    Gtk::TreeModelColumn<Glib::ustring> room;
  };

  void setSaving(bool saving);
  [[nodiscard]] static platform::Future<void> runSave(EditImageMetadataDialog* self, std::string imageId, Json body,
                                                      platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<const AssessmentImage> image_;
  std::function<void(AssessmentImage)> onUpdated_;
  std::function<void()> close_;
  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> rooms_;
  Glib::RefPtr<Gtk::EntryCompletion> completion_;
  Gtk::Entry* name_ = nullptr;
  Gtk::Label* nameError_ = nullptr;
  Gtk::Entry* location_ = nullptr;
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
