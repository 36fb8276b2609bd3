#include "app/screens/settings/tabs/calibration_step_pager.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>

#include <string>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/screens/settings/tabs/calibration_step_files.h"
#include "app/services/providers/calibration_providers.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "app/services/providers/company_provider.h"
#include "app/services/rate_book/rate_book_presentation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/text_area.h"

namespace tessarel {
namespace {

using Step = CalibrationSteps::Step;

const std::string kPagerSessionKey = "calibration";

std::string pagerStepId(Step step) {
  switch (step) {
    case Step::welcome:
      return "welcome";
    case Step::documents:
      return "documents";
    case Step::defaults:
      return "defaults";
    case Step::instructions:
      return "instructions";
    case Step::run:
      return "run";
  }
  return "";
}

Gtk::Image* pagerIcon(const std::string& name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

const GoAgentSessionState& pagerSession(platform::ProviderContainer& container) {
  return container.read(goAgentSessionControllerProvider(kPagerSessionKey));
}

std::int64_t pagerRateCount(platform::ProviderContainer& container) {
  const auto& count = container.read(calibrationRateCountProvider);
  return count.value() ? *count.value() : 0;
}

bool pagerReportExists(platform::ProviderContainer& container) {
  const auto& report = container.read(calibrationReportProvider);
  return report.value() && report.value()->has_value();
}

// The welcome card: how calibration works, and "Get started".
Gtk::Widget* pagerWelcomeCard(const std::function<void()>& start) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("calibration_welcome");
  column->get_style_context()->add_class("frame");
  column->property_margin() = 4;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  inner->property_margin() = 16;
  inner->pack_start(*calibrationLabel("How calibration works", "calibration_welcome_title", false, true),
                    Gtk::PACK_SHRINK);
  const std::pair<const char*, const char*> tiles[] = {
      {"Upload your price lists", "Invoices, price lists, quotes or rate schedules."},
      {"We read them", "The agent extracts every rate it finds, with sources."},
      {"Your quotes price themselves", "Rates land in your rate book, ready for your next assessment."}};
  for (const auto& [title, body] : tiles) {
    auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    tile->pack_start(*calibrationLabel(title, {}, false, true), Gtk::PACK_SHRINK);
    tile->pack_start(*calibrationLabel(body, {}, true), Gtk::PACK_SHRINK);
    inner->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  auto* go = calibrationButton("Get started", "calibration_welcome_start", true);
  go->set_halign(Gtk::ALIGN_START);
  go->signal_clicked().connect(start);
  inner->pack_start(*go, Gtk::PACK_SHRINK);
  column->pack_start(*inner, Gtk::PACK_SHRINK);
  return column;
}

// The pricing defaults: the inputs stay across redraws, so typing is never interrupted.
class DefaultsStep : public Gtk::Box {
 public:
  DefaultsStep(platform::ProviderContainer& container, CalibrationStepPager& pager)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), pager_(pager) {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    card_ = Gtk::make_managed<CalibrationStepCard>("calibration_card_defaults", "2", "Your pricing defaults",
                                                   "Optional \u2014 Tessarel will remember this going forward", *body);
    pack_start(*card_, Gtk::PACK_SHRINK);
    const auto& company = container.read(companyProvider);
    const User* companyUser = company.value() && *company.value() ? company.value()->get() : nullptr;
    const std::shared_ptr<User> user = container.notifier(authControllerProvider).currentUser();
    defaults_ = calibrationPricingDefaultsFor(companyUser, user.get());

    readOnly_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    readOnly_->set_name("calibration_defaults_read_only");
    readOnly_->pack_start(*pagerIcon("dialog-information-symbolic"), Gtk::PACK_SHRINK);
    readOnly_->pack_start(*calibrationLabel("Only company owners and admins can update pricing defaults."), true, true);
    body->pack_start(*readOnly_, Gtk::PACK_SHRINK);

    skipped_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    skipped_->pack_start(*calibrationLabel("Skipped - no pricing defaults will be added to this calibration prompt.",
                                           "calibration_defaults_skipped", true),
                         Gtk::PACK_SHRINK);
    auto* undo = calibrationButton("Undo", "calibration_defaults_undo", false);
    undo->set_relief(Gtk::RELIEF_NONE);
    undo->set_halign(Gtk::ALIGN_START);
    undo->signal_clicked().connect([this] {
      skippedState_ = false;
      included_ = false;
      pager_.setDraft(pager_.draft().withDefaults(std::nullopt, false));
    });
    skipped_->pack_start(*undo, Gtk::PACK_SHRINK);
    body->pack_start(*skipped_, Gtk::PACK_SHRINK);

    editing_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    const auto field = [row](const std::string& label, Gtk::Widget& input) {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      column->pack_start(*calibrationLabel(label, {}, true), Gtk::PACK_SHRINK);
      column->pack_start(input, Gtk::PACK_SHRINK);
      row->pack_start(*column, Gtk::PACK_SHRINK);
    };
    margin_ = Gtk::make_managed<Gtk::Entry>();
    margin_->set_name("calibration_defaults_margin");
    margin_->set_text(defaults_.margin);
    margin_->set_width_chars(5);
    margin_->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
    margin_->signal_changed().connect([this] { sync(); });
    auto* marginRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    marginRow->pack_start(*margin_, Gtk::PACK_SHRINK);
    marginRow->pack_start(*Gtk::make_managed<Gtk::Label>("%"), Gtk::PACK_SHRINK);
    auto* marginColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    marginColumn->pack_start(*marginRow, Gtk::PACK_SHRINK);
    marginError_ = calibrationLabel("", "calibration_defaults_margin_error");
    marginColumn->pack_start(*marginError_, Gtk::PACK_SHRINK);
    field("Default margin", *marginColumn);
    currency_ = Gtk::make_managed<Gtk::ComboBoxText>();
    currency_->set_name("calibration_defaults_currency");
    for (const Currency value : Currency::values()) {
      currency_->append(std::string(value.code()),
                        std::string(value.code()) + " \u2014 " + std::string(value.displayName()));
    }
    currency_->set_active_id(defaults_.currency);
    currency_->signal_changed().connect([this] {
      const Glib::ustring id = currency_->get_active_id();
      if (!id.empty()) defaults_.currency = id.raw();
      sync();
    });
    field("Currency", *currency_);
    region_ = Gtk::make_managed<Gtk::Entry>();
    region_->set_name("calibration_defaults_region");
    region_->set_placeholder_text("e.g. NZ");
    region_->set_width_chars(10);
    region_->set_text(defaults_.region);
    region_->signal_changed().connect([this] { sync(); });
    field("Region", *region_);
    auto* units = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    units->get_style_context()->add_class("linked");
    metric_ = Gtk::make_managed<Gtk::RadioButton>("Metric");
    metric_->set_name("calibration_defaults_metric");
    metric_->set_mode(false);
    auto* imperial = Gtk::make_managed<Gtk::RadioButton>("Imperial");
    imperial->set_name("calibration_defaults_imperial");
    imperial->set_mode(false);
    imperial->join_group(*metric_);
    (defaults_.unitSystem == "imperial" ? imperial : metric_)->set_active(true);
    metric_->signal_toggled().connect([this] {
      defaults_.unitSystem = metric_->get_active() ? "metric" : "imperial";
      sync();
    });
    units->pack_start(*metric_, Gtk::PACK_SHRINK);
    units->pack_start(*imperial, Gtk::PACK_SHRINK);
    field("Units", *units);
    editing_->pack_start(*row, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    add_ = calibrationButton("Add to prompt", "calibration_defaults_add", true);
    add_->signal_clicked().connect([this] {
      if (showMarginProblem()) return;
      included_ = true;
      skippedState_ = false;
      pager_.setDraft(pager_.draft().withDefaults(sentence(), true));
    });
    auto* skip = calibrationButton("Skip", "calibration_defaults_skip", false);
    skip->set_relief(Gtk::RELIEF_NONE);
    skip->signal_clicked().connect([this] {
      included_ = false;
      skippedState_ = true;
      pager_.setDraft(pager_.draft().withDefaults(std::nullopt, true));
    });
    actions->pack_start(*add_, Gtk::PACK_SHRINK);
    actions->pack_start(*skip, Gtk::PACK_SHRINK);
    editing_->pack_start(*actions, Gtk::PACK_SHRINK);
    confirmation_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    confirmation_->set_name("calibration_defaults_added");
    confirmation_->pack_start(*pagerIcon("emblem-ok-symbolic"), Gtk::PACK_SHRINK);
    confirmation_->pack_start(*calibrationLabel("Added to the calibration prompt."), Gtk::PACK_SHRINK);
    editing_->pack_start(*confirmation_, Gtk::PACK_SHRINK);
    body->pack_start(*editing_, Gtk::PACK_SHRINK);
    // Their visibility is the step's state: a host's show_all leaves them as they are.
    for (Gtk::Box* part : {readOnly_, skipped_, confirmation_, editing_}) {
      part->show_all();
      part->set_no_show_all(true);
    }
    marginError_->set_no_show_all(true);
    marginError_->hide();
  }

  void refresh() {
    const bool mayEdit = pager_.mayEditDefaults();
    readOnly_->set_visible(!mayEdit);
    skipped_->set_visible(mayEdit && skippedState_);
    editing_->set_visible(mayEdit && !skippedState_);
    confirmation_->set_visible(included_);
    add_->set_label(included_ ? "Update prompt" : "Add to prompt");
    card_->setCompleted(mayEdit && !skippedState_ && included_);
  }

 private:
  [[nodiscard]] std::string sentence() const {
    CalibrationPricingDefaults values = defaults_;
    values.margin = margin_->get_text().raw();
    values.region = region_->get_text().raw();
    return calibrationPricingSentence(values);
  }
  // Says at the field what is wrong with the margin, or hides the line; true while something is.
  bool showMarginProblem() {
    const std::optional<std::string> problem = calibrationMarginProblem(margin_->get_text().raw());
    marginError_->set_markup(
        textSpan(problem.value_or(""), {.color = ThemeStyleProvider::currentTheme().colorScheme.error}));
    marginError_->set_visible(problem.has_value());
    return problem.has_value();
  }
  // A margin that is no number keeps the sentence last added, and the field its text.
  void sync() {
    if (showMarginProblem()) return;
    if (included_) pager_.setDraft(pager_.draft().withDefaults(sentence(), true));
  }

  platform::ProviderContainer& container_;
  CalibrationStepPager& pager_;
  CalibrationPricingDefaults defaults_;
  bool included_ = false;
  bool skippedState_ = false;
  CalibrationStepCard* card_ = nullptr;
  Gtk::Box* readOnly_ = nullptr;
  Gtk::Box* skipped_ = nullptr;
  Gtk::Box* editing_ = nullptr;
  Gtk::Box* confirmation_ = nullptr;
  Gtk::Entry* margin_ = nullptr;
  Gtk::Label* marginError_ = nullptr;
  Gtk::Entry* region_ = nullptr;
  Gtk::ComboBoxText* currency_ = nullptr;
  Gtk::RadioButton* metric_ = nullptr;
  Gtk::Button* add_ = nullptr;
};

// The instructions: the preset chips, the custom text and the exact prompt.
class InstructionsStep : public Gtk::Box {
 public:
  explicit InstructionsStep(CalibrationStepPager& pager) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), pager_(pager) {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    auto* card =
        Gtk::make_managed<CalibrationStepCard>("calibration_card_instructions", "3", "Review calibration instructions",
                                               "These instructions will be sent together when the run starts.", *body);
    card->setCompleted(true);
    pack_start(*card, Gtk::PACK_SHRINK);
    auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    const auto& presets = calibrationPresetInstructions();
    for (std::size_t i = 0; i < presets.size(); ++i) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(presets[i]);
      chip->set_name("calibration_instruction_" + std::to_string(i));
      chip->signal_toggled().connect([this, chip, text = presets[i]] {
        if (syncing_) return;
        pager_.setDraft(pager_.draft().withSelectedInstructions(
            toggleCalibrationInstruction(pager_.draft().selectedInstructions, text, chip->get_active())));
      });
      chips_.push_back(chip);
      chips->pack_start(*chip, Gtk::PACK_SHRINK);
    }
    body->pack_start(*chips, Gtk::PACK_SHRINK);
    body->pack_start(*calibrationLabel("Additional instructions", {}, true), Gtk::PACK_SHRINK);
    // Its starting text only: it keeps its own text afterwards.
    auto* custom = Gtk::make_managed<TextArea>("calibration_instructions_custom", 2, 4, [this](std::string text) {
      pager_.setDraft(pager_.draft().withCustomInstructions(std::move(text)));
    });
    custom->setText(pager_.draft().customInstructions);
    custom->setHint("Add any rate categories, exclusions, or rules.");
    body->pack_start(*custom, Gtk::PACK_SHRINK);
    body->pack_start(*calibrationLabel("Calibration prompt", {}, false, true), Gtk::PACK_SHRINK);
    preview_ = calibrationLabel(pager_.draft().prompt(), "calibration_prompt_preview");
    preview_->set_selectable(true);
    body->pack_start(*preview_, Gtk::PACK_SHRINK);
  }

