/*
 * Shows a round portrait chosen by the local day of the month. The constructor picks the path,
 * starts loading it and arms a timer for the next midnight; the timer and the window becoming
 * active both lead to refresh, which reloads only on a changed path but always re-arms the timer.
 * Images are decoded on a worker, and on_draw scales them on first need through a cache shared by
 * all avatars. assetPath_ ties these steps together: it marks which load is still wanted and is
 * part of the cache key.
 */
#include "shared/src/widgets/daily_mascot_avatar.h"

#include <glib.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "platform/async/worker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/fitted_picture.h"

namespace tessarel {
namespace {

constexpr std::int64_t kMillisPerSecond = 1000;

struct LocalDate {
  int year, month, day;
};

// The division drops the milliseconds, which don't matter for a date. The result follows the local
// time zone, not UTC.
LocalDate localDateAt(std::int64_t wallMillis) {
  GDateTime* at = g_date_time_new_from_unix_local(wallMillis / kMillisPerSecond);
  const LocalDate date{g_date_time_get_year(at), g_date_time_get_month(at), g_date_time_get_day_of_month(at)};
  g_date_time_unref(at);
  return date;
}

// The portraits scaled to cover `width` × `height`, shared by every avatar: a list of messages shows one per
// bubble, and scaling the whole portrait for each new bubble cost a scrolling frame its budget.
Glib::RefPtr<Gdk::Pixbuf> scaledPortrait(const std::string& asset, const Glib::RefPtr<Gdk::Pixbuf>& image, int width,
                                         int height) {
  static std::map<std::tuple<std::string, int, int>, Glib::RefPtr<Gdk::Pixbuf>> scaled;
  // `image` is used only when the key is new, so a path must stand for the same picture throughout
  // the run. Entries are not removed, and the map has no lock: call this from one thread.
  auto [at, added] = scaled.try_emplace({asset, width, height});
  if (added) {
    // The larger ratio fills both sides and lets one overhang: a 400 × 600 image for 96 × 96 has
    // the ratios 0.24 and 0.16, and becomes 96 × 144.
    const double cover =
        std::max(static_cast<double>(width) / image->get_width(), static_cast<double>(height) / image->get_height());
    at->second = image->scale_simple(std::max(1, static_cast<int>(std::lround(image->get_width() * cover))),
                                     std::max(1, static_cast<int>(std::lround(image->get_height() * cover))),
                                     Gdk::INTERP_BILINEAR);
  }
  return at->second;
}

}  // namespace

int LocalCalendar::dayOfMonth(std::int64_t wallMillis) { return localDateAt(wallMillis).day; }

std::chrono::milliseconds LocalCalendar::untilNextMidnight(std::int64_t wallMillis) {
  const LocalDate today = localDateAt(wallMillis);
  GDate* date = g_date_new_dmy(static_cast<GDateDay>(today.day), static_cast<GDateMonth>(today.month),
                               static_cast<GDateYear>(today.year));
  // Calendar arithmetic carries over month and year ends: 31 December becomes 1 January of the
  // next year.
  g_date_add_days(date, 1);
  GDateTime* midnight =
      g_date_time_new_local(g_date_get_year(date), g_date_get_month(date), g_date_get_day(date), 0, 0, 0);
  g_date_free(date);
  const std::int64_t midnightMillis = g_date_time_to_unix(midnight) * kMillisPerSecond;
  g_date_time_unref(midnight);
  // The milliseconds of `wallMillis` count here: at 23:59:59.250 the result is 750. The floor of 1
  // keeps the delay positive.
  return std::chrono::milliseconds(std::max<std::int64_t>(1, midnightMillis - wallMillis));
}

DailyMascotAvatar::DailyMascotAvatar(std::vector<std::string> assets, double size, std::filesystem::path assetsDir)
    : assets_(std::move(assets)), size_(size), assetsDir_(std::move(assetsDir)) {
  set_name("daily_mascot_avatar");
  const int side = static_cast<int>(std::lround(size_));
  set_size_request(side, side);
  // Keeps the modulo in dailyAssetIndex from dividing by zero.
  if (assets_.empty()) assets_.emplace_back();
  assetPath_ = dailyAssetPath();
  loadImage();
  scheduleMidnightTimer();
}

// The window can outlive the avatar, and a sigc::connection doesn't disconnect by itself, so the
// handler would be left with a dangling `this`.
DailyMascotAvatar::~DailyMascotAvatar() { activeChanged_.disconnect(); }

std::string DailyMascotAvatar::dailyAssetPath() const {
  const int day = LocalCalendar::dayOfMonth(platform::Clock::current().wallMillis());
  return assets_[dailyAssetIndex(day, assets_.size())];
}

void DailyMascotAvatar::scheduleMidnightTimer() {
  const auto delay = LocalCalendar::untilNextMidnight(platform::Clock::current().wallMillis());
  // The timer is a member: it is cancelled with the avatar, so the callback never outlives it.
  midnightTimer_ = platform::Clock::current().timer(delay, [this] { refresh(); });
}

// Should the timer fire slightly early, the path is still the old one and the new delay covers the
// remainder. Cancelling first drops a delay that no longer fits, such as after the device has
// slept.
void DailyMascotAvatar::refresh() {
  if (std::string today = dailyAssetPath(); today != assetPath_) {
    assetPath_ = std::move(today);
    loadImage();
  }
  midnightTimer_.cancel();
  scheduleMidnightTimer();
}

void DailyMascotAvatar::loadImage() {
  // Yesterday's portrait goes at once, so that it is not shown under the new path while the new
  // one loads.
  image_.reset();
  scaled_.reset();
  queue_draw();
  const std::string file = (assetsDir_ / assetPath_).string();
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loading =
      platform::runOnWorker([](const std::string& path) { return Gdk::Pixbuf::create_from_file(path); }, file);
  // The avatar may be gone, or on another asset, by the time the image is decoded.
  loading.onComplete([this, expected = assetPath_, gone = scope_.token()](const auto& done) {
    // A load begun before midnight that ends after the switch carries the old path and is dropped,
    // so it can't replace the new portrait.
    if (gone.isCancelled() || expected != assetPath_) return;
    try {
      image_ = done.get();
      scaled_.reset();
      queue_draw();
    } catch (const Glib::Error& error) {
      logError("DailyMascotAvatar: image load error: " + std::string(error.what()));
    }
  });
}

void DailyMascotAvatar::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::DrawingArea::on_hierarchy_changed(previousToplevel);
  activeChanged_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // For a widget outside a window, get_toplevel gives the topmost ancestor, so the result has to
  // be tested. The handler is then connected on a later hierarchy change, once there is a window.
  if (!window || !window->get_is_toplevel()) return;
  // The window becoming active again is the application coming back to the foreground.
  activeChanged_ = window->property_is_active().signal_changed().connect([this, window] {
    if (window->is_active()) refresh();
  });
}

