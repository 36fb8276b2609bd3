/*
 * Shows a spinner, loads the changelog in a coroutine and then replaces the spinner with version
 * cards or with one error line. Both outcomes empty column_ first and fill it again, taking their
 * colours from the theme that is current at that moment. Before the cards are made, the versions
 * are put in order by versionsNewestFirst, and the helpers at the top build a card's rows and
 * badges.
 */
#include "app/screens/settings/tabs/about_tab.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/pango_markup.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// Left alignment is set after the styled label is made; showFailure overrides it again for its
// centred line.
Gtk::Label* textLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name = {}) {
  Gtk::Label* label = makeStyledLabel(text, style, color, name);
  label->set_xalign(0);
  label->set_justify(Gtk::JUSTIFY_LEFT);
  return label;
}

Gtk::Widget* card(Gtk::Widget& content, const ThemeData& theme) {
  return Gtk::make_managed<ContentCard>(content, theme, ContentCardOptions{.padding = EdgeInsets::all(20)});
}

// One colour serves the icon, the text and, at 12% opacity, the fill. The label also ends the
// widget's name, so an added entry's badge is named "about_badge_New".
Gtk::Widget* badge(ChangeCategory category, const ThemeData& theme) {
  const ChangeCategoryBadge look = changeCategoryBadge(category);
  auto* box = Gtk::make_managed<DecoratedBox>(dec(theme).tintedSurface(look.color, {.fillAlpha = 0.12}));
  box->set_name(std::string("about_badge_") + look.label);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  inner->set_margin_start(8);
  inner->set_margin_end(8);
  inner->set_margin_top(3);
  inner->set_margin_bottom(3);
  inner->pack_start(*makeLineIcon(look.icon, 12, look.color), false, false);
  TextStyle labelStyle = theme.textTheme.labelSmall;
  labelStyle.fontWeight = 600;
  inner->pack_start(*textLabel(look.label, labelStyle, look.color), false, false);
  box->pack_start(*inner, false, false);
  // Without this the badge would stretch to the height of an entry text that wraps over several
  // lines.
  box->set_valign(Gtk::ALIGN_START);
  return box;
}

Gtk::Widget* entryRow(const ChangelogEntry& entry, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("about_entry");
  row->pack_start(*badge(entry.category, theme), false, false);
  // Links carry no target, so the label never opens one.
  const MarkdownMarkupStyle markdown{.linkColor = scheme.primary.withOpacity(1),
                                     .codeBackground = scheme.surfaceVariant.withOpacity(1)};
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("about_entry_text");
  // The converted markdown sits inside the span of the base style, so where the two set the same
  // attribute the inner markup wins.
  text->set_markup(
      styledSpan(markdownToPangoMarkup(entry.text, markdown), theme.textTheme.bodyMedium, scheme.onSurface));
  text->set_xalign(0);
  text->set_line_wrap(true);
  // Breaks inside a word when it is wider than the line, such as a long path. The tab's scroller
  // never scrolls sideways, so text that could not break would force the whole column wider.
  text->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text->set_selectable(true);
  row->pack_start(*text, true, true);
  return row;
}

}  // namespace

ChangeCategoryBadge changeCategoryBadge(ChangeCategory category) {
  // There is no default case, so a compiler that checks switches over enums can point out a
  // category added later. A value outside the four gets the look of an added entry from the last
  // return.
  switch (category) {
    case ChangeCategory::added:
      return {"New", Color(0xFF4CAF50), 57473};
    case ChangeCategory::improved:
      return {"Improved", Color(0xFF2196F3), 57467};
    case ChangeCategory::fixed:
      return {"Fixed", Color(0xFFFF9800), 57468};
    case ChangeCategory::update:
      return {"Updated", Color(0xFF9C27B0), 57669};
  }
  return {"New", Color(0xFF4CAF50), 57473};
}

