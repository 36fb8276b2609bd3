#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/services/report_controllers/report_settings_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_subscription.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;
struct ThemeData;

// The report workspace's Settings tab ("report_settings_tab"): the brand logo chips ("report_settings_logo_none",
// "report_settings_logo_<id>"), the report-style tiles of an HTML report ("report_settings_style_<id>") or the
// report-template tiles of the others ("report_settings_template_<id>"), the assessment link with its search
// ("report_settings_assessment_search") and rows ("report_settings_assessment_<id>"), and under them the apply bar
// ("report_settings_apply_bar") while a change is staged. The search field stays across redraws, so typing keeps
// its focus. Main loop only; `container` outlives the tab, and nothing it started touches it once it is gone.
class ReportSettingsTab : public Gtk::Box {
 public:
  ReportSettingsTab(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                    std::function<void()> onOpenMobileChat = {});

  // The workspace's reloaded record.
  void setReport(std::shared_ptr<const Report> report);
  [[nodiscard]] ReportSettingsController& controller() { return *controller_; }

 private:
  void scheduleRefresh();
  void refresh();
  void buildLogoSection(const ThemeData& theme);
  void buildAppearanceSection(const ThemeData& theme);
  void buildAssessmentSection(const ThemeData& theme);
  void buildApplyBar(const ThemeData& theme);
  [[nodiscard]] Gtk::Widget* logoChip(const ThemeData& theme, const std::string& id, const std::string& label,
                                      const std::optional<std::string>& imageUrl, bool selected);
  void requestThumbnail(const std::string& url);
  void watchAgent();
  void detach();

  platform::ProviderContainer& container_;
  std::function<void()> onOpenMobileChat_;
  // The report's controller (reportSettingsControllerProvider), bound for the tab's life.
  ReportSettingsController* controller_ = nullptr;
  // The controller's chatReveals() this tab has followed.
  int shownChatReveals_ = 0;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box logoSection_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box appearanceSection_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box assessmentSection_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box assessmentHead_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Entry assessmentSearch_;
  Gtk::Box assessmentList_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box applyBar_{Gtk::ORIENTATION_VERTICAL, 12};
  std::map<std::string, Glib::RefPtr<Gdk::Pixbuf>> thumbnails_;
  std::map<std::string, bool> thumbnailRequested_;
  platform::ProviderSubscription agentWatch_;
  int width_ = 0;
  bool refreshDue_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
