/*
 * Draws one project as a card and carries out what its buttons ask. The constructor builds the
 * widgets once from the record, with a colour hashed from the id and task counts taken from the
 * line items; theme changes then reach the labels and fills through callbacks that hold copies of
 * their texts. Star, archive, unarchive and delete run as coroutines spawned on the card's scope,
 * and their outcome ends in a toast. A coroutine that comes back to the card after a wait checks
 * the cancellation token first, because the card may be gone by then.
 */
#include "hub/widgets/project_grid_card.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include <array>
#include <utility>
#include <vector>

#include "hub/models/cadix_config.h"
#include "hub/providers/project_card_actions.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/widgets/cadix_popover_menu.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Color;
using tessarel::ThemeData;

// The index into this table is the id's hash modulo its size, so adding, removing or reordering
// entries gives existing projects other colours.
constexpr std::array<std::uint32_t, 8> kProjectColors = {0xFF4F46E5, 0xFF7C3AED, 0xFF2563EB, 0xFF0891B2,
                                                         0xFF059669, 0xFFD97706, 0xFFDC2626, 0xFFDB2777};
// A fixed colour, not one from the theme: the active count keeps it when the theme changes.
constexpr Color kProjectActiveBlue{0xFF3B82F6};

// The id's UTF-16 code units, surrogate pairs for code points past the basic plane; a malformed byte counts as one
// unit of its own value, so every text hashes.
std::vector<std::uint16_t> projectColorUnits(const std::string& text) {
  std::vector<std::uint16_t> units;
  // The loop head has no step: each pass moves `at` on itself, by one for a malformed byte and by
  // the sequence length otherwise, so it ends for any input.
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The high bits of the lead byte give the sequence length: 0xC3 is 110 00011, so two bytes. A
    // continuation byte such as 0xA9 in lead position matches no pattern and gets 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The second test keeps the reads below inside the text when it ends in the middle of a
    // sequence; the bytes left are then taken one by one.
    if (length == 0 || at + length > text.size()) {
      units.push_back(lead);
      ++at;
      continue;
    }
    // The mask strips the length bits, and each further byte adds its low six. For 0xC3 0xA9 the
    // mask is 0x7F >> 2 = 0x1F, which leaves 0x03, and (0x03 << 6) | 0x29 gives 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int next = 1; next < length; ++next)
      point = (point << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
    // A point past 0xFFFF needs two units. U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D,
    // give 0xD83D and its low ten, 0x200, give 0xDE00.
    if (point > 0xFFFF) {
      point -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(point));
    }
    at += length;
  }
  return units;
}

// Sizes arrive in pixels while the span takes points, so the conversion sits here and callers pass
// the theme's font sizes as they are.
std::string projectCardMarkup(const std::string& text, Color color, double pixels, int weight = 400) {
  return tessarel::textSpan(text, {.color = color, .points = pointsOf(pixels), .weight = weight});
}

// Wrapping, the line limit and the ellipsis belong together: GTK applies the limit to a label that
// wraps and ellipsizes. Breaking inside words as well keeps one long word from widening the card.
// `markup` runs again on theme changes, so it must own what it captures.
Gtk::Label* projectCardLabel(const std::string& name, int lines, std::function<std::string(const ThemeData&)> markup) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, std::move(markup));
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_lines(lines);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

// The stripe and the progress bar in the project's colour.
class ProjectCardFill : public Gtk::DrawingArea {
 public:
  // Without a fraction the whole area takes the colour, as the stripe does; with one it is a bar
  // over a track. The track colour is stored from the theme callback because on_draw gets no
  // theme.
  ProjectCardFill(Color color, std::optional<double> fraction) : color_(color), fraction_(fraction) {
    tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
      // A fully transparent container colour would leave the track unseen, so the plain surface
      // colour takes its place.
      track_ =
          theme.colorScheme.surfaceContainer.alpha() ? theme.colorScheme.surfaceContainer : theme.colorScheme.surface;
      queue_draw();
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    const auto paint = [&cr](Color color, double w, double h) {
      cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
      cr->rectangle(0, 0, w, h);
      cr->fill();
    };
    if (!fraction_) {
      paint(color_, width, height);
      return true;
    }
    // The track goes first and the fill over its left part: at 200 pixels wide, 2 of 5 done gives
    // 0.4 and a fill of 80. The clamp keeps a fraction outside 0 to 1 within the bar.
    paint(track_, width, height);
    paint(color_, width * std::clamp(*fraction_, 0.0, 1.0), height);
    return true;
  }

 private:
  Color color_;
  std::optional<double> fraction_;
  Color track_;
};

}  // namespace

