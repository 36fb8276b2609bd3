#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/services/records/diarized_transcript.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
template <class T>
class AsyncValue;
}  // namespace platform

struct PublicRecord;

inline constexpr const char* kPublicTranscriptParseLog = "Failed to parse shared recording transcript: ";

// A shared recording's transcript text read: none for blank text or JSON that is no object; text that cannot be
// read is logged as a warning (kPublicTranscriptParseLog and the error) and gives none.
[[nodiscard]] std::optional<DiarizedTranscript> parsePublicRecordTranscript(std::string_view text);
// The whole seconds as minutes (uncapped, no hours) and two-digit seconds: 61 "1:01", 3605 "60:05", 59.9 "0:59".
[[nodiscard]] std::string formatPublicRecordDuration(double seconds);

// The page behind a public recording link ("/s/recordpub_..."), signed in or not: the bar ("Back", which pops or
// goes to "/records", and "Shared recording"); a spinner while publicRecordProvider(ref) loads; "Recording
// unavailable" with "Retry" (which asks again) for any failure; else the record read-only: its title and date, then
// the rail (the audio player when there is a URL, and the "Details" card) and the main column (mind map, summary and
// transcript, each when present). From 900 pixels of width the 320-pixel rail stands beside the main column, below
// that above it; margins are 16 under 600 pixels, else 24, and the content is at most 1180 wide. Leaving the page ends
// the watch, so the next opening loads afresh. A new theme builds the page again in it. Named "public_record_screen".
// Main loop only; `container` outlives the page.
class PublicRecordScreen : public Gtk::Box {
 public:
  enum class Shown { progress, error, record };
  static constexpr int kWideFrom = 900;
  static constexpr int kRailWidth = 320;
  static constexpr int kMaxContentWidth = 1180;

  PublicRecordScreen(platform::ProviderContainer& container, std::string ref);

  [[nodiscard]] Shown shown() const { return shown_; }
  // The rail stands beside the main column; none before a record is laid out.
  [[nodiscard]] std::optional<bool> railBeside() const { return wide_; }

 protected:
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  void showState(const platform::AsyncValue<PublicRecord>& state);
  void showProgress();
  void showError();
  void showRecord(const PublicRecord& record);
  void showBody(Gtk::Widget& widget, Shown shown);
  // Lays the record out for the body's width.
  void layoutFor(int width);

  platform::ProviderContainer& container_;
  std::string ref_;
  Gtk::Box body_;
  std::optional<Shown> built_;
  Shown shown_ = Shown::progress;
  // The record's parts, while a record is shown.
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* content_ = nullptr;
  Gtk::Box* columns_ = nullptr;
  Gtk::Widget* rail_ = nullptr;
  Gtk::Widget* main_ = nullptr;
  std::optional<bool> wide_;
  int laidOutWidth_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
