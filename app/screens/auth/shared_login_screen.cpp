/*
 * Shows the sign-in flow as one replaceable body: rebuild packs either a progress page, while a
 * backend switch runs, or a new Authenticator that asks buildStep for a step's view. The screen's
 * own step views are wrapped in a Scaffold, which lends the screen its brand panel and footer
 * through brandPanel_ and footer_ and takes them back when it is destroyed. Tagline changes and
 * footer refills reach the step on show through these two pointers and do nothing while they are
 * null. Frame callbacks and spawned work are tied to scope_ or to the view they touch, so they end
 * with it.
 */
#include "app/screens/auth/shared_login_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/package_info.h"
#include "app/screens/auth/brand_panel.h"
#include "app/screens/auth/responsive_auth_layout.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/gradient_config.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The two constants below fill these fields by position, and since all are int, a field inserted
// or moved here shifts the values without a compile error. The gaps are top margins: logoGap above
// the title, formGap above the form, footerGap above the footer.
struct LayoutSizes {
  int columnWidth, logoHeight, titleSize, subtitleSize, footerSize, logoGap, formGap, footerGap;
};

constexpr LayoutSizes kDesktop{400, 56, 24, 14, 12, 40, 32, 24};
constexpr LayoutSizes kMobile{380, 40, 22, 13, 11, 32, 24, 16};

// The cast is required, because brace initialisation rejects a narrowing conversion from a
// non-constant int to double.
void setFooterText(Gtk::Label& label, const std::string& text, int size) {
  label.set_markup(textSpan(text, {.points = static_cast<double>(size)}));
}

}  // namespace

// One step's form in the two layouts. It tells the screen which brand panel and footer are on show.
class SharedLoginScreen::Scaffold : public Gtk::Box {
 public:
  // The form may be null, which leaves its holder empty. The token is copied from the screen's
  // scope so that the destructor can still ask it after the screen's own members are gone.
  Scaffold(SharedLoginScreen& screen, const std::string& title, const std::string& subtitle, Gtk::Widget* form)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        screen_(screen),
        screenGone_(screen.scope_.token()),
        title_(title),
        subtitle_(subtitle),
        brand_(screen.config_.brandGradient.value_or(GradientPresets::sunsetGlow().toLinearGradient()),
               BrandPanel::signInOnGradient(), 24) {
    set_name("login_scaffold");
    column_.set_name("login_column");
    column_.set_margin_top(24);
    column_.set_margin_bottom(24);
    titleLabel_.set_name("login_title");
    subtitleLabel_.set_name("login_subtitle");
    subtitleLabel_.set_line_wrap(true);
    subtitleLabel_.set_max_width_chars(30);
    subtitleLabel_.set_justify(Gtk::JUSTIFY_CENTER);
    subtitleLabel_.set_margin_top(8);
    subtitleLabel_.get_style_context()->add_class("dim-label");
    footer_.set_name("login_footer");
    column_.pack_start(logo_, false, false);
    column_.pack_start(titleLabel_, false, false);
    column_.pack_start(subtitleLabel_, false, false);
    if (form) formHolder_.pack_start(*form, false, false);
    column_.pack_start(formHolder_, false, false);
    column_.pack_start(footer_, false, false);
    // Starts with the tagline the rotation has reached, so a change of step does not restart the
    // sequence. The index stays in range because the timer wraps it by the size of the same list.
    if (!screen.config_.taglines.empty()) brand_.setText(screen.config_.taglines[screen.taglineIndex_]);
    // Both pointers must be set before the layout is made: the constructor of ResponsiveAuthLayout
    // already runs applyLayout below, which refills the footer through screen.footer_. With the
    // pointer still null, or still that of the previous step, this footer would stay empty until
    // the next refill.
    screen.brandPanel_ = &brand_;
    screen.footer_ = &footer_;
    column_.show_all();
    // The callback first runs inside this constructor call, while layout_ is still null, so
    // applyLayout must not use layout_.
    layout_ = Gtk::make_managed<ResponsiveAuthLayout>(column_, brand_, kDesktop.columnWidth, kMobile.columnWidth,
                                                      [this](bool desktop) { applyLayout(desktop); });
    pack_start(*layout_, true, true);
    // Uses show rather than show_all, which would bring back an empty title or subtitle that
    // applyLayout has just hidden.
    layout_->show();
  }

