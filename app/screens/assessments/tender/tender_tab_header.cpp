/*
 * Builds the header row of a list tab and turns typing into a query after a pause. Each change of
 * the entry reaches typed(), which restarts the timer; when that runs out, apply() stores the
 * query, updates the clear icon and calls onQuery. clear() goes to apply() without waiting. Until
 * the pause ends, text() is therefore ahead of query().
 */
#include "app/screens/assessments/tender/tender_tab_header.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <chrono>
#include <utility>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr std::chrono::milliseconds kSearchPause{300};

}  // namespace

TenderTabHeader::TenderTabHeader(TenderTabHeaderOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), options_(std::move(options)) {
  // `options` has been moved from by now, so the body reads options_ throughout.
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  set_name(options_.name + "_header");
  property_margin() = 12;
  pack_start(*makeColoredIcon(options_.icon, 20, theme.colorScheme.primary), false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  TextStyle title = theme.textTheme.titleSmall;
  title.fontWeight = 600;
  titles->pack_start(*makeStyledLabel(options_.title, title, theme.colorScheme.onSurface, options_.name + "_title"),
                     false, false);
  count_ = makeStyledLabel(options_.count, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                           options_.name + "_count");
  titles->pack_start(*count_, false, false);
  pack_start(*titles, false, false);

  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name(options_.name + "_search");
  search_->set_placeholder_text("Search...");
  search_->set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_->set_size_request(250, -1);
  search_->signal_changed().connect([this] { typed(); });
  search_->signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    // The primary icon is the search glyph, and clicks on it do nothing.
    if (position == Gtk::ENTRY_ICON_SECONDARY) clear();
  });
  pack_start(*search_, false, false);
}

// The timer's callback captures `this`, so it must not run once the header is gone.
TenderTabHeader::~TenderTabHeader() { debounce_.cancel(); }

void TenderTabHeader::setCount(const std::string& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  count_->set_markup(styledText(text, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
}

void TenderTabHeader::setText(const std::string& text) {
  // Setting a different text emits the entry's change signal, so the query follows through typed()
  // after the usual pause.
  if (search_->get_text() != text) search_->set_text(text);
}

void TenderTabHeader::clear() {
  // Emptying a filled box emits the change signal, and typed() then starts a new timer. The cancel
  // has to come after this line, or onQuery would run a second time 300 ms later.
  search_->set_text("");
  // The clear applies at once, not after the pause.
  debounce_.cancel();
  apply("");
}

std::string TenderTabHeader::text() const { return search_->get_text(); }

void TenderTabHeader::typed() {
  debounce_.cancel();
  const std::string text = search_->get_text();
  // Keys at 0, 200 and 350 ms give a single apply at 650 ms, with the last text. queryOf runs only
  // then, not on every key.
  debounce_ = platform::Clock::current().timer(
      kSearchPause, [this, text] { apply(options_.queryOf ? options_.queryOf(text) : text); });
}

void TenderTabHeader::apply(std::string query) {
  query_ = std::move(query);
  // The clear icon follows the applied query, not the typed text: if queryOf turns the text into
  // an empty query, the box shows no clear icon.
  if (query_.empty()) {
    search_->unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  } else {
    search_->set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  }
  // Called last, so that the owner reads the new value from query(). The old and new queries are
  // not compared, so applying the same one again still calls it.
  if (options_.onQuery) options_.onQuery();
}

Gtk::Widget* makeTenderTabLoading(const std::string& name) {
  auto* column = makeCentredColumn(name + "_loading");
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  // A Gtk::Spinner stands still until it is started.
  spinner->start();
  column->pack_start(*spinner, false, false);
  return column;
}

Gtk::Widget* makeTenderTabError(const std::string& name, const std::string& title, const std::string& message) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn(name + "_error");
  column->pack_start(*makeColoredIcon("error_outline", 48, theme.colorScheme.error), false, false);
  column->pack_start(
      *makeStyledLabel(title, theme.textTheme.bodyMedium, theme.colorScheme.onSurface, name + "_error_title"), false,
      false);
  column->pack_start(
      *makeStyledLabel(message, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, name + "_error_text"),
      false, false);
  return column;
}

}  // namespace tessarel
