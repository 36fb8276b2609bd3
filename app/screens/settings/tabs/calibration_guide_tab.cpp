/*
 * Builds the calibration page as a spinner, a step pager, or a report with a second pager kept
 * behind it. Provider changes, and the clicks that alter the page, only request a refresh through
 * refreshLater_, the clicks after telling guide_ what the user chose. The later refresh() reads
 * both providers, asks guide_ for the mode, and either builds the children anew or updates them in
 * place. The widget pointers belong to the current build alone, so clear() drops them with the
 * children.
 */
#include "app/screens/settings/tabs/calibration_guide_tab.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/settings/tabs/calibration_report_view.h"
#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/services/providers/calibration_providers.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {

namespace {

Gtk::Image* guideIcon(const std::string& name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

}  // namespace

CalibrationGuideTab::CalibrationGuideTab(platform::ProviderContainer& container, bool onboarding,
                                         CalibrationPagerCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), callbacks_(std::move(callbacks)), guide_(onboarding) {
  set_name("calibration_guide");
  // Caller values for these two are dropped. showSteps() sets onSkip for an onboarding pager and
  // showReportMode() sets onBackToReport for the re-run pager, both on a copy, so a plain setup
  // pager gets neither.
  callbacks_.onSkip = nullptr;
  callbacks_.onBackToReport = nullptr;
  const auto changed = [this](const auto&) { refreshLater_.request(); };
  platform::bindProvider(*this, container_, calibrationReportProvider, changed);
  platform::bindProvider(*this, container_, calibrationStageProvider, changed);
  refresh();
}

CalibrationGuideTab::~CalibrationGuideTab() = default;

// At most one of the two is set, since both builders start from clear(). In report mode this is
// the re-run pager even while the report page is on show.
CalibrationStepPager* CalibrationGuideTab::pager() const { return steps_ ? steps_ : rerun_; }

void CalibrationGuideTab::setMobile(bool mobile) {
  mobile_ = mobile;
  for (CalibrationStepPager* pager : {steps_, rerun_}) {
    if (pager) pager->setMobile(mobile);
  }
}

void CalibrationGuideTab::clear() {
  // The pointers below aim at widgets inside these children, so they are nulled in the same step;
  // pager() and showSteps() read null as not built.
  discardChildren(*this);
  steps_ = rerun_ = nullptr;
  report_ = nullptr;
  bar_ = nullptr;
  barUpdated_ = nullptr;
  whatsNextSlot_ = nullptr;
  reportPages_ = nullptr;
}

void CalibrationGuideTab::refresh() {
  const auto& report = container_.read(calibrationReportProvider);
  const CalibrationGuideMode mode = guide_.mode(report, container_.read(calibrationStageProvider));
  // shown_ starts as loading, so without built_ a first refresh in that mode would count as no
  // change and leave the page without its spinner.
  const bool changed = !built_ || mode != shown_;
  if (mode == CalibrationGuideMode::report) {
    const Memory& memory = *CalibrationGuide::reportOf(report);
    if (changed) {
      showReportMode(memory);
    } else {
      // The mode can stay the same while the report, the chosen page or the banner changes.
      refreshReportMode(memory);
    }
  } else if (changed) {
    showSteps(mode);
  }
  // Stored only now because showSteps() compares the new mode with the previous one in shown_.
  shown_ = mode;
  built_ = true;
}

void CalibrationGuideTab::showSteps(CalibrationGuideMode mode) {
  if (mode == CalibrationGuideMode::setup && shown_ == CalibrationGuideMode::onboarding && steps_) {
    // Skipping keeps the steps the user filled in; only the welcome goes.
    steps_->leaveOnboarding();
    return;
  }
  // Going from loading to setup, for example, gets here and swaps the spinner for a new pager,
  // while onboarding to setup has returned above with steps_ intact.
  clear();
  if (mode == CalibrationGuideMode::loading) {
    pack_start(*makeCentredProgress("calibration_guide_loading"), true, true);
    show_all();
    return;
  }
  CalibrationPagerCallbacks callbacks = callbacks_;
  const bool onboarding = mode == CalibrationGuideMode::onboarding;
  if (onboarding) {
    callbacks.onSkip = [this] {
      guide_.skipOnboarding();
      refreshLater_.request();
    };
  }
  steps_ = Gtk::make_managed<CalibrationStepPager>(container_, onboarding, std::move(callbacks));
  // setMobile() may have run before this pager existed, so the kept flag is applied here.
  steps_->setMobile(mobile_);
  pack_start(*steps_, true, true);
  show_all();
}

void CalibrationGuideTab::showReportMode(const Memory& report) {
  clear();
  bar_ = buildSetupBar();
  pack_start(*bar_, Gtk::PACK_SHRINK);
  reportPages_ = Gtk::make_managed<Gtk::Stack>();
  reportPages_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // Only the page on show sets the width, so a hidden one never holds a narrow window wider.
  reportPages_->set_hhomogeneous(false);
  auto* reportPage = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  reportPage->set_name("calibration_guide_report");
  reportPage->property_margin() = 12;
  whatsNextSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  reportPage->pack_start(*whatsNextSlot_, Gtk::PACK_SHRINK);
  report_ = Gtk::make_managed<CalibrationReportView>(container_, report, [this] { showSetup(); });
  reportPage->pack_start(*report_, true, true);
  reportPages_->add(*reportPage, "report");
  CalibrationPagerCallbacks callbacks = callbacks_;
  callbacks.onBackToReport = [this] { backToReport(); };
  rerun_ = Gtk::make_managed<CalibrationStepPager>(container_, false, std::move(callbacks));
  rerun_->set_name("calibration_guide_rerun");
  rerun_->setMobile(mobile_);
  reportPages_->add(*rerun_, "setup");
  pack_start(*reportPages_, true, true);
  // This comes before refreshReportMode(), because show_all() would reveal a hidden bar and a
  // Gtk::Stack switches only to a child that is itself visible.
  show_all();
  refreshReportMode(report);
}

void CalibrationGuideTab::refreshReportMode(const Memory& report) {
  report_->update(report);
  barUpdated_->set_text("Last updated " + calibrationReportTime(report.updatedAt));
  bar_->set_visible(!guide_.showingSetup());
  reportPages_->set_visible_child(guide_.showingSetup() ? "setup" : "report");
  const bool banner = guide_.showsWhatsNext();
  // The slot's content tells whether the banner is up. With a banner wanted and the slot empty,
  // true differs from false and one is built; with one already there, true equals true and it is
  // left alone.
  if (banner != !whatsNextSlot_->get_children().empty()) {
    discardChildren(*whatsNextSlot_);
    if (banner) whatsNextSlot_->pack_start(*buildWhatsNext(), Gtk::PACK_SHRINK);
    whatsNextSlot_->show_all();
  }
}

// guide_ changes at once but the page only at the later refresh, so the clicked widget is not
// hidden inside its own handler.
void CalibrationGuideTab::showSetup() {
  guide_.showSetup();
  refreshLater_.request();
}

void CalibrationGuideTab::backToReport() {
  guide_.backToReport();
  refreshLater_.request();
}

// Also sets barUpdated_, whose text stays empty until refreshReportMode() fills it in. The whole
// bar is one button, so both phrases in it lead to the same setup page.
Gtk::Widget* CalibrationGuideTab::buildSetupBar() {
  auto* bar = Gtk::make_managed<Gtk::Button>();
  bar->set_name("calibration_setup_bar");
  bar->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*guideIcon("document-new-symbolic"), Gtk::PACK_SHRINK);
  auto* actions = Gtk::make_managed<Gtk::Label>();
  actions->set_name("calibration_setup_bar_actions");
  actions->set_markup(
      "<span weight=\"semibold\">Add more documents</span>  ·  "
      "<span weight=\"semibold\">Re-run calibration</span>");
  actions->get_style_context()->add_class("accent");
  row->pack_start(*actions, Gtk::PACK_SHRINK);
  barUpdated_ = Gtk::make_managed<Gtk::Label>();
  barUpdated_->set_name("calibration_setup_bar_updated");
  barUpdated_->set_ellipsize(Pango::ELLIPSIZE_END);
  barUpdated_->set_xalign(1);
  barUpdated_->get_style_context()->add_class("dim-label");
  row->pack_start(*barUpdated_, true, true);
  row->pack_start(*guideIcon("go-next-symbolic"), Gtk::PACK_SHRINK);
  bar->add(*row);
  bar->signal_clicked().connect([this] { showSetup(); });
  return bar;
}