  ~Scaffold() override {
    // When the whole screen is destroyed, its members go before the Gtk::Box base releases the
    // children, so screen_ must not be touched here. The screen's destructor cancels the scope
    // first, which makes this check reliable.
    if (screenGone_.isCancelled()) return;
    // The next step's Scaffold may have been built before this one is destroyed, and then the
    // pointers are already its own. Clearing them without the comparison would cut the screen off
    // from the step on show.
    if (screen_.brandPanel_ == &brand_) screen_.brandPanel_ = nullptr;
    if (screen_.footer_ == &footer_) screen_.footer_ = nullptr;
  }

 private:
  // Runs once while constructing and again whenever the window crosses the desktop width. The logo
  // is built anew because its size is fixed when it is made; the labels and margins are only
  // adjusted.
  void applyLayout(bool desktop) {
    const LayoutSizes& size = desktop ? kDesktop : kMobile;
    discardChildren(logo_);
    // Without a logoBuilder the second argument is six tenths of the height in integer arithmetic:
    // 56 gives 336 / 10 = 33, and 40 gives 24. A logoBuilder must return a widget, since the
    // result is dereferenced.
    Gtk::Widget* logo = screen_.config_.logoBuilder ? screen_.config_.logoBuilder(size.logoHeight)
                                                    : makeAuthLogo(size.logoHeight, size.logoHeight * 6 / 10);
    logo_.pack_start(*logo, false, false);
    logo->show_all();
    setSizedText(titleLabel_, title_, size.titleSize, true);
    titleLabel_.set_margin_top(size.logoGap);
    titleLabel_.set_visible(!title_.empty());
    setSizedText(subtitleLabel_, subtitle_, size.subtitleSize, false);
    subtitleLabel_.set_visible(!subtitle_.empty());
    formHolder_.set_margin_top(size.formGap);
    footer_.set_margin_top(size.footerGap);
    // The size is stored before the refill, which reads it. It stays on the screen so that a later
    // refill caused by an environment change uses the size of the current layout.
    screen_.footerTextSize_ = size.footerSize;
    screen_.refillFooter();
  }

  SharedLoginScreen& screen_;
  platform::CancellationToken screenGone_;
  std::string title_;
  std::string subtitle_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box logo_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label titleLabel_;
  Gtk::Label subtitleLabel_;
  Gtk::Box formHolder_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box footer_{Gtk::ORIENTATION_VERTICAL, 12};
  BrandPanel brand_;
  ResponsiveAuthLayout* layout_ = nullptr;
};

// The version is read before rebuild so that the first footer can show it. An environment state
// that arrives before rebuild has made a body is only stored, and rebuild then starts from it.
SharedLoginScreen::SharedLoginScreen(platform::ProviderContainer& container, SharedLoginScreenConfig config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), config_(std::move(config)) {
  set_name("shared_login_screen");
  startTaglineRotation();
  loadAppVersion();
  platform::bindProvider(*this, container_, backendEnvironmentNotifierProvider,
                         [this](const BackendEnvironmentState& next) { showEnvironment(next); });
  platform::spawn(scope_, container_.notifier(backendEnvironmentNotifierProvider).load());
  rebuild();
}

SharedLoginScreen::~SharedLoginScreen() {
  taglineTimer_.cancel();
  // Before the children go: the step views ask it whether this screen is still there.
  scope_.cancel();
}

void SharedLoginScreen::startTaglineRotation() {
  // An empty list starts no timer, which also keeps the modulo below from dividing by zero.
  if (config_.taglines.empty()) return;
  taglineTimer_ = platform::Clock::current().periodic(kTaglinePeriod, [this] {
    // With three taglines the index runs 0, 1, 2, 0. It advances even when no brand panel is on
    // show, and the next Scaffold picks up from there.
    taglineIndex_ = (taglineIndex_ + 1) % config_.taglines.size();
    if (brandPanel_) brandPanel_->crossFadeTo(config_.taglines[taglineIndex_]);
  });
}