// Tests a heading by comparing it with "0" and catching the exception for text that is not a
// version. For example "1.2", "Unreleased", "2.0" comes back as "2.0", "1.2", "Unreleased".
Changelog versionsNewestFirst(Changelog changelog) {
  const auto numeric = [](const std::string& version) {
    try {
      (void)compareVersions(version, "0");
      return true;
    } catch (const std::invalid_argument&) {
      return false;
    }
  };
  // The partition has to come before the sort: the sort's comparison would throw on a heading that
  // is no version, so just the part before `split` is sorted. Both steps are stable, which keeps
  // equal versions and the other headings in their given order.
  const auto split = std::stable_partition(changelog.begin(), changelog.end(),
                                           [&numeric](const auto& version) { return numeric(version.first); });
  std::stable_sort(changelog.begin(), split,
                   [](const auto& left, const auto& right) { return compareVersions(left.first, right.first) > 0; });
  return changelog;
}

AboutTab::AboutTab(std::filesystem::path assetsDir) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("AboutTab");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column_->property_margin() = 16;
  column_->pack_start(*makeCentredProgress("about_spinner", kCentredProgressSize, ProgressSpace::row), false, false,
                      24);
  scroller->add(*column_);
  pack_start(*scroller, true, true);
  // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
  // coroutine's frame, while captures would go with the temporary lambda at the end of this
  // statement, before the load ends.
  platform::spawn(
      scope_,
      [](AboutTab* self, platform::CancellationToken alive, std::filesystem::path dir) -> platform::Future<void> {
        platform::Future<Changelog> loading = loadChangelog(std::move(dir));
        // Hands a failure over as a pointer instead of throwing it here; null means that the load
        // succeeded and get() can be read.
        const std::exception_ptr failure = co_await platform::failureOf(loading);
        // The tab may have been destroyed during the load, so the token is checked before `self`
        // is touched.
        if (alive.isCancelled()) co_return;
        if (!failure) {
          self->showChangelog(loading.get());
        } else {
          self->showFailure(describeException(failure).text);
        }
      }(this, scope_.token(), std::move(assetsDir)));
  show_all();
}

void AboutTab::showChangelog(const Changelog& changelog) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  discardChildren(*column_);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  header->pack_start(*textLabel("Changelog", theme.textTheme.titleLarge, scheme.onSurface, "about_title"), false,
                     false);
  auto* lead = textLabel("A history of updates, improvements, and fixes.", theme.textTheme.bodyMedium,
                         scheme.onSurface.withOpacity(0.7));
  header->pack_start(*lead, false, false);
  column_->pack_start(*card(*header, theme), false, false);
  // The loop keeps the sorted copy alive until it ends, so the references into it hold inside the
  // body but must not be stored in a widget or handler. A version without entries still gets a
  // card with its title.
  for (const auto& [version, entries] : versionsNewestFirst(changelog)) {
    auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    section->set_name("about_version");
    section->pack_start(*textLabel(version, theme.textTheme.titleMedium, scheme.onSurface, "about_version_title"),
                        false, false);
    for (const ChangelogEntry& entry : entries) section->pack_start(*entryRow(entry, theme), false, false);
    column_->pack_start(*card(*section, theme), false, false);
  }
  column_->show_all();
}

void AboutTab::showFailure(const std::string& error) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  discardChildren(*column_);
  auto* line = textLabel("Failed to load changelog: " + error, theme.textTheme.bodyMedium, theme.colorScheme.error,
                         "about_error");
  line->set_halign(Gtk::ALIGN_CENTER);
  line->set_justify(Gtk::JUSTIFY_CENTER);
  line->set_xalign(0.5);
  // Centres the column itself within the scroller's height. Nothing sets it back, which is enough
  // because a tab loads once and ends in one of the two views.
  column_->set_valign(Gtk::ALIGN_CENTER);
  column_->pack_start(*line, false, false);
  column_->show_all();
}

}  // namespace tessarel