  void refresh() {
    const CalibrationPromptDraft& draft = pager_.draft();
    preview_->set_text(draft.prompt());
    syncing_ = true;
    const auto& presets = calibrationPresetInstructions();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
      const auto& chosen = draft.selectedInstructions;
      chips_[i]->set_active(std::find(chosen.begin(), chosen.end(), presets[i]) != chosen.end());
    }
    syncing_ = false;
  }

 private:
  CalibrationStepPager& pager_;
  std::vector<Gtk::ToggleButton*> chips_;
  Gtk::Label* preview_ = nullptr;
  bool syncing_ = false;
};

// The run: the button, its caption, the agent's status, the way into the chat and the retry.
class RunStep : public Gtk::Box {
 public:
  RunStep(platform::ProviderContainer& container, CalibrationStepPager& pager, CalibrationPagerCallbacks& callbacks)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), pager_(pager), callbacks_(callbacks) {
    body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    card_ =
        Gtk::make_managed<CalibrationStepCard>("calibration_card_run", "4", "Run calibration",
                                               "Send the prepared prompt and staged documents to the agent.", *body_);
    pack_start(*card_, Gtk::PACK_SHRINK);
  }

  void refresh(bool mobile) {
    const std::vector<std::string>& staged = container_.read(calibrationStagedFilesProvider);
    const GoAgentSessionState& session = pagerSession(container_);
    const bool running = calibrationSessionRunning(session);
    const bool mayRun = RateBookRights::of(container_.read(companyRoleProvider)).canWrite();
    const bool report = pagerReportExists(container_);
    card_->setCompleted(report || pagerRateCount(container_) > 0);
    // Redrawn only when what it shows changes, so that a click never lands on a button on its way out.
    const CalibrationRunView shownStatus = calibrationRunStatus(session, report);
    const std::string signature =
        calibrationRunLabel(staged.size(), running) + "|" + std::to_string(running || starting_) + "|" +
        std::to_string(mayRun && !staged.empty() && !running && !starting_) + "|" +
        calibrationRunCaption(mayRun, staged.size(), running, session.currentTool).value_or("") + "|" +
        shownStatus.status + "|" + std::to_string(mobile) + "|" +
        (hasAttempted_ && !running && session.error ? *session.error : std::string());
    if (signature == signature_) return;
    signature_ = signature;
    discardChildren(*body_);
    auto* run = calibrationButton(calibrationRunLabel(staged.size(), running), "calibration_run_button", true);
    if (running || starting_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      run->set_image(*spinner);
    } else {
      run->set_image(*pagerIcon("media-playback-start-symbolic"));
    }
    run->set_always_show_image(true);
    run->set_sensitive(mayRun && !staged.empty() && !running && !starting_);
    run->signal_clicked().connect([this] { start(); });
    body_->pack_start(*run, Gtk::PACK_SHRINK);
    if (const auto caption = calibrationRunCaption(mayRun, staged.size(), running, session.currentTool))
      body_->pack_start(*calibrationLabel(*caption, "calibration_run_caption", true), Gtk::PACK_SHRINK);
    const CalibrationRunView status = calibrationRunStatus(session, report);
    auto* line =
        calibrationLabel(status.status, "calibration_run_status", status.tone == CalibrationRunView::Tone::muted,
                         status.tone == CalibrationRunView::Tone::question);
    if (status.tone == CalibrationRunView::Tone::error) line->get_style_context()->add_class("error");
    body_->pack_start(*line, Gtk::PACK_SHRINK);
    auto* link = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    link->pack_start(*calibrationLabel(mobile ? "Follow progress and answer questions in the chat tab."
                                              : "Follow progress and answer questions in the chat panel.",
                                       "calibration_run_chat_line", true),
                     true, true);
    auto* chat = calibrationButton(mobile ? "Go to chat" : "Open chat", "calibration_run_open_chat", false);
    chat->signal_clicked().connect([this] {
      if (callbacks_.onOpenChat) callbacks_.onOpenChat();
    });
    link->pack_start(*chat, Gtk::PACK_SHRINK);
    body_->pack_start(*link, Gtk::PACK_SHRINK);
    if (hasAttempted_ && !running && session.error) {
      auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      panel->set_name("calibration_run_error");
      auto* text = calibrationLabel(*session.error, "calibration_run_error_text");
      text->get_style_context()->add_class("error");
      panel->pack_start(*text, Gtk::PACK_SHRINK);
      auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* retry = calibrationButton("Try again", "calibration_run_retry", true);
      retry->signal_clicked().connect([this] { start(); });
      auto* ask = calibrationButton("Ask in chat", "calibration_run_ask", false);
      ask->signal_clicked().connect([this] {
        if (callbacks_.onOpenChat) callbacks_.onOpenChat();
      });
      buttons->pack_start(*retry, Gtk::PACK_SHRINK);
      buttons->pack_start(*ask, Gtk::PACK_SHRINK);
      panel->pack_start(*buttons, Gtk::PACK_SHRINK);
      body_->pack_start(*panel, Gtk::PACK_SHRINK);
    }
    body_->show_all();
  }

  [[nodiscard]] bool hasAttempted() const { return hasAttempted_; }

 private:
  void start() { platform::spawn(scope_, run(this, scope_.token())); }
  [[nodiscard]] static platform::Future<void> run(RunStep* self, platform::CancellationToken token) {
    const std::vector<std::string> staged = self->container_.read(calibrationStagedFilesProvider);
    if (staged.empty() || self->starting_ || !self->callbacks_.onRun) co_return;
    self->hasAttempted_ = true;
    self->starting_ = true;
    self->pager_.scheduleRefresh();
    logInfo("CalibrationStepRun: Starting calibration run on " + std::to_string(staged.size()) + " file(s)");
    auto sending =
        self->callbacks_.onRun(CalibrationRunRequest{.fileUids = staged, .prompt = self->pager_.draft().prompt()});
    (void)co_await sending;
    if (token.isCancelled()) co_return;
    self->starting_ = false;
    self->pager_.scheduleRefresh();
  }

  platform::ProviderContainer& container_;
  CalibrationStepPager& pager_;
  CalibrationPagerCallbacks& callbacks_;
  CalibrationStepCard* card_ = nullptr;
  Gtk::Box* body_ = nullptr;
  bool hasAttempted_ = false;
  bool starting_ = false;
  std::string signature_;
  platform::CancellationScope scope_;
};

}  // namespace

