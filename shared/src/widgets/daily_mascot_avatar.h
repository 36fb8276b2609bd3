#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"

namespace tessarel {

// The local calendar, read from the wall time of Clock::current().
struct LocalCalendar {
  // The day of the month (1 to 31) of the local date at `wallMillis`.
  [[nodiscard]] static int dayOfMonth(std::int64_t wallMillis);
  // The time from `wallMillis` to the next local midnight, from the calendar: a day that gains or loses an hour
  // to daylight saving is 25 or 23 hours long.
  [[nodiscard]] static std::chrono::milliseconds untilNextMidnight(std::int64_t wallMillis);
};

// A round portrait that changes once a day: the asset at index (day of the month modulo the number of assets),
// switched at local midnight and caught up when its window becomes active again (a device that slept through
// midnight). Asset paths are relative to `assetsDir`, the folder that holds "assets/". Named "daily_mascot_avatar".
class DailyMascotAvatar : public Gtk::DrawingArea {
 public:
  // `assets` holds at least one path.
  DailyMascotAvatar(std::vector<std::string> assets, double size, std::filesystem::path assetsDir);
  ~DailyMascotAvatar() override;

  [[nodiscard]] static std::size_t dailyAssetIndex(int dayOfMonth, std::size_t assetCount) {
    return static_cast<std::size_t>(dayOfMonth) % assetCount;
  }

  [[nodiscard]] const std::string& assetPath() const { return assetPath_; }
  // Shows today's asset when it differs and schedules the next midnight anew.
  void refresh();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  [[nodiscard]] std::string dailyAssetPath() const;
  void scheduleMidnightTimer();
  void loadImage();

  std::vector<std::string> assets_;
  double size_;
  std::filesystem::path assetsDir_;
  std::string assetPath_;
  Glib::RefPtr<Gdk::Pixbuf> image_;
  // `image_` scaled for the drawn size, kept so a draw paints only what it shows.
  Glib::RefPtr<Gdk::Pixbuf> scaled_;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  platform::Timer midnightTimer_;
  sigc::connection activeChanged_;
  // Work this view starts ends with it.
  platform::CancellationScope scope_;
};

// The assistant Tuvo's avatar: a DailyMascotAvatar over the eleven Tuvo portraits.
class DailyTuvoAvatar : public DailyMascotAvatar {
 public:
  static const std::vector<std::string>& assets();

  explicit DailyTuvoAvatar(std::filesystem::path assetsDir, double size = 48);
};

}  // namespace tessarel