// Mixes each unit into 32 bits, where unsigned overflow wraps by definition, then keeps the low
// 30. With eight colours the index is the low three bits. The id "a" (97) becomes 98928 in the
// loop and 889922 after the next two steps; the shift by 15 leaves the low bits alone, so 889922 %
// 8 = 2 picks 0xFF2563EB.
Color projectColor(const std::string& id) {
  std::uint32_t hash = 0;
  for (const std::uint16_t unit : projectColorUnits(id)) {
    hash += unit;
    hash += hash << 10;
    hash ^= hash >> 6;
  }
  hash += hash << 3;
  hash ^= hash >> 11;
  hash += hash << 15;
  hash &= 0x3FFFFFFF;
  // A text without units arrives here as 0, becomes 1 and so picks the second colour.
  if (hash == 0) hash = 1;
  return Color{kProjectColors[hash % kProjectColors.size()]};
}

// A null entry is not counted at all, while an item without a status, or with one outside the two
// groups, counts in the total alone. Approved, queued, null and no status give total 3, done 1,
// active 1, so done and active need not add up to the total.
ProjectStats ProjectStats::from(const tessarel::Assessment& project) {
  using tessarel::ProcessingStatus;
  ProjectStats stats;
  for (const auto& item : project.lineItems) {
    if (!item) continue;
    ++stats.total;
    if (!item->status) continue;
    switch (*item->status) {
      case ProcessingStatus::succeeded:
      case ProcessingStatus::approved:
      case ProcessingStatus::published:
        ++stats.done;
        break;
      case ProcessingStatus::inProgress:
      case ProcessingStatus::todayActive:
      case ProcessingStatus::queued:
      case ProcessingStatus::underReview:
      case ProcessingStatus::submitted:
        ++stats.active;
        break;
      default:
        break;
    }
  }
  return stats;
}

ProjectGridCard::ProjectGridCard(platform::ProviderContainer& container, std::shared_ptr<tessarel::Assessment> project)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), project_(std::move(project)) {
  set_name("project_grid_" + project_->id.value_or(""));
  // Must come before the binding below, whose callback dereferences menu_: the pointer is null
  // until build() sets it.
  build();
  // Who may manage the project follows the sign-in and the list, so the menu comes and goes with them.
  platform::bindProvider(*this, container_, projectCardCanManageProvider(project_->id.value_or("")),
                         [this](bool manages) { menu_->set_visible(manages); });
}

// scope_ is the last member and so the first destroyed, while project_ still exists.
ProjectGridCard::~ProjectGridCard() = default;

