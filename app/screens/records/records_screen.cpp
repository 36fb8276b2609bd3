/*
 * Draws the recordings page and keeps it in step with three providers: the full list, the filtered
 * list and the upload state. List and theme changes do not touch widgets directly; they request a
 * coalesced rebuild(), which reads the current values, empties the body and fills it again. Upload
 * changes take a separate path, to the toolbar's button and a toast. User actions such as Retry or
 * pulling past the top just invalidate the list provider, and the result returns through the same
 * bindings. Deferred work is tied to scope_.
 */
#include "app/screens/records/records_screen.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <chrono>
#include <string>
#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/records/record_card.h"
#include "app/screens/records/records_screen_rules.h"
#include "app/screens/records/records_toolbar.h"
#include "app/services/records/records_list_provider.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using RecordsValue = platform::AsyncValue<std::vector<RecordItem>>;

}  // namespace

RecordsScreen::RecordsScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), poll_(container) {
  set_name("records_screen");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // The toolbar knows nothing of uploads or list loading; it calls back here. The upload is
  // started under scope_, which belongs to the screen.
  toolbar_ = Gtk::make_managed<RecordsToolbar>(
      container_, [this] { platform::spawn(scope_, container_.notifier(audioUploadProvider).pickAndUpload()); },
      [this] { reloadList(); });
  column->pack_start(*toolbar_, false, false);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_name("records_body");
  column->pack_start(*body_, true, true);
  pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);

  // rebuild() needs both lists, so a change to either one requests it. The value passed in is
  // ignored, since rebuild() reads the container again when it runs.
  const auto due = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*body_, container_, filteredRecordsListProvider, due);
  platform::bindProvider(*body_, container_, recordsListProvider, due);
  // std::exchange gives the old flag: false at the first call, which requests nothing, and true at
  // each later one.
  followScreenTheme(*body_, [this](const ThemeData&) {
    // The first call is the theme it is built in.
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  // Comes after toolbar_ is set, as showUploadOutcome uses it without a null test.
  uploadWatch_ = container_.listen(
      audioUploadProvider,
      [this](const AudioUploadState* previous, const AudioUploadState& next) { showUploadOutcome(previous, next); });
  show_all();
}

// rebuildLater_ is constructed from scope_ and declared after it; members are destroyed in reverse
// order, so it goes before the scope it refers to. Keep that order when adding fields.
RecordsScreen::~RecordsScreen() = default;

// Shared by the toolbar's refresh, both Retry buttons and the pull past the top. No widget is
// changed here: the body follows once the provider's new state reaches the bindings.
void RecordsScreen::reloadList() { container_.invalidate(recordsListProvider); }

void RecordsScreen::showUploadOutcome(const AudioUploadState* previous, const AudioUploadState& next) {
  // Picking a file counts as busy too, so the button is already disabled while the file chooser is
  // open.
  toolbar_->setUploading(next.status == AudioUploadStatus::picking || next.status == AudioUploadStatus::uploading);
  // reset() changes the very provider whose change is being reported, so it waits for a later
  // turn, when this listener has returned and `next` is no longer being read.
  const auto resetLater = [this] {
    platform::runLater(scope_, [this] { container_.notifier(audioUploadProvider).reset(); });
  };
  if (next.status == AudioUploadStatus::done) {
    resetLater();
    showToast(*this, "Recording uploaded\nProcessing will begin shortly.",
              {.severity = UserNotificationSeverity::success, .duration = 4s, .name = "records_upload_toast"});
    return;
  }
  // The toast belongs to the step into the error state: uploading to error shows it, error to
  // error does not. A null `previous` counts as a step.
  if (next.status == AudioUploadStatus::error && (!previous || previous->status != AudioUploadStatus::error)) {
    showToast(*this, "Upload failed\n" + next.errorMessage.value_or("Unknown error"),
              {.severity = UserNotificationSeverity::error, .duration = 5s, .name = "records_upload_toast"});
    resetLater();
  }
}

// The order matters: read the state, note the scroll offset, discard the old widgets, update the
// poll, then build the banner and the one body that fits. The widgets are never patched, so none
// of their pointers may be kept across a rebuild.
void RecordsScreen::rebuild() {
  ++rebuilds_;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const RecordsValue& filtered = container_.read(filteredRecordsListProvider);
  const RecordsValue& all = container_.read(recordsListProvider);
  const RecordsBody body = recordsBodyFor(filtered, all);

  // A reload rebuilds the list: it keeps its place.
  double scrolled = 0;
  // The list is the one body that is a ScrolledWindow, so the cast skips the banner, spinner and
  // notes. With no list on screen the offset stays 0 and nothing is restored below.
  for (Gtk::Widget* child : body_->get_children()) {
    if (auto* list = dynamic_cast<Gtk::ScrolledWindow*>(child)) scrolled = list->get_vadjustment()->get_value();
  }
  discardChildren(*body_);

  // While there is no list to judge by, the poll is left as it was. Otherwise it gets the
  // unfiltered list, so a processing record hidden by a filter still counts. An absent list, which
  // recordsBodyFor reports as noRecords, is passed as an empty one.
  if (body != RecordsBody::loading && body != RecordsBody::failed) {
    poll_.update(all.value() ? *all.value() : std::vector<RecordItem>{});
  }
  // The failed body has its own message and Retry. Leaving the banner out there also keeps the two
  // buttons named "records_retry_button" from being on screen together.
  if (body != RecordsBody::failed && recordsReloadFailed(all)) {
    auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    banner->set_name("records_reload_failed");
    banner->set_margin_top(8);
    banner->pack_start(*makeColoredIcon("error", 18, theme.colorScheme.error), false, false);
    banner->pack_start(
        *makeStyledLabel("Failed to load recordings", theme.textTheme.bodyMedium, theme.colorScheme.error), false,
        false);
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("records_retry_button");
    retry->signal_clicked().connect([this] { reloadList(); });
    banner->pack_end(*retry, false, false);
    body_->pack_start(*banner, false, false);
  }
  switch (body) {
    case RecordsBody::loading: {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("records_loading");
      spinner->set_size_request(32, 32);
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->set_valign(Gtk::ALIGN_CENTER);
      spinner->start();
      body_->pack_start(*spinner, true, true);
      break;
    }
    case RecordsBody::failed: {
      // Without an error object the note shows its title with an empty message.
      const std::string message = filtered.error() ? filtered.error()->message() : "";
      auto* column =
          makeIconNoteColumn("records_error", "error", theme.colorScheme.error, "Failed to load recordings", message);
      auto* retry = Gtk::make_managed<Gtk::Button>();
      retry->set_name("records_retry_button");
      auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      face->pack_start(*makeMaterialIcon("refresh", 18), false, false);
      face->pack_start(*Gtk::make_managed<Gtk::Label>("Retry"), false, false);
      retry->add(*face);
      retry->set_halign(Gtk::ALIGN_CENTER);
      retry->signal_clicked().connect([this] { reloadList(); });
      column->pack_start(*retry, false, false);
      body_->pack_start(*column, true, true);
      break;
    }
    case RecordsBody::noRecords:
      body_->pack_start(
          *makeIconNoteColumn("records_empty", "mic_off", theme.colorScheme.onSurfaceVariant, "No recordings yet",
                              "Voice recordings will appear here after you record them."),
          true, true);
      break;
    case RecordsBody::noMatches:
      body_->pack_start(*makeIconNoteColumn("records_no_matches", "search_off", theme.colorScheme.onSurfaceVariant,
                                            "No recordings match your filters", "Try adjusting the search or filters."),
                        true, true);
      break;
    case RecordsBody::list: {
      auto* list = Gtk::make_managed<Gtk::ScrolledWindow>();
      list->set_name("records_list");
      list->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      cards->set_margin_top(12);
      // Dereferenced without a test: recordsBodyFor answers `list` only after finding a filtered
      // value that is not empty.
      for (const RecordItem& record : *filtered.value()) {
        cards->pack_start(
            *makeRecordCard(record,
                            [this, record] { platform::Navigator::of(*this).go(recordLocation(record.id()), record); }),
            false, false);
      }
      list->add(*cards);
      // Pulling past the top reloads, as the pull-to-refresh of touch screens does.
      list->signal_edge_overshot().connect([this](Gtk::PositionType edge) {
        if (edge == Gtk::POS_TOP) reloadList();
      });
      body_->pack_start(*list, true, true);
      if (scrolled > 0) {
        // A list just packed has no height yet, and its adjustment would clamp the offset to 0, so
        // it is restored after the frame. If the new list is shorter, the adjustment clamps again:
        // an offset of 900 where 400 is the furthest lands on 400.
        platform::runAfterFrame(scope_, [this, list, scrolled] {
          for (Gtk::Widget* child : body_->get_children()) {
            // Another rebuild may have discarded the list before the frame ended, so the pointer
            // is compared with the present children and used only when it is among them.
            if (child == list) list->get_vadjustment()->set_value(scrolled);
          }
        });
      }
      break;
    }
  }
  body_->show_all();
}

}  // namespace tessarel
