#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/shared/quote_attachment_picker_dialog.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class LineItem;

// The part of a quote form that chooses what the quote covers: the files and images shared ("<prefix>_attach_files"
// opens the attachment picker) and the line items, a fixed count when some were preselected ("<prefix>_preselected"),
// else tick rows over `lineItems` ("<prefix>_line_item_<index>"), where a re-tick puts the id last. Widget names
// start with `prefix`. Main loop only; `container` outlives it; a pick still open when it goes changes nothing.
class QuoteScopeSection : public Gtk::Box {
 public:
  QuoteScopeSection(platform::ProviderContainer& container, std::string assessmentId,
                    std::vector<std::shared_ptr<LineItem>> lineItems, std::vector<std::string> preselectedIds,
                    const std::string& prefix);
  ~QuoteScopeSection() override;

  [[nodiscard]] const std::vector<std::string>& selectedIds() const { return selectedIds_; }
  [[nodiscard]] const QuoteAttachmentSelection& attachments() const { return chosen_; }
  // Picking files is off while the form submits; the tick rows stay on.
  void setBusy(bool busy) { attach_.set_sensitive(!busy); }
  void applyTheme(const ThemeData& theme);

 private:
  void buildLineItems(const std::string& prefix);
  void showCounts();
  static platform::Future<void> pickAttachments(QuoteScopeSection* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::vector<std::shared_ptr<LineItem>> lineItems_;
  bool preselection_ = false;
  std::vector<std::string> selectedIds_;
  QuoteAttachmentSelection chosen_;
  ThemeData theme_;

  DecoratedBox attachmentsBox_{BoxDecoration{}};
  Gtk::Label* attachmentsIcon_ = nullptr;
  Gtk::Label attachmentsText_;
  Gtk::Button attach_;
  DecoratedBox preselected_{BoxDecoration{}};
  Gtk::Label* preselectedIcon_ = nullptr;
  Gtk::Label preselectedText_;
  Gtk::Label itemsLabel_;
  DecoratedBox badge_{BoxDecoration{}};
  Gtk::Label badgeText_;
  DecoratedBox tickList_{BoxDecoration{}};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