struct CalibrationStepPager::Page {
  Step step;
  Gtk::Box* scroll = nullptr;
  Gtk::Box* navigation = nullptr;
  CalibrationStepFiles* files = nullptr;
  DefaultsStep* defaults = nullptr;
  InstructionsStep* instructions = nullptr;
  RunStep* run = nullptr;
  Gtk::Button* skip = nullptr;
  Gtk::Button* back = nullptr;
  Gtk::Button* next = nullptr;
};

CalibrationStepPager::CalibrationStepPager(platform::ProviderContainer& container, bool onboarding,
                                           CalibrationPagerCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      steps_(onboarding),
      callbacks_(std::move(callbacks)) {
  set_name("calibration_step_pager");
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  header_->set_name("calibration_pager_header");
  header_->property_margin() = 12;
  pack_start(*header_, Gtk::PACK_SHRINK);
  stack_ = Gtk::make_managed<Gtk::Stack>();
  stack_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // Only the page on show sets the width, so a hidden one never holds a narrow window wider.
  stack_->set_hhomogeneous(false);
  pack_start(*stack_, true, true);
  buildPages();
  const auto redraw = [this](const auto&) { scheduleRefresh(); };
  platform::bindProvider(*this, container_, calibrationStagedFilesProvider, redraw);
  platform::bindProvider(*this, container_, calibrationRateCountProvider, redraw);
  platform::bindProvider(*this, container_, calibrationReportProvider, redraw);
  platform::bindProvider(*this, container_, goAgentSessionControllerProvider(kPagerSessionKey), redraw);
  platform::bindProvider(*this, container_, companyRoleProvider, redraw);
  refresh();
}

CalibrationStepPager::~CalibrationStepPager() = default;

void CalibrationStepPager::buildPages() {
  for (const Step step : steps_.steps()) {
    auto page = std::make_unique<Page>();
    page->step = step;
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->property_margin() = 12;
    switch (step) {
      case Step::welcome:
        column->pack_start(*pagerWelcomeCard([this] { showStep(1); }), Gtk::PACK_SHRINK);
        break;
      case Step::documents:
        page->files = Gtk::make_managed<CalibrationStepFiles>(container_, steps_.onboarding());
        column->pack_start(*page->files, Gtk::PACK_SHRINK);
        break;
      case Step::defaults:
        page->defaults = Gtk::make_managed<DefaultsStep>(container_, *this);
        column->pack_start(*page->defaults, Gtk::PACK_SHRINK);
        break;
      case Step::instructions:
        page->instructions = Gtk::make_managed<InstructionsStep>(*this);
        column->pack_start(*page->instructions, Gtk::PACK_SHRINK);
        break;
      case Step::run:
        page->run = Gtk::make_managed<RunStep>(container_, *this, callbacks_);
        column->pack_start(*page->run, Gtk::PACK_SHRINK);
        break;
    }
    // The card scrolls; the navigation stays in reach under it.
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(*column);
    page->navigation = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    page->navigation->set_halign(Gtk::ALIGN_CENTER);
    page->navigation->property_margin() = 8;
    page->scroll = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->scroll->set_name("calibration_page_" + pagerStepId(step));
    page->scroll->pack_start(*scroll, true, true);
    page->scroll->pack_start(*page->navigation, Gtk::PACK_SHRINK);
    stack_->add(*page->scroll, pagerStepId(step));
    pages_.push_back(std::move(page));
  }
}

bool CalibrationStepPager::mayEditDefaults() const {
  return RateBookRights::of(container_.read(companyRoleProvider)).canWrite();
}

std::vector<bool> CalibrationStepPager::completion() const {
  std::vector<bool> complete;
  const GoAgentSessionState& session = pagerSession(container_);
  for (const Step step : steps_.steps()) {
    switch (step) {
      case Step::welcome:
        complete.push_back(steps_.current() > 0);
        break;
      case Step::documents:
        complete.push_back(!container_.read(calibrationStagedFilesProvider).empty());
        break;
      case Step::defaults:
        complete.push_back(draft_.reviewed || !mayEditDefaults());
        break;
      case Step::instructions:
        complete.push_back(true);
        break;
      case Step::run:
        complete.push_back(calibrationSessionRunning(session) || pagerRateCount(container_) >= 1);
        break;
    }
  }
  return complete;
}

void CalibrationStepPager::showStep(int index) {
  if (index == steps_.current() || index < 0 || index >= steps_.count()) return;
  steps_.show(index);
  refresh();
}

void CalibrationStepPager::leaveOnboarding() {
  if (!steps_.onboarding()) return;
  steps_.leaveOnboarding();
  // The welcome page goes; every other page keeps its state.
  stack_->remove(*pages_.front()->scroll);
  pages_.erase(pages_.begin());
  callbacks_.onSkip = nullptr;
  for (auto& page : pages_) page->back = page->next = page->skip = nullptr;
  refresh();
}

void CalibrationStepPager::setMobile(bool mobile) {
  if (mobile == mobile_) return;
  mobile_ = mobile;
  for (auto& page : pages_) {
    if (page->files) page->files->setMobile(mobile);
  }
  refresh();
}

void CalibrationStepPager::setDraft(CalibrationPromptDraft draft) {
  draft_ = std::move(draft);
  scheduleRefresh();
}

void CalibrationStepPager::scheduleRefresh() {
  if (refreshDue_) return;
  refreshDue_ = true;
  platform::runLater(scope_, [this] {
    refreshDue_ = false;
    refresh();
  });
}

void CalibrationStepPager::refresh() {
  const std::vector<bool> complete = completion();
  refreshHeader(complete);
  for (auto& page : pages_) {
    if (page->instructions) page->instructions->refresh();
    if (page->run) page->run->refresh(mobile_);
  }
  if (!shown_) {
    stack_->show_all();
    shown_ = true;
  }
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Page& page = *pages_[i];
    if (page.defaults) page.defaults->refresh();
    refreshNavigation(page, static_cast<int>(i), complete);
  }
  stack_->set_visible_child(*pages_[static_cast<std::size_t>(steps_.current())]->scroll);
}