Gtk::Widget* CalibrationGuideTab::buildWhatsNext() {
  auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  banner->set_name("calibration_whats_next");
  banner->property_margin() = 8;
  banner->pack_start(*guideIcon("emblem-ok-symbolic"), Gtk::PACK_SHRINK);
  auto* text =
      calibrationLabel("Your rates are ready — put them to work on an assessment.", "calibration_whats_next_text");
  banner->pack_start(*text, true, true);
  auto* create = calibrationButton("Create an assessment", "calibration_whats_next_create", true);
  create->set_valign(Gtk::ALIGN_CENTER);
  // Navigation can replace the screen that holds this button, so it waits until the click handler
  // has returned.
  create->signal_clicked().connect(
      [this] { platform::runLater(scope_, [this] { platform::Navigator::of(*this).go(kAssessmentsLocation); }); });
  banner->pack_start(*create, Gtk::PACK_SHRINK);
  auto* dismiss = Gtk::make_managed<Gtk::Button>();
  dismiss->set_name("calibration_whats_next_dismiss");
  dismiss->set_relief(Gtk::RELIEF_NONE);
  dismiss->set_tooltip_text("Dismiss");
  dismiss->set_valign(Gtk::ALIGN_CENTER);
  dismiss->set_image(*guideIcon("window-close-symbolic"));
  dismiss->signal_clicked().connect([this] {
    guide_.dismissWhatsNext();
    refreshLater_.request();
  });
  banner->pack_start(*dismiss, Gtk::PACK_SHRINK);
  return banner;
}

}  // namespace tessarel