// A failure is only logged. appVersion_ then stays empty and the footer leaves out the version
// button, and with it the taps that reveal the environment selector.
void SharedLoginScreen::loadAppVersion() {
  try {
    appVersion_ = PackageInfo::version();
  } catch (const std::exception& error) {
    logWarning(std::string("SharedLoginScreen: failed to load app version: ") + error.what());
  }
}

void SharedLoginScreen::showEnvironment(const BackendEnvironmentState& next) {
  // Stores the new state before anything is redrawn, because rebuild and refillFooter read
  // environment_; the old state is kept only to find out what changed.
  const BackendEnvironmentState shown = std::exchange(environment_, next);
  if (!body_) return;
  // The start and the end of a switch both replace the whole body, so a new Authenticator is made
  // once the switch is over. A change of the selector or the selection redraws the footer alone
  // and leaves the form and what was typed in it untouched.
  if (shown.switching != next.switching) {
    rebuild();
  } else if (shown.selectorVisible != next.selectorVisible || shown.selected != next.selected) {
    refillFooter();
  }
}

void SharedLoginScreen::rebuild() {
  // The old body goes first. authenticator_ points into it, so it is cleared too and stays null
  // during a switch.
  if (body_) discardChild(*this, *body_);
  body_ = nullptr;
  authenticator_ = nullptr;
  if (environment_.switching) {
    body_ = makeProgressPage("Switching backend environment...", "switching_page");
  } else {
    auto* authenticator = Gtk::make_managed<Authenticator>(
        [this](const AuthenticatorState& state) { return buildStep(state); },
        [this]() -> Gtk::Widget* {
          return config_.authenticatedBuilder ? config_.authenticatedBuilder() : defaultAuthenticatedView();
        });
    // buildStep dereferences authenticator_, so it has to be set before a step is built; the body
    // is packed and shown only afterwards.
    authenticator_ = authenticator;
    body_ = authenticator;
  }
  pack_start(*body_, true, true);
  body_->show();
}

Gtk::Widget* SharedLoginScreen::buildStep(const AuthenticatorState& state) {
  switch (state.step) {
    case AuthenticatorStep::signIn: {
      auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
      form->pack_start(*authenticator_->makeForm(AuthenticatorStep::signIn), false, false);
      if (config_.showSignUp) {
        form->pack_start(*makeLinkRow("Don't have an account? ", "Sign up", "sign_up_link",
                                      [change = state.changeStep] { change(AuthenticatorStep::signUp); }),
                         false, false);
      }
      return scaffold(config_.signInTitle, config_.signInSubtitle, form);
    }
    case AuthenticatorStep::signUp: {
      // With sign-up turned off, this step shows a spinner under the sign-in titles and moves back
      // to sign-in. The move waits for the frame because this code is itself in the middle of
      // building a step. changeStep is copied, since the state reference need not last that long.
      if (!config_.showSignUp) {
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->set_name("sign_up_unavailable");
        spinner->start();
        platform::runAfterFrame(scope_, [change = state.changeStep] { change(AuthenticatorStep::signIn); });
        return scaffold(config_.signInTitle, config_.signInSubtitle, spinner);
      }
      // A host's view is returned without a Scaffold, so it has no brand panel or footer of this
      // screen unless the host supplies its own.
      if (config_.signUpBuilder) return config_.signUpBuilder(state);
      auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
      form->pack_start(*authenticator_->makeForm(AuthenticatorStep::signUp), false, false);
      form->pack_start(*makeLinkRow("Already have an account? ", "Sign in", "sign_in_link",
                                    [change = state.changeStep] { change(AuthenticatorStep::signIn); }),
                       false, false);
      return scaffold(config_.signUpTitle, config_.signUpSubtitle, form);
    }
    case AuthenticatorStep::confirmSignUp:
      if (config_.confirmSignUpBuilder) return config_.confirmSignUpBuilder(state);
      return scaffold("Confirm your email", "Enter the verification code we sent to your inbox.",
                      authenticator_->makeForm(AuthenticatorStep::confirmSignUp));
    case AuthenticatorStep::resetPassword:
      return scaffold("Reset password", "Enter your email and we will send a reset link your way.",
                      authenticator_->makeForm(AuthenticatorStep::resetPassword));
    case AuthenticatorStep::confirmResetPassword:
      return scaffold("Set a new password", "Enter the code we sent and choose a new password.",
                      authenticator_->makeForm(AuthenticatorStep::confirmResetPassword));
    default:
      return nullptr;
  }
}

