#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "hub/models/cadix_daily_log.h"
#include "hub/models/panel_request.h"
#include "hub/providers/panel_key.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class DailyLogAttachmentActions;

// The weather of an entry as five cells (weather, wind, rain, ground, on-site), or the italic "Weather unavailable"
// hint, which asks for a site location when the project has none. Named "daily_log_weather"; each value
// "daily_log_weather_<label>" in lower case. Main loop only.
[[nodiscard]] Gtk::Widget* makeDailyLogWeatherStrip(const CadixDailyLog& entry, bool hasSiteLocation);

// The daily-log inspector's body: one entry of the project's diary, found in the project's list, with its weather,
// progress, tasks, attachments and site thread. A link without a project loads nothing. Named
// "DailyLogInspectorBody"; its notice "daily_log_inspector_notice". Main loop only; the container outlives it.
class DailyLogInspectorBody : public Gtk::Box {
 public:
  DailyLogInspectorBody(tessarel::platform::ProviderContainer& container,
                        std::shared_ptr<const DailyLogInspector> request);
  ~DailyLogInspectorBody() override;

 private:
  void show();
  [[nodiscard]] Gtk::Widget* makeAttachments();
  // Picks one file and attaches it; a body that went during the pick attaches nothing.
  [[nodiscard]] static tessarel::platform::Future<void> pickAndAttach(DailyLogInspectorBody* self,
                                                                      tessarel::platform::CancellationToken alive);

  tessarel::platform::ProviderContainer& container_;
  std::string dailyLogId_;
  std::string projectId_;
  PanelKey actionsKey_;
  DailyLogAttachmentActions* actions_ = nullptr;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
};

}  // namespace cadix