void CalibrationStepPager::refreshHeader(const std::vector<bool>& complete) {
  std::string signature = std::to_string(steps_.current()) + "|" + std::to_string(steps_.furthest()) + "|" +
                          std::to_string(steps_.count()) + "|" + std::to_string(mobile_);
  for (const bool done : complete) signature += done ? "1" : "0";
  if (signature == headerSignature_) return;
  headerSignature_ = signature;
  discardChildren(*header_);
  const bool fromReport = static_cast<bool>(callbacks_.onBackToReport);
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  titleRow->pack_start(*calibrationLabel(fromReport ? "Add more documents & re-run" : steps_.title(),
                                         "calibration_pager_title", false, true),
                       true, true);
  if (fromReport) {
    auto* back = Gtk::make_managed<Gtk::Button>();
    back->set_name("calibration_pager_back_to_report");
    back->set_relief(Gtk::RELIEF_NONE);
    back->set_tooltip_text("Back to report");
    back->set_image(*pagerIcon("go-previous-symbolic"));
    back->set_always_show_image(true);
    if (!mobile_) back->set_label("Back to report");
    back->signal_clicked().connect([this] {
      platform::runLater(scope_, [this] {
        if (callbacks_.onBackToReport) callbacks_.onBackToReport();
      });
    });
    titleRow->pack_start(*back, Gtk::PACK_SHRINK);
  }
  header_->pack_start(*titleRow, Gtk::PACK_SHRINK);
  const Step current = steps_.currentStep();
  header_->pack_start(*calibrationLabel(calibrationStepDescription(current), "calibration_pager_description", true),
                      Gtk::PACK_SHRINK);
  const int count = steps_.count();
  if (mobile_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*calibrationLabel(calibrationStepLabel(current), "calibration_pager_step", false, true), true,
                    true);
    auto* position = Gtk::make_managed<Gtk::Label>(steps_.position());
    position->set_name("calibration_pager_position");
    row->pack_start(*position, Gtk::PACK_SHRINK);
    header_->pack_start(*row, Gtk::PACK_SHRINK);
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->set_fraction(static_cast<double>(steps_.current() + 1) / count);
    header_->pack_start(*bar, Gtk::PACK_SHRINK);
  } else {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->set_homogeneous(true);
    for (int i = 0; i < count; ++i) {
      const Step step = steps_.steps()[static_cast<std::size_t>(i)];
      const bool isCurrent = i == steps_.current();
      const bool done = complete[static_cast<std::size_t>(i)] && !isCurrent;
      const std::string label = calibrationStepLabel(step);
      auto* indicator = Gtk::make_managed<Gtk::ToggleButton>();
      indicator->set_name("calibration_step_indicator_" + std::to_string(i));
      indicator->set_relief(isCurrent ? Gtk::RELIEF_NORMAL : Gtk::RELIEF_NONE);
      indicator->set_active(isCurrent);
      indicator->set_tooltip_text("Step " + std::to_string(i + 1) + ", " + label);
      auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      face->pack_start(*Gtk::make_managed<Gtk::Label>(done ? "\u2713" : std::to_string(i + 1)), Gtk::PACK_SHRINK);
      auto* name = Gtk::make_managed<Gtk::Label>();
      name->set_ellipsize(Pango::ELLIPSIZE_END);
      if (isCurrent) {
        name->set_markup("<b>" + Glib::Markup::escape_text(label) + "</b>");
      } else {
        name->set_text(label);
      }
      face->pack_start(*name, Gtk::PACK_SHRINK);
      indicator->add(*face);
      indicator->set_sensitive(isCurrent || steps_.canOpen(i, complete));
      indicator->signal_clicked().connect([this, i] {
        platform::runLater(scope_, [this, i] {
          if (i != steps_.current() && steps_.canOpen(i, completion())) {
            showStep(i);
          } else {
            refresh();
          }
        });
      });
      row->pack_start(*indicator, true, true);
    }
    header_->pack_start(*row, Gtk::PACK_SHRINK);
  }
  header_->show_all();
}