Gtk::Widget* SharedLoginScreen::scaffold(const std::string& title, const std::string& subtitle, Gtk::Widget* form) {
  return Gtk::make_managed<Scaffold>(*this, title, subtitle, form);
}

// Builds the footer from scratch out of appVersion_, environment_ and footerTextSize_. It is
// called on a change of layout and on a change of the selector, and does nothing when the step on
// show has no footer.
void SharedLoginScreen::refillFooter() {
  if (!footer_) return;
  discardChildren(*footer_);
  const int size = footerTextSize_;
  auto* privacy = Gtk::make_managed<Gtk::Button>();
  privacy->set_name("privacy_policy_link");
  privacy->set_relief(Gtk::RELIEF_NONE);
  privacy->set_halign(Gtk::ALIGN_CENTER);
  auto* privacyText = Gtk::make_managed<Gtk::Label>();
  privacyText->set_markup(textSpan("Privacy Policy", {.points = static_cast<double>(size), .underline = true}));
  privacyText->get_style_context()->add_class("primary-text");
  privacy->add(*privacyText);
  privacy->signal_clicked().connect([this] { openPrivacyPolicy(); });
  footer_->pack_start(*privacy, false, false);
  if (!appVersion_.empty()) {
    auto* version = Gtk::make_managed<Gtk::Button>();
    version->set_name("version_label");
    version->set_relief(Gtk::RELIEF_NONE);
    version->set_halign(Gtk::ALIGN_CENTER);
    auto* versionText = Gtk::make_managed<Gtk::Label>();
    setFooterText(*versionText, "Version " + appVersion_, size);
    versionText->set_opacity(0.5);
    version->add(*versionText);
    version->signal_clicked().connect([this] { container_.notifier(backendEnvironmentNotifierProvider).tapVersion(); });
    footer_->pack_start(*version, false, false);
  }
  if (environment_.selectorVisible) footer_->pack_start(*buildEnvironmentSelector(size), false, false);
  footer_->show_all();
}

Gtk::Widget* SharedLoginScreen::buildEnvironmentSelector(int footerSize) {
  auto* field = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  field->set_name("backend_environment_field");
  auto* label = Gtk::make_managed<Gtk::Label>();
  setFooterText(*label, "Backend environment", footerSize + 1);
  label->set_xalign(0);
  auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
  choice->set_name("backend_environment_selector");
  choice->append("default", "Default");
  // Row 0 is "Default", so the environments count from 1: the second one selected gives active =
  // 2. If none matches the selection, "Default" stays active.
  int active = 0;
  int row = 1;
  for (ConfigEnvironment environment : ConfigEnvironment::values()) {
    choice->append(std::string(environment.value()), std::string(environment.label()));
    if (environment_.selected == environment) active = row;
    ++row;
  }
  // The row is set before the handler is connected, so filling the selector does not itself start
  // a switch.
  choice->set_active(active);
  choice->signal_changed().connect([this, choice] {
    const std::optional<ConfigEnvironment> picked = ConfigEnvironment::fromValue(choice->get_active_id().raw());
    // Picking what is already in force does nothing. The "default" id has to come back from
    // fromValue as no environment, which is how "Default" is represented here.
    if (picked == environment_.selected) return;
    // Stays empty when the host gave no callback. Otherwise it holds copies of the callback and
    // the choice, so it does not depend on this selector, which the switch removes from view.
    BackendEnvironmentNotifier::Step restart;
    if (config_.onEnvironmentChanged) {
      restart = [onChanged = config_.onEnvironmentChanged, picked] { return onChanged(picked); };
    }
    platform::spawn(scope_, container_.notifier(backendEnvironmentNotifierProvider)
                                .switchTo(
                                    picked, scope_.token(), [this] { return afterFrame(scope_); }, restart));
  });
  auto* supporting = Gtk::make_managed<Gtk::Label>();
  setFooterText(*supporting, "Cognito and API endpoints switch after selection.", footerSize);
  supporting->set_xalign(0);
  supporting->get_style_context()->add_class("dim-label");
  field->pack_start(*label, false, false);
  field->pack_start(*choice, false, false);
  field->pack_start(*supporting, false, false);
  return field;
}

