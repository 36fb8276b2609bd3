#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/measurement/annotation_links.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

struct AnnotationListItemParams {
  PageAnnotationEntry entry;
  std::string assessmentId;
  std::vector<std::shared_ptr<LineItem>> allItems;
  bool selected = false;
  std::function<void(const std::string&)> onTap;
  std::function<platform::Future<void>()> onLinksChanged;
  std::function<platform::Future<void>(std::shared_ptr<Annotation>)> onDelete;
};

// The row of one saved annotation: its type icon, its title with "Agent" or "Drawn", the line items it is linked to,
// the link button (disabled, "Available once the drawing is saved", for a drawing not yet saved) and, for a saved
// one with `onDelete`, the delete button, which asks inline with "Delete" and "Cancel". A failed delete is logged
// "Delete annotation failed: ..." and the row returns to its actions. `container` must outlive the row; what the row
// started ends with it. Widget names under "annotation_list_item": "..._title", "..._badge", "..._subtitle",
// "..._link", "..._delete", "..._confirm_delete", "..._cancel_delete".
class AnnotationListItem : public Gtk::EventBox {
 public:
  AnnotationListItem(AnnotationListItemParams params, platform::ProviderContainer& container);
  ~AnnotationListItem() override;

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void rebuildActions();
  [[nodiscard]] platform::Future<void> deleteAnnotation();

  AnnotationListItemParams params_;
  platform::ProviderContainer& container_;
  bool saved_ = false;
  bool confirmingDelete_ = false;
  bool deleting_ = false;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 4};
  platform::CancellationScope scope_;
};

// "Measurements on this page": one unselected row per entry, in order, over the assessment's watched line-item tree
// (a progress indicator while it loads with nothing to show), offering the link button only; "Close". Completes
// when closed. `container` must outlive the dialog. Widget names "page_annotations_dialog", "..._progress",
// "..._close".
[[nodiscard]] platform::Future<void> showPageAnnotationsDialog(std::string assessmentId, Gtk::Widget& context,
                                                               std::vector<PageAnnotationEntry> entries,
                                                               platform::ProviderContainer& container);

}  // namespace tessarel