bool DailyMascotAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double side = std::min(get_allocated_width(), get_allocated_height());
  cr->arc(get_allocated_width() / 2.0, get_allocated_height() / 2.0, side / 2, 0, 2 * M_PI);
  cr->clip();
  // Sizes in device pixels keep the portrait sharp: 48 units at a scale factor of 2 ask for 96
  // pixels. The painting below still uses widget units.
  const int width = get_allocated_width() * get_scale_factor();
  const int height = get_allocated_height() * get_scale_factor();
  if (image_ && (!scaled_ || width != scaledWidth_ || height != scaledHeight_) && width > 0 && height > 0) {
    scaled_ = scaledPortrait(assetPath_, image_, width, height);
    scaledWidth_ = width;
    scaledHeight_ = height;
  }
  paintFittedPicture(cr, scaled_,
                     {0, 0, static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())},
                     PictureFit::cover);
  return true;
}

const std::vector<std::string>& DailyTuvoAvatar::assets() {
  // The order decides the day: with eleven entries, days 11 and 22 show the first one, and day 31
  // shows index 9.
  static const std::vector<std::string> kAssets = {
      "assets/images/tuvos/tuvo_capybara_calm.png",   "assets/images/tuvos/tuvo_capybara_sleepy_eye.png",
      "assets/images/tuvos/tuvo_capybara_young.png",  "assets/images/tuvos/tuvo_chubby.png",
      "assets/images/tuvos/tuvo_chubby_green.png",    "assets/images/tuvos/tuvo_female_long_hair.png",
      "assets/images/tuvos/tuvo_green_mug.png",       "assets/images/tuvos/tuvo_no_mug_tb.png",
      "assets/images/tuvos/tuvo_tradie.png",          "assets/images/tuvos/tuvo_with_mug_tb.png",
      "assets/images/tuvos/tuvo_young_energetic.png",
  };
  return kAssets;
}

DailyTuvoAvatar::DailyTuvoAvatar(std::filesystem::path assetsDir, double size)
    : DailyMascotAvatar(assets(), size, std::move(assetsDir)) {
  set_name("daily_tuvo_avatar");
}

}  // namespace tessarel