platform::Future<void> SharedLoginScreen::afterFrame(const platform::CancellationScope& scope) {
  platform::Completer<void> done;
  platform::Future<void> frame = done.future();
  // The callback's copy of the completer is the last one once this function returns. If the scope
  // drops the callback unrun, the promise breaks and the waiting side is released with an error
  // instead of hanging.
  platform::runAfterFrame(scope, [done]() mutable { done.complete(); });
  return frame;
}

void SharedLoginScreen::openPrivacyPolicy() {
  if (!openExternalUrl(*this, config_.privacyPolicyUrl)) {
    logWarning("SharedLoginScreen: could not launch privacy policy URL: " + config_.privacyPolicyUrl);
  }
}

// Calls onAuthenticated once the user is loaded; offers a retry when the session could not be restored.
Gtk::Widget* SharedLoginScreen::defaultAuthenticatedView() {
  auto* view = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  view->set_name("authenticated_redirect");
  view->set_valign(Gtk::ALIGN_CENTER);
  view->set_halign(Gtk::ALIGN_CENTER);
  // Shared by the copies of the callback, so later auth states do not hand the user on again. It
  // belongs to this view: a view built after a backend switch starts with false.
  auto handedOn = std::make_shared<bool>(false);
  platform::bindProvider(
      *view, container_, authControllerProvider,
      [this, view, handedOn](const platform::AsyncValue<std::shared_ptr<User>>& state) {
        discardChildren(*view);
        const std::shared_ptr<User>* user = state.value();
        // A value can be present yet hold no user, and a user can still be there while a reload
        // runs, so all of these are checked. The call to the host waits for the frame, so the host
        // can replace this view without destroying it in the middle of its own state callback.
        if (user && *user && !state.isLoading() && !*handedOn) {
          *handedOn = true;
          // The view is this screen's: it goes with it at the latest.
          platform::runAfterFrame(platform::widgetScope(*view), [this, view] {
            logInfo("SharedLoginScreen: auth ready — calling onAuthenticated");
            if (config_.onAuthenticated) config_.onAuthenticated(*view);
          });
        }
        // An error that is still loading, as during a retry, falls to the progress page instead.
        // So does a loaded user, until the host moves on.
        if (state.hasError() && !state.isLoading()) {
          auto* icon = Gtk::make_managed<Gtk::Image>();
          icon->set_from_icon_name("network-offline-symbolic", Gtk::ICON_SIZE_DIALOG);
          icon->set_pixel_size(40);
          auto* text = Gtk::make_managed<Gtk::Label>("Could not restore your session.");
          text->set_name("restore_failed_text");
          auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
          retry->set_name("restore_retry");
          retry->set_image_from_icon_name("view-refresh-symbolic");
          retry->set_always_show_image(true);
          retry->get_style_context()->add_class("suggested-action");
          // The retry runs under the screen's scope rather than the view's, because the button is
          // discarded as soon as the next state arrives.
          retry->signal_clicked().connect(
              [this] { platform::spawn(scope_, container_.notifier(authControllerProvider).initializeFromSession()); });
          view->pack_start(*icon, false, false);
          view->pack_start(*text, false, false);
          view->pack_start(*retry, false, false);
        } else {
          view->pack_start(*makeProgressPage("Loading…", "authenticated_loading"), true, true);
        }
        view->show_all();
      });
  return view;
}

}  // namespace tessarel
