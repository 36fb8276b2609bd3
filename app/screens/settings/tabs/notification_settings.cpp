/*
 * Shows notification preferences as a grid with a row for each source and a column for each
 * channel, repainted whole from the controller's state. Changes of state, theme or width class all
 * go through rebuildSoon(), which leaves the repaint to a later step. A switch sends its new value
 * to the controller and changes nothing else here; the result returns as new state through the
 * same binding. The layout class is kept in compact_, which rebuild() settles before it builds any
 * cell.
 */
#include "app/screens/settings/tabs/notification_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/switch.h>

#include <string>
#include <utility>

#include "app/services/providers/notification_preferences_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// Header and rows are separate boxes, so the columns line up only because both use these widths.
// Three channels take 3 x 84 = 252 pixels in the wide form and 3 x 44 = 132 in the compact one;
// the source's texts get the rest.
constexpr int kWideColumn = 84;
constexpr int kCompactColumn = 44;
constexpr int kIconSize = 18;
constexpr char32_t kBell = 57433;
constexpr char32_t kPhone = 57699;
constexpr char32_t kEnvelope = 57615;
constexpr char32_t kDash = 57628;

// One column of the matrix. The key goes into widget names and the title into visible text and
// tooltips, so a title can be reworded without changing any widget name.
struct Channel {
  SystemNotificationChannel channel;
  const char* key;
  const char* title;
  char32_t icon;
};
// The header and each row walk this array in turn, so its order is the column order and the two
// cannot drift apart.
constexpr Channel kChannels[] = {
    {SystemNotificationChannel::inApp, "in_app", "In-app", kBell},
    {SystemNotificationChannel::push, "push", "Push", kPhone},
    {SystemNotificationChannel::email, "email", "Email", kEnvelope},
};

// Wraps one header or row item in a column of fixed minimum width and centres it there. The
// request is a lower bound: content wider than 84 or 44 pixels would widen its own cell and push
// that row out of line with the others. The height of -1 leaves the natural height.
Gtk::Box* cell(Gtk::Widget& content, bool compact) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  box->set_size_request(compact ? kCompactColumn : kWideColumn, -1);
  content.set_halign(Gtk::ALIGN_CENTER);
  content.set_valign(Gtk::ALIGN_CENTER);
  box->pack_start(content, true, true);
  return box;
}

// Gives the part of the widget names that identifies a source, with "unknown" when the wire value
// is empty. It serves for names alone; a change is sent with source.source itself, never with this
// text.
std::string keyOf(const NotificationPreferenceSource& source) {
  const std::string_view wire = source.source.toJson();
  return wire.empty() ? "unknown" : std::string(wire);
}

}  // namespace

// Builds the frame once and leaves body_ to be filled by rebuild(). Nothing is painted directly
// here: the bindings only ask for a repaint.
NotificationSettings::NotificationSettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("NotificationSettings");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*settingsTabLabel("Notification Preferences", {.namedSize = "large", .weight = 700}), false,
                     false);
  auto* lead = settingsTabLabel(
      "Choose how each kind of notification reaches you: in the app, as a mobile push notification, or by email.", {});
  lead->set_opacity(0.7);
  column->pack_start(*lead, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body_->set_margin_top(8);
  column->pack_start(*body_, false, false);
  auto* card = Gtk::make_managed<ContentCard>(*column, theme, ContentCardOptions{.padding = EdgeInsets::all(20)});
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->property_margin() = 16;
  page->pack_start(*card, false, false);
  scroller->add(*page);
  pack_start(*scroller, true, true);
  // The compact form follows the width the matrix is given, once the frame has placed it.
  body_->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // Only crossing the limit of 560 matters. Going from 600 to 570 changes nothing, while going
    // from 570 to 559 asks for a rebuild. Without the comparison each allocation would ask for
    // one, and since a rebuild leads to a new allocation, the tab would never settle.
    if (isCompact(allocation.get_width()) != compact_) rebuildSoon();
  });
  platform::bindProvider(*this, container_, notificationPreferencesControllerProvider,
                         [this](const NotificationPreferencesState&) { rebuildSoon(); });
  themed_ = ThemeStyleProvider::signalScreenThemeChanged().connect([this](const ThemeData&) { rebuildSoon(); });
  // The load runs after this build step, not inside it.
  platform::runLater(scope_, [this] {
    platform::spawn(scope_, container_.notifier(notificationPreferencesControllerProvider).load());
  });
  show_all();
}

