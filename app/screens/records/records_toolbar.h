#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The records screen's toolbar ("records_toolbar"): the search field ("records_search_field", its query set 300 ms
// after the last key, "Clear search" at once), the sort list ("records_sort_dropdown"), the direction
// ("records_sort_direction"), the date chip ("records_date_chip", cleared by "records_date_clear"), refresh
// ("records_refresh_button") and upload ("records_upload_button"). Below a window width of 600 the search field
// has a line of its own and the upload button shows only its icon. It reads and writes the records filter's
// providers. Main loop only; `container` outlives it, and its timers and dialog end with it.
class RecordsToolbar : public Gtk::Box {
 public:
  RecordsToolbar(platform::ProviderContainer& container, std::function<void()> onUpload,
                 std::function<void()> onRefresh);
  ~RecordsToolbar() override;

  // Disables the upload button and shows a spinner in its icon's place while true.
  void setUploading(bool uploading);
  [[nodiscard]] bool isNarrow() const { return narrow_; }

 private:
  void layOut(bool narrow);
  void fillUploadButton();
  void onSearchChanged();
  void clearSearch();
  void showFilterState();
  void pickDateRange();
  [[nodiscard]] static platform::Future<void> runPickDateRange(RecordsToolbar* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::function<void()> onUpload_;
  std::function<void()> onRefresh_;
  // Held here, so that they move between the one-line and the two-line layout.
  std::unique_ptr<Gtk::Box> searchBox_;
  std::unique_ptr<Gtk::Box> controls_;
  Gtk::Entry* search_ = nullptr;
  Gtk::Button* clear_ = nullptr;
  Gtk::ComboBoxText* sort_ = nullptr;
  Gtk::Button* direction_ = nullptr;
  Gtk::Label* directionIcon_ = nullptr;
  Gtk::Label* dateLabel_ = nullptr;
  Gtk::Button* dateChip_ = nullptr;
  Gtk::Button* dateClear_ = nullptr;
  Gtk::Button* upload_ = nullptr;
  Gtk::Box* firstLine_ = nullptr;
  Gtk::Box* secondLine_ = nullptr;
  platform::Timer searchDebounce_;
  bool narrow_ = false;
  bool laidOut_ = false;
  // The least width of the one-line layout, as last measured in it.
  int oneLineWidth_ = 0;
  bool uploading_ = false;
  bool showingState_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