// Runs once, from the constructor. The texts are copied into the label callbacks, so a later
// change to the record does not show on this card.
void ProjectGridCard::build() {
  const std::string id = project_->id.value_or("");
  const Color color = projectColor(id);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* stripe = Gtk::make_managed<ProjectCardFill>(color, std::nullopt);
  stripe->set_name("project_grid_stripe");
  stripe->set_size_request(4, -1);
  row->pack_start(*stripe, false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(14);
  column->set_margin_end(8);
  column->set_margin_top(12);
  column->set_margin_bottom(14);
  row->pack_start(*column, true, true);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  const std::string name = project_->name.value_or("Unnamed Project");
  top->pack_start(*projectCardLabel("project_grid_name", 2,
                                    [name](const ThemeData& theme) {
                                      return projectCardMarkup(name, theme.colorScheme.onSurface,
                                                               theme.textTheme.titleMedium.fontSize, 500);
                                    }),
                  true, true);
  if (project_->updatedAt) {
    // The time is worked out against the clock once, here, so the text does not age while the card
    // stands. The clock gives milliseconds and the date wants microseconds: 1500 becomes 1500000.
    const std::string when = tessarel::formatAssessmentCardDate(
        *project_->updatedAt,
        tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
    auto* updated = projectCardLabel("project_grid_updated", 1, [when](const ThemeData& theme) {
      return projectCardMarkup(when, theme.colorScheme.onSurfaceVariant, theme.textTheme.labelSmall.fontSize);
    });
    updated->set_valign(Gtk::ALIGN_START);
    updated->set_margin_top(3);
    top->pack_start(*updated, false, false);
  }
  // A record without the flag counts as not starred. The value is fixed for the card's life, so a
  // click does not flip the icon; the control is named for what a click will do, "Unstar" on a
  // starred project.
  const bool starred = project_->starred.value_or(false);
  star_ = Gtk::make_managed<Gtk::Button>();
  star_->set_name("project_star_" + id);
  star_->set_relief(Gtk::RELIEF_NONE);
  star_->set_valign(Gtk::ALIGN_START);
  tessarel::nameIconControl(*star_, starred ? "Unstar" : "Star");
  auto* starIcon = Gtk::make_managed<Gtk::Label>();
  tessarel::hideIconGlyph(*starIcon);
  tessarel::followScreenTheme(*starIcon, [starIcon, starred](const ThemeData& theme) {
    const Color tint = starred ? theme.colorScheme.primary : withAlpha(theme.colorScheme.onSurface, 140);
    starIcon->set_markup(tessarel::materialIconMarkup(starred ? "star" : "star_border", 18, tint));
  });
  star_->add(*starIcon);
  star_->signal_clicked().connect([this] { toggleStar(); });
  top->pack_start(*star_, false, false);
  menu_ = Gtk::make_managed<Gtk::Button>();
  menu_->set_name("project_menu_" + id);
  menu_->set_relief(Gtk::RELIEF_NONE);
  menu_->set_valign(Gtk::ALIGN_START);
  tessarel::nameIconControl(*menu_, "Project actions");
  Gtk::Label* menuIcon = tessarel::makeMaterialIcon("more_vert", 18);
  tessarel::hideIconGlyph(*menuIcon);
  menu_->add(*menuIcon);
  menu_->signal_clicked().connect([this] { openMenu(); });
  // Keeps a show_all() on a parent from revealing the menu to those who may not manage the
  // project; the constructor's binding decides. Such a call then skips the icon inside too, so the
  // next line shows it separately.
  menu_->set_no_show_all(true);
  menu_->show_all_children();
  top->pack_start(*menu_, false, false);
  column->pack_start(*top, false, false);

  const std::string stored = project_->description.value_or("");
  // A description of blanks alone trims to nothing and gets the "No description" text below.
  const std::string description(tessarel::trimText(stored));

  column->pack_start(
      *projectCardLabel("project_grid_description", 3,
                        [description](const ThemeData& theme) {
                          const double size = theme.textTheme.bodySmall.fontSize;
                          if (description.empty()) {
                            return "<i>" +
                                   projectCardMarkup("No description",
                                                     withAlpha(theme.colorScheme.onSurfaceVariant, 150), size) +
                                   "</i>";
                          }
                          return projectCardMarkup(description, theme.colorScheme.onSurfaceVariant, size);
                        }),
      true, true);

  const ProjectStats stats = ProjectStats::from(*project_);
  // Besides choosing the text, this branch keeps a total of 0 away from the division for the bar.
  if (stats.total == 0) {
    column->pack_start(*projectCardLabel("project_grid_progress", 1,
                                         [](const ThemeData& theme) {
                                           return projectCardMarkup("No tasks yet", theme.colorScheme.onSurfaceVariant,
                                                                    theme.textTheme.labelSmall.fontSize);
                                         }),
                       false, false);
  } else {
    auto* counts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    const std::string doneText = std::to_string(stats.done) + " of " + std::to_string(stats.total) + " done";
    counts->pack_start(*projectCardLabel("project_grid_progress", 1,
                                         [doneText](const ThemeData& theme) {
                                           return projectCardMarkup(doneText, theme.colorScheme.onSurface,
                                                                    theme.textTheme.labelSmall.fontSize, 500);
                                         }),
                       true, true);
    // Packed from the end, so the count sits at the right edge while the done text takes the spare
    // width.
    if (stats.active > 0) {
      const std::string activeText = std::to_string(stats.active) + " active";
      counts->pack_end(*projectCardLabel("project_grid_active", 1,
                                         [activeText](const ThemeData& theme) {
                                           return tessarel::textSpan("\u25CF ",
                                                                     {.color = kProjectActiveBlue, .points = 8}) +
                                                  projectCardMarkup(activeText, kProjectActiveBlue,
                                                                    theme.textTheme.labelSmall.fontSize);
                                         }),
                       false, false);
    }
    column->pack_start(*counts, false, false);
    // The cast comes before the division: 2 / 5 in integers would be 0 and leave the bar empty, as
    // a double it is 0.4.
    auto* bar = Gtk::make_managed<ProjectCardFill>(color, static_cast<double>(stats.done) / stats.total);
    bar->set_name("project_grid_bar");
    bar->set_size_request(-1, 4);
    column->pack_start(*bar, false, false);
  }

  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  // The tap handler reads the id when it runs and uses the card as the starting point for the
  // navigation.
  auto* card = Gtk::make_managed<tessarel::AppCard>(
      *row, theme, tessarel::AppCardOptions{.padding = tessarel::EdgeInsets{}, .onTap = [this] {
                                              cadixGo(*this, CadixModule::project,
                                                      CadixGoOptions{.projectId = project_->id.value_or("")});
                                            }});
  pack_start(*card, true, true);
}

namespace {

// The list replaces the record (or drops it) when the request succeeds, which rebuilds the register without this
// card: the outcome goes to the toast place the card had when the request started, while that place is there.
void showProjectCardOutcome(const tessarel::ToastPlace& place, const ProjectCardOutcome& outcome) {
  // An outcome without text has nothing to tell, so no toast appears, whatever its failed flag
  // says.
  if (outcome.text.empty()) return;
  (void)place.show(outcome.text, {.severity = outcome.failed ? tessarel::UserNotificationSeverity::error
                                                             : tessarel::UserNotificationSeverity::info});
}

}  // namespace

// The lambda captures nothing and takes what it needs as parameters: those live in the coroutine's
// frame, while captures would go with the temporary lambda at the end of this statement. It does
// not touch the card after the wait, so it needs no token.
void ProjectGridCard::toggleStar() {
  platform::spawn(
      scope_, [](tessarel::ToastPlace place, platform::Future<ProjectCardOutcome> starring) -> platform::Future<void> {
        const ProjectCardOutcome outcome = co_await starring;
        showProjectCardOutcome(place, outcome);
      }(tessarel::ToastPlace(*this), toggleProjectCardStar(container_, project_)));
}

// The `value` strings link the entries to the tests in the coroutine below, so both must change
// together. There "delete" and "archive" are matched by name and any other choice unarchives.
void ProjectGridCard::openMenu() {
  std::vector<CadixMenuEntry> entries;
  // A project without a status compares unequal to archived and so is offered "Archive project".
  if (project_->status == tessarel::ProcessingStatus::archived) {
    entries.push_back({.name = "project_menu_unarchive", .label = "Unarchive project", .value = "unarchive"});
  } else {
    entries.push_back({.name = "project_menu_archive", .label = "Archive project", .value = "archive"});
  }
  entries.push_back({.name = "project_menu_delete", .label = "Delete project", .value = "delete"});
  platform::spawn(scope_,
                  [](ProjectGridCard* self, platform::CancellationToken alive,
                     platform::Future<std::optional<std::string>> choosing) -> platform::Future<void> {
                    const std::optional<std::string> choice = co_await choosing;
                    // The token is tested before `self` is used, since the menu can stay open
                    // while the card goes away. An empty choice ends here without a request.
                    if (alive.isCancelled() || !choice) co_return;
                    // Deleting needs a second answer, so this coroutine ends and
                    // confirmAndDelete() spawns its own.
                    if (*choice == "delete") {
                      self->confirmAndDelete();
                      co_return;
                    }
                    // The toast place and the request both take what they need from the card
                    // before the next wait; after it `self` is not used again, so no second check
                    // follows.
                    const tessarel::ToastPlace place(*self);
                    platform::Future<ProjectCardOutcome> acting =
                        *choice == "archive" ? archiveProjectCard(self->container_, self->project_)
                                             : unarchiveProjectCard(self->container_, self->project_);
                    const ProjectCardOutcome outcome = co_await acting;
                    showProjectCardOutcome(place, outcome);
                  }(this, scope_.token(), showCadixMenu(*menu_, "project_menu_list", std::move(entries), 220)));
}

// Asks first and sends the request on a yes. The question's text is made from the record at this
// moment, before the dialog opens.
void ProjectGridCard::confirmAndDelete() {
  tessarel::ConfirmOptions options{.title = "Delete project?",
                                   .message = projectCardDeleteQuestion(*project_),
                                   .icon = "user-trash-symbolic",
                                   .confirmLabel = "Delete",
                                   .destructive = true,
                                   .filledConfirm = true,
                                   .name = "project_delete"};
  platform::spawn(scope_,
                  [](ProjectGridCard* self, platform::CancellationToken alive,
                     platform::Future<bool> asking) -> platform::Future<void> {
                    const bool yes = co_await asking;
                    // A dialog can outlast the card, so the token comes first here too; a no
                    // leaves the project as it is.
                    if (alive.isCancelled() || !yes) co_return;
                    const tessarel::ToastPlace place(*self);
                    // Last use of `self`: the request starts here and the wait below goes on
                    // without the card.
                    platform::Future<ProjectCardOutcome> deleting = deleteProjectCard(self->container_, self->project_);
                    const ProjectCardOutcome outcome = co_await deleting;
                    showProjectCardOutcome(place, outcome);
                  }(this, scope_.token(), tessarel::confirm(*this, std::move(options))));
}

}  // namespace cadix