// The theme signal is reached through a static call and is not owned by this tab. Its handler
// holds `this`, so a connection left open would call into a destroyed widget at the next theme
// change.
NotificationSettings::~NotificationSettings() { themed_.disconnect(); }

// Callers use this and not rebuild(), because they may be running inside the allocation of body_
// or a signal of a switch that the rebuild would destroy.
void NotificationSettings::rebuildSoon() { rebuildLater_.request(); }

void NotificationSettings::rebuild() {
  const int width = body_->get_allocated_width();
  // A GTK 3 widget that has not been placed yet reports a width of 1. That says nothing about the
  // layout, so the previous value stays, which is the wide form at first. A real width such as 480
  // makes the matrix compact.
  if (width > 1) compact_ = isCompact(width);
  const NotificationPreferencesState& state = container_.read(notificationPreferencesControllerProvider);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  discardChildren(*body_);
  // The spinner is for a first load only. While sources are already there, a reload leaves the
  // matrix on screen.
  if (state.isLoading && state.sources.empty()) {
    body_->pack_start(*makeCentredProgress("notification_settings_spinner", kCentredProgressSize, ProgressSpace::row),
                      false, false, 24);
  } else if (state.sources.empty() && state.errorMessage) {
    body_->pack_start(*errorBlock(*state.errorMessage), false, false);
  } else {
    // Also reached with no sources, no error and no load running; the matrix then consists of its
    // header alone.
    body_->pack_start(*matrix(state), false, false);
    if (state.errorMessage) {
      // With rows to show, an error does not replace the matrix but is added below it, worded as a
      // failed save.
      auto* failed = settingsTabLabel(
          "Could not save a change: " + *state.errorMessage + ". The previous value was restored.",
          {.color = theme.colorScheme.error, .namedSize = "small"}, "notification_settings_save_error");
      body_->pack_start(*failed, false, false);
    }
  }
  body_->show_all();
}

