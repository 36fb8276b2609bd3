/*
 * A button that starts an assessment run, either directly or through a menu of prompts. The
 * provider binding keeps prompts_ current, and on_clicked uses it to decide between calling
 * choose() at once and opening a menu built by menuItems(). For a menu, awaitChoice waits for the
 * result and passes a chosen value to choose(), so both routes end in the same place. open_ holds
 * the menu on screen, serial_ tells a menu from its successor, and scope_ ties the waiting work to
 * the button's life.
 */
#include "app/screens/assessments/widgets/run_menu/run_assessment_menu_button.h"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/router/auth_router.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "app/services/providers/custom_prompts_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/custom_prompt.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Travels as the string alternative of OverlayMenuValue. choose() compares strings with
// kManagePrompts alone, so this value is recognised as the plain run by not being that one.
constexpr const char* kPlainRun = "run-assessment";
constexpr const char* kManagePrompts = "manage-prompts";

Gtk::Widget* menuRow(const std::string& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_margin_start(6);
  row->set_margin_end(6);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("media-playback-start-symbolic", Gtk::ICON_SIZE_MENU);
  icon->set_pixel_size(16);
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The row's parts go with it, so the row follows the theme for both.
  followScreenTheme(*row, [label, icon, text](const ThemeData& theme) {
    label->set_markup(styledText(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
    icon->override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
  });
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_single_line_mode(true);
  label->set_xalign(0);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*label, true, true);
  return row;
}

}  // namespace

RunAssessmentMenuButton::RunAssessmentMenuButton(platform::ProviderContainer& container,
                                                 RunAssessmentMenuOptions options, Gtk::Widget& child)
    : container_(container), options_(std::move(options)) {
  set_name("run_assessment_menu_button");
  set_relief(Gtk::RELIEF_NONE);
  set_tooltip_text("Run");
  get_accessible()->set_name("Run");
  set_sensitive(options_.enabled);
  add(child);
  platform::bindProvider(*this, container_, customPromptsProvider,
                         [this](const platform::AsyncValue<std::vector<std::shared_ptr<CustomPrompt>>>& prompts) {
                           // Loading and failed both mean none: a tap then runs at once.
                           const auto* loaded = prompts.isLoading() || prompts.hasError() ? nullptr : prompts.value();
                           // Replaces the list for the next tap; a menu already open keeps the
                           // items it was built with.
                           prompts_ = loaded ? *loaded : std::vector<std::shared_ptr<CustomPrompt>>{};
                         });
}

RunAssessmentMenuButton::~RunAssessmentMenuButton() {
  // Cancelled before the menu is closed: closing completes the result awaitChoice waits for, and
  // when that resumes it must find the token cancelled and return without touching the destroyed
  // button.
  scope_.cancel();
  if (open_) std::exchange(open_, std::nullopt)->close();
}

void RunAssessmentMenuButton::on_clicked() {
  // An insensitive button ignores the pointer, but a click can still be emitted from code, and
  // this stops that too.
  if (!options_.enabled) return;
  if (prompts_.empty()) {
    choose(std::string(kPlainRun));
    return;
  }
  // The exchange empties open_ before close() runs, so anything the close resumes already sees no
  // open menu.
  if (open_) std::exchange(open_, std::nullopt)->close();
  OverlayMenu menu = showOverlayMenu(*this, menuItems(), options_.offsetX, options_.offsetY, options_.openUpwards);
  // Numbers this menu so that a late wait cannot clear its successor: if menu 1 is replaced by
  // menu 2, the wait for menu 1 finds serial_ at 2 and leaves open_ alone.
  const std::uint64_t serial = ++serial_;
  open_ = menu;
  platform::spawn(scope_, awaitChoice(*this, scope_.token(), std::move(menu), serial));
}

std::vector<OverlayMenuItem> RunAssessmentMenuButton::menuItems() const {
  std::vector<OverlayMenuItem> items;
  items.push_back({.value = OverlayMenuValue(std::string(kPlainRun)),
                   .child = [] { return menuRow("Run Assessment"); },
                   .name = "run_menu_item_run_assessment"});
  items.push_back({.isDivider = true, .name = "run_menu_divider"});
  for (std::size_t i = 0; i < prompts_.size(); ++i) {
    const std::shared_ptr<CustomPrompt>& prompt = prompts_[i];
    // The item shares ownership of the prompt and the row copies its name, so both stay valid if
    // the provider replaces prompts_ while the menu is open.
    items.push_back({.value = OverlayMenuValue(prompt),
                     .child = [name = prompt->name] { return menuRow(name); },
                     .name = "run_menu_item_prompt_" + std::to_string(i)});
  }
  items.push_back({.isDivider = true, .name = "run_menu_divider"});
  items.push_back({.value = OverlayMenuValue(std::string(kManagePrompts)),
                   .child = [] { return menuRow("Manage custom prompts"); },
                   .name = "run_menu_item_manage_prompts"});
  return items;
}

platform::Future<void> RunAssessmentMenuButton::awaitChoice(RunAssessmentMenuButton& self,
                                                            platform::CancellationToken token, OverlayMenu menu,
                                                            std::uint64_t serial) {
  platform::Future<std::optional<OverlayMenuValue>> result = menu.result;
  const std::optional<OverlayMenuValue> chosen = co_await result;
  // Must stay the first step after the wait: `self` may be gone by now, and the token is a
  // separate copy that can still be asked.
  if (token.isCancelled()) co_return;
  // Cleared before the choice is acted on, so menuOpen() is already false while choose() runs.
  if (self.serial_ == serial) self.open_.reset();
  if (chosen) self.choose(*chosen);
}

void RunAssessmentMenuButton::choose(const OverlayMenuValue& value) {
  if (const auto* action = std::get_if<std::string>(&value); action && *action == kManagePrompts) {
    // The prompts page stands above the shell, on the root navigator.
    if (const std::optional<platform::Navigator> root = rootNavigatorContext()) root->push(kCustomPromptsLocation);
    return;
  }
  // Stays none for the plain run, and also for a null prompt pointer, which is treated the same
  // way.
  std::optional<std::string> customPrompt;
  if (const auto* prompt = std::get_if<std::shared_ptr<CustomPrompt>>(&value); prompt && *prompt) {
    customPrompt = (*prompt)->content;
  }
  // A supplied callback replaces the built-in run entirely; assessmentId and category are then not
  // used here.
  if (options_.onRun) {
    options_.onRun(std::move(customPrompt));
    return;
  }
  platform::spawn(scope_, runAssessmentFromMenu(container_, *this, options_.assessmentId, options_.category,
                                                std::move(customPrompt)));
}

}  // namespace tessarel
