#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/json/json_reader.h"

namespace Gtk {
class Button;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentImage;
class DamageItem;

// What the enlarged view is given when it opens, from the main column's own inputs; absent actions offer nothing.
struct EnlargedMainContentInputs {
  std::string assessmentId;
  std::shared_ptr<AssessmentImage> selectedImage;
  // As at opening.
  std::vector<std::shared_ptr<DamageItem>> damageItems;
  std::shared_ptr<DamageItem> selectedDamageItem;
  std::optional<std::string> title;
  bool isProcessing = false;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagSelected;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagDetails;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagEdit;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagDelete;
  std::function<void(const std::shared_ptr<AssessmentImage>&)> onImageSelected;
  // A box drawn on the image, as the viewer reports it.
  std::function<void(const Json&)> onNewDamageBox;
  std::function<void(std::function<void()>)> onRegisterExitBoxMode;
};

// The selected image full screen ("enlarged_main_content_dialog"): a header with "Minimize"
// ("enlarged_minimize"), the title ("enlarged_title"), "Processing..." while analysed, the box toggle
// ("enlarged_box_toggle") and "Close" ("enlarged_close"), both of which only close it; below, the damage chips
// ("enlarged_tag_row", live from the assessment's detail state, with the details, edit and delete actions it is
// given) over the image viewer of the image it opened with ("enlarged_image_viewer"). A box drawn in box mode ends box mode at once.
// After its first frame it registers its own exit-box-mode operation, which does nothing once it is gone.
// `onClose` runs on either button. Main loop only; `container` outlives it.
class EnlargedMainContentDialog : public Gtk::Box {
 public:
  EnlargedMainContentDialog(platform::ProviderContainer& container, EnlargedMainContentInputs inputs,
                            std::function<void()> onClose);
  ~EnlargedMainContentDialog() override;

  [[nodiscard]] bool boxMode() const { return boxMode_; }
  // The viewer's new-box report.
  void handleNewDamageBox(const Json& box);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  // The header and the frame are made once, so that the focus the dialog keeps inside stays on a live widget; the
  // toggle's look, the tags and the viewer are rebuilt.
  void buildFrame();
  void bindToggle();
  void bindTags();
  void bindViewer();
  void setBoxMode(bool on);
  void handleDamageTagSelection(const std::shared_ptr<DamageItem>& tag);

  platform::ProviderContainer& container_;
  EnlargedMainContentInputs inputs_;
  std::function<void()> onClose_;
  bool boxMode_ = false;
  bool registered_ = false;
  Gtk::Button* toggle_ = nullptr;
  Gtk::Box* tags_ = nullptr;
  Gtk::Box* viewer_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