// Builds the table for the current compact_, which has to be settled before the call, since it
// decides the table's name, the header's form, the cell widths and whether descriptions appear.
Gtk::Widget* NotificationSettings::matrix(const NotificationPreferencesState& state) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const Color muted = theme.colorScheme.onSurfaceVariant;
  auto* table = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  table->set_name(compact_ ? "notification_settings_matrix_compact" : "notification_settings_matrix");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  header->property_margin() = 8;
  header->pack_start(*settingsTabLabel("Notification", {.weight = 600}), true, true);
  for (const Channel& channel : kChannels) {
    Gtk::Widget* title = nullptr;
    if (compact_) {
      title = makeLineIcon(channel.icon, kIconSize, muted);
      // The compact header has no room for the word, so the title remains available as a tooltip
      // on the icon.
      title->set_tooltip_text(channel.title);
    } else {
      auto* text = Gtk::make_managed<Gtk::Label>();
      text->set_markup(textSpan(channel.title, {.weight = 600}));
      title = text;
    }
    title->set_name(std::string("notification_header_") + channel.key);
    header->pack_start(*cell(*title, compact_), false, false);
  }
  table->pack_start(*header, false, false);
  table->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  for (const NotificationPreferenceSource& source : state.sources) {
    const std::string key = keyOf(source);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    row->set_name("notification_row_" + key);
    row->property_margin() = 8;
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*settingsTabLabel(source.label, {.weight = 500}), false, false);
    if (!compact_ && !source.description.empty()) {
      texts->pack_start(*settingsTabLabel(source.description, {.color = muted, .namedSize = "small"},
                                          "notification_description_" + key),
                        false, false);
    }
    row->pack_start(*texts, true, true);
    for (const Channel& channel : kChannels) {
      const bool inApp = channel.channel == SystemNotificationChannel::inApp;
      // In-app counts as supported for every source, while push and e-mail depend on the source.
      // One that supports e-mail but not push gets a switch, a dash and a switch, in that order.
      const bool supported = inApp || (channel.channel == SystemNotificationChannel::push ? source.supportsPush()
                                                                                          : source.supportsEmail());
      const std::string name = key + "_" + channel.key;
      Gtk::Widget* content = nullptr;
      if (!supported) {
        content = makeLineIcon(kDash, kIconSize, theme.colorScheme.onSurface.withOpacity(0.38));
        content->set_name("notification_dash_" + name);
      } else {
        auto* toggle = Gtk::make_managed<Gtk::Switch>();
        toggle->set_name("notification_switch_" + name);
        // A switch has no text of its own, so it is named after both its row and its column; a
        // source labelled "Mentions" would give "Mentions: Push".
        nameControl(*toggle, source.label + ": " + channel.title);
        // In-app notices cannot be turned off here, whatever the record says.
        toggle->set_active(inApp || (channel.channel == SystemNotificationChannel::push ? source.push : source.email));
        toggle->set_sensitive(!inApp);
        if (!inApp) {
          // Connected after set_active(), so that painting the stored value is not taken for a
          // change by the user; the other order would send a save for each switch that starts on,
          // at each rebuild. The source and the channel are copied because the loop variables are
          // gone when the signal fires. The raw toggle pointer is valid there, as the signal
          // belongs to that same switch.
          toggle->property_active().signal_changed().connect(
              [this, toggle, wire = source.source, which = channel.channel] {
                // The work is tied to the tab's scope and not to the switch, which the rebuild
                // following the state change replaces.
                platform::spawn(scope_, container_.notifier(notificationPreferencesControllerProvider)
                                            .setChannel(wire, which, toggle->get_active()));
              });
        }
        content = toggle;
      }
      row->pack_start(*cell(*content, compact_), false, false);
    }
    table->pack_start(*row, false, false);
    table->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  }
  // The note comes below the last row, so the rows do not move when a save starts or ends. The
  // switches stay usable meanwhile.
  if (state.isSaving) {
    auto* saving = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    saving->set_name("notification_settings_saving");
    saving->property_margin() = 8;
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    saving->pack_start(*spinner, false, false);
    saving->pack_start(*settingsTabLabel("Saving\u2026", {.color = muted, .namedSize = "small"}), false, false);
    table->pack_start(*saving, false, false);
  }
  return table;
}

// Stands in for the whole matrix when there are no sources to show. Retry starts the same load()
// as the constructor does, and its outcome reaches the screen through the provider binding, so the
// button has nothing to do with the result.
Gtk::Widget* NotificationSettings::errorBlock(const std::string& message) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  block->set_name("notification_settings_error");
  block->set_halign(Gtk::ALIGN_CENTER);
  auto* title = settingsTabLabel("Could not load notification preferences.", {.weight = 600},
                                 "notification_settings_error_title");
  title->set_xalign(0.5);
  block->pack_start(*title, false, false);
  auto* detail = settingsTabLabel(message, {.color = theme.colorScheme.onSurfaceVariant, .namedSize = "small"});
  detail->set_xalign(0.5);
  block->pack_start(*detail, false, false);
  auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
  retry->set_name("notification_settings_retry");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->signal_clicked().connect(
      [this] { platform::spawn(scope_, container_.notifier(notificationPreferencesControllerProvider).load()); });
  block->pack_start(*retry, false, false);
  return block;
}

}  // namespace tessarel
