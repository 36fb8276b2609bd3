/*
 * Decides which commands the workspace header offers and wires them to the callbacks held in one
 * options record. Two free functions derive plain data from that record, the run control's state
 * and the mobile menu's entries, and the class turns the data into widgets. The chrome receives
 * closures over `this`, so the desktop actions and the mobile menu read `options_` when the
 * closures run, not when they are made. Mobile choices come back as strings that selectMobileEntry
 * matches by hand, so the entry values and its branches must change together.
 */
#include "app/screens/assessments/assessment_header.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <utility>

#include "app/screens/assessments/export_button.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_menu_button.h"
#include "app/screens/assessments/widgets/run_menu/run_menu_trigger.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/tab_controller.h"

namespace tessarel {
namespace {

constexpr int kDotSize = 8;
constexpr int kDotInset = 6;
constexpr double kDisabledOpacity = 0.4;
constexpr double kRunMenuOffset = 45;

// The handler keeps its own copy of `action`. An empty one gives a button that does nothing when
// clicked, which matters for refresh, the one command added without testing its callback first.
Gtk::Button* commandButton(const std::string& command, const std::string& icon, const std::string& tooltip,
                           const std::function<void()>& action) {
  auto* button = makeIconButton("assessment_header_" + command, icon, tooltip);
  button->signal_clicked().connect([action] {
    if (action) action();
  });
  return button;
}

}  // namespace

// Without a run command the defaults come back, where `enabled` is still true, so a caller must
// test `present` first. With unanalysed images and processing under way the result is present,
// disabled and without a dot; once processing ends the same options give enabled with a dot.
HeaderRunControl headerRunControl(const AssessmentHeaderOptions& options) {
  HeaderRunControl run;
  if (!options.onRunDamageDetection) return run;
  run.present = true;
  run.menu = options.useRunMenu && options.assessmentId.has_value();
  run.enabled = !options.isProcessing;
  run.dot = options.hasUnanalysedImages && !options.isProcessing;
  return run;
}

std::vector<HeaderMenuEntry> headerMobileMenuEntries(const AssessmentHeaderOptions& options) {
  // The first string of an entry is the value selectMobileEntry compares, and the second is its
  // label. An entry added here also needs a branch there, or choosing it has no effect.
  std::vector<HeaderMenuEntry> entries{{"refresh", "Refresh", "refresh"}};
  if (options.onShowSnapshots) entries.push_back({"snapshots", "Snapshots", "history"});
  if (options.assessmentId) entries.push_back({"export", "Export", "ios_share"});
  if (options.onEditAssessment) entries.push_back({"edit", "Edit Assessment", "edit"});
  if (options.onClearChat) entries.push_back({"clear_chat", "Clear chat", "delete_sweep", options.isAgentIdle});
  return entries;
}

AssessmentHeader::AssessmentHeader(AssessmentHeaderOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  // The parameter was moved into `options_` by the initialiser list, so everything from here on
  // reads the member.
  AssessmentHeaderChromeOptions chrome;
  chrome.tabController = options_.tabController;
  chrome.tabs = options_.tabs;
  chrome.onBack = options_.onBack;
  chrome.leading = options_.leading;
  chrome.actions = [this] { return buildDesktopActions(); };
  chrome.mobileMenuBuilder = [this] {
    return options_.mobileMenuBuilder ? options_.mobileMenuBuilder() : headerMobileMenuEntries(options_);
  };
  // The builder and this handler are replaced independently. A custom menu without its own handler
  // still lands in selectMobileEntry, while a custom handler takes over every choice, "refresh"
  // included.
  chrome.onMobileMenuSelected = [this](const std::string& value) {
    if (options_.onMobileMenuSelected) {
      options_.onMobileMenuSelected(value);
    } else {
      selectMobileEntry(value);
    }
  };
  chrome.mobile = options_.mobile;
  chrome_ = Gtk::make_managed<AssessmentHeaderChrome>(std::move(chrome));
  pack_start(*chrome_, false, false);
  show_all();
}

std::vector<Gtk::Widget*> AssessmentHeader::buildDesktopActions() {
  std::vector<Gtk::Widget*> actions;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const HeaderRunControl run = headerRunControl(options_);
  if (run.present) {
    Gtk::Button* button = nullptr;
    // Without a container (a header shown on its own) there are no prompts to read: the plain button.
    if (run.menu && options_.container) {
      auto* chip = Gtk::make_managed<RunMenuTrigger>(!run.enabled);
      // `run.menu` is true only with an assessment id, so the optional dereferenced here has a
      // value. In this form onRunDamageDetection merely makes the control appear: choices go to
      // onRunFromMenu or to the menu's own run.
      button = Gtk::make_managed<RunAssessmentMenuButton>(
          *options_.container,
          RunAssessmentMenuOptions{.assessmentId = *options_.assessmentId,
                                   .category = options_.category,
                                   .enabled = run.enabled,
                                   .offsetY = kRunMenuOffset,
                                   // Without a handler of its own the menu runs the agent itself.
                                   .onRun = options_.onRunFromMenu ? std::function<void(std::optional<std::string>)>(
                                                                         [this](std::optional<std::string> prompt) {
                                                                           options_.onRunFromMenu(std::move(prompt));
                                                                         })
                                                                   : nullptr},
          *chip);
      button->set_name("assessment_header_run");
    } else {
      button = Gtk::make_managed<Gtk::Button>();
      button->set_name("assessment_header_run");
      nameIconControl(*button, "Run");
      button->set_relief(Gtk::RELIEF_NONE);
      button->set_size_request(40, 40);
      Gtk::Label* icon = run.enabled ? makeColoredIcon("play_arrow", 20, theme.colorScheme.primary)
                                     : makeColoredIcon("play_arrow", 20, theme.colorScheme.onSurface);
      // Only the icon is dimmed here; the click itself is blocked by set_sensitive below.
      if (!run.enabled) icon->set_opacity(kDisabledOpacity);
      button->add(*icon);
      button->set_sensitive(run.enabled);
      button->signal_clicked().connect([this] {
        if (options_.onRunDamageDetection) options_.onRunDamageDetection();
      });
    }
    auto* control = Gtk::make_managed<Gtk::Overlay>();
    control->set_name("assessment_header_run_control");
    control->set_valign(Gtk::ALIGN_CENTER);
    control->add(*button);
    // The dot is an overlay child, so it takes no room from the button, and it is added as
    // pass-through so that clicks on that corner still reach the button. On a control 40 pixels
    // wide, laid out left to right, it covers x 26 to 34 and y 6 to 14.
    if (run.dot) {
      auto* dot = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.primary, .circle = true});
      dot->set_name("assessment_header_unanalysed_dot");
      dot->set_size_request(kDotSize, kDotSize);
      dot->set_halign(Gtk::ALIGN_END);
      dot->set_valign(Gtk::ALIGN_START);
      dot->set_margin_top(kDotInset);
      dot->set_margin_end(kDotInset);
      addPassThroughOverlay(*control, *dot);
    }
    actions.push_back(control);
  }
  if (options_.onGenerateReport) {
    actions.push_back(commandButton("generate_report", "summarize", "Generate Report", options_.onGenerateReport));
  }
  if (options_.onEditAssessment) {
    actions.push_back(commandButton("edit", "edit", "Edit Assessment", options_.onEditAssessment));
  }
  if (options_.onShowSnapshots) {
    actions.push_back(commandButton("snapshots", "history", "Snapshots", options_.onShowSnapshots));
  }
  actions.push_back(commandButton("refresh", "refresh", "Refresh", options_.onRefresh));
  if (options_.assessmentId) {
    actions.push_back(Gtk::make_managed<ExportButton>(*options_.assessmentId, options_.assessment, true));
  }
  return actions;
}

// Each branch tests its callback or id again, so a value whose command is absent is ignored, as is
// a value that matches no branch.
void AssessmentHeader::selectMobileEntry(const std::string& value) {
  const auto call = [](const std::function<void()>& action) {
    if (action) action();
  };
  if (value == "refresh") {
    call(options_.onRefresh);
  } else if (value == "snapshots") {
    call(options_.onShowSnapshots);
  } else if (value == "export") {
    if (options_.assessmentId) {
      // Showing the dialog is asynchronous, so the work is handed to the header's own `scope_` and
      // this method does not wait for the dialog to finish.
      platform::spawn(scope_, ExportButton::showExportDialog(*this, *options_.assessmentId, options_.assessment));
    }
  } else if (value == "edit") {
    call(options_.onEditAssessment);
  } else if (value == "clear_chat") {
    call(options_.onClearChat);
  }
}

}  // namespace tessarel