void CalibrationStepPager::refreshNavigation(Page& page, int index, const std::vector<bool>& complete) {
  const std::string suffix = "_" + std::to_string(index);
  if (!page.back) {
    // Made once per page and index; later redraws only change what is enabled.
    discardChildren(*page.navigation);
    page.skip = calibrationButton("Skip for now", "calibration_nav_skip" + suffix, false);
    page.skip->set_relief(Gtk::RELIEF_NONE);
    page.skip->set_no_show_all(true);
    page.skip->signal_clicked().connect([this] {
      platform::runLater(scope_, [this] {
        if (callbacks_.onSkip) callbacks_.onSkip();
      });
    });
    page.navigation->pack_start(*page.skip, Gtk::PACK_SHRINK);
    page.back = calibrationButton("Back", "calibration_nav_back" + suffix, false);
    page.back->set_image(*pagerIcon("go-previous-symbolic"));
    page.back->set_always_show_image(true);
    page.back->signal_clicked().connect(
        [this, index] { platform::runLater(scope_, [this, index] { showStep(index - 1); }); });
    page.navigation->pack_start(*page.back, Gtk::PACK_SHRINK);
    if (page.step != Step::run) {
      page.next = calibrationButton("Continue", "calibration_nav_continue" + suffix, true);
      page.next->set_image(*pagerIcon("go-next-symbolic"));
      page.next->set_image_position(Gtk::POS_RIGHT);
      page.next->set_always_show_image(true);
      page.next->signal_clicked().connect(
          [this, index] { platform::runLater(scope_, [this, index] { showStep(index + 1); }); });
      page.navigation->pack_start(*page.next, Gtk::PACK_SHRINK);
    }
    page.navigation->show_all();
  }
  page.skip->set_visible(steps_.onboarding() && static_cast<bool>(callbacks_.onSkip));
  page.back->set_sensitive(index > 0);
  if (page.next) page.next->set_sensitive(page.step == Step::welcome || complete[static_cast<std::size_t>(index)]);
}

}  // namespace tessarel
