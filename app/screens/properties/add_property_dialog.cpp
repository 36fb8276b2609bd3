/*
 * Builds a three-step wizard in an overlay card and creates a property from its answers. The
 * entries write into one AddPropertyForm as they are typed in, and the buttons ask that form to
 * check, advance or go back before showStep redraws the card. On the last step the forward button
 * starts create(), which waits for the outcome and then either closes the dialog or lets the user
 * try again. The card owns the shared Wizard state, and signal handlers hold it weakly. A picked
 * address runs the other way, from the form into the entries.
 */
#include "app/screens/properties/add_property_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/screens/properties/property_dialogs.h"
#include "app/services/images/dialog_entry_curves.h"
#include "app/services/providers/add_property_wizard.h"
#include "app/widgets/shared/address_text_field.h"
#include "app/widgets/shared/property_type_selector.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/address.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

constexpr int kSlideMillis = 300;
constexpr auto kFade = std::chrono::milliseconds(300);
// drawIndicator indexes this by step, so it needs a label for each of AddPropertyForm::kSteps
// steps.
constexpr std::array<const char*, 3> kStepLabels = {"Basic Info", "Details", "Insurance"};

// The wizard's widgets and form while it shows; the host's texts are the form's, the entries mirror them.
struct Wizard {
  // What the checks, the summary and the creation read; none of them goes back to the entries.
  AddPropertyForm form;
  // True while the card is up. It is cleared by `complete` too, and create() reads it after its
  // wait to learn whether the widgets may still be used.
  std::shared_ptr<bool> shown;
  // The screen that opened the wizard, while it lives: the outcome's toast outlives the wizard.
  Gtk::Widget* host = nullptr;
  // Must be read before `host` is used, since `host` is a plain pointer that does not keep the
  // widget alive.
  std::shared_ptr<bool> hostAlive;
  // Set while a picked address is written into the entries, so that their change handlers leave
  // the form alone.
  bool syncing = false;
  Gtk::Widget* card = nullptr;
  Gtk::Stack* pages = nullptr;
  Gtk::Box* indicator = nullptr;
  // Stays null in the wide layout, which shows the row of circles instead.
  Gtk::Label* stepLine = nullptr;
  Gtk::Button* back = nullptr;
  Gtk::Button* next = nullptr;
  Gtk::Box* summary = nullptr;
  Gtk::Entry* name = nullptr;
  Gtk::Entry* yearBuilt = nullptr;
  Gtk::Entry* roomHeight = nullptr;
  // Kept so that the selection callback can mark the picked type on the selector it came from.
  PropertyTypeSelector* types = nullptr;
  // Under each checked field, by the form's field name: the message of its failed check until it is typed in again.
  std::map<std::string, Gtk::Label*> errors;
  // Kept here because the animation has to outlive the builder function that starts it.
  std::unique_ptr<FrameAnimation> fade;
  // Owns the running create() and so bounds its life by the wizard's.
  platform::CancellationScope scope;
  // Closes the dialog: true after a creation, no value when the user dismisses it. It clears
  // `shown` before it closes.
  OverlayDialogComplete<bool> complete;
};

Gtk::Box* titled(const std::string& title, const std::string& subtitle) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_margin_start(4);
  column->set_margin_end(4);
  column->pack_start(*makeStyledLabel(title, theme.textTheme.titleMedium, theme.colorScheme.onSurface), false, false);
  column->pack_start(*makeStyledLabel(subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant), false,
                     false);
  return column;
}

// A labelled entry whose every change goes into `text`; with a `checked` field name, a line under it shows that
// field's failed check.
Gtk::Entry* field(Gtk::Box& into, const std::shared_ptr<Wizard>& wizard, const std::string& name,
                  const std::string& label, const std::string& hint, std::string AddPropertyForm::*text,
                  bool required = false, const std::string& checked = {}) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* caption = Gtk::make_managed<Gtk::Label>();
  // The caption is markup, so the label is escaped; a plain "&" in it would otherwise break the
  // parsing.
  caption->set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(label) + "</span>" +
                      (required ? "<span foreground=\"#d32f2f\"> *</span>" : ""));
  caption->set_xalign(0);
  column->pack_start(*caption, false, false);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_placeholder_text(hint);
  // Filled before the handler is connected, so the starting text does not count as typing.
  entry->set_text(wizard->form.*text);
  // The handler runs from a widget the card holds, and the card's data holds the wizard. A weak
  // reference leaves that one owner in charge of its life.
  std::weak_ptr<Wizard> weak = wizard;
  Gtk::Label* error = nullptr;
  if (!checked.empty()) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    error = makeStyledLabel("", theme.textTheme.bodySmall, theme.colorScheme.error, name + "_error");
    error->set_xalign(0);
    error->set_line_wrap(true);
    // Keeps the card's show_all from revealing an empty error line; showFailure shows it
    // explicitly.
    error->set_no_show_all(true);
    // The key has to equal the field name a Failure carries, or showFailure will not find this
    // label.
    wizard->errors[checked] = error;
  }
  entry->signal_changed().connect([weak, entry, text, error] {
    auto held = weak.lock();
    // While syncing, the form already holds the new value and the entry is merely catching up.
    if (!held || held->syncing) return;
    held->form.*text = entry->get_text().raw();
    if (error) error->hide();
  });
  column->pack_start(*entry, false, false);
  if (error) column->pack_start(*error, false, false);
  into.pack_start(*column, true, true);
  return entry;
}

Gtk::Box* pair() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Gives the children equal widths; a single child gets the whole row.
  row->set_homogeneous(true);
  return row;
}

// Redraws the step row from form.step. At step 1, circle 0 has a check on the primary colour,
// circle 1 shows "2" on the primary colour, and circle 2 shows "3" on the muted one.
void drawIndicator(Wizard& wizard) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // get_children returns its own list, so removing children does not disturb the loop.
  for (Gtk::Widget* child : wizard.indicator->get_children()) wizard.indicator->remove(*child);
  const int current = wizard.form.step;
  for (int i = 0; i < AddPropertyForm::kSteps; ++i) {
    auto* step = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* circle = Gtk::make_managed<DecoratedBox>(BoxDecoration{
        .color = i <= current ? theme.colorScheme.primary : theme.colorScheme.surfaceContainerHighest, .circle = true});
    circle->set_size_request(32, 32);
    circle->set_halign(Gtk::ALIGN_CENTER);
    Gtk::Label* face =
        i < current ? makeColoredIcon("check", 18, theme.colorScheme.onPrimary)
                    : makeStyledLabel(std::to_string(i + 1), theme.textTheme.labelLarge,
                                      i == current ? theme.colorScheme.onPrimary : theme.colorScheme.onSurfaceVariant);
    // Names count from zero although the faces count from one: at step 1 they are check_0,
    // number_1 and number_2.
    face->set_name((i < current ? "check_" : "number_") + std::to_string(i));
    face->set_halign(Gtk::ALIGN_CENTER);
    circle->set_center_widget(*face);
    step->pack_start(*circle, false, false);
    auto* label = makeStyledLabel(kStepLabels[static_cast<std::size_t>(i)],
                                  i == current ? theme.textTheme.labelLarge : theme.textTheme.labelMedium,
                                  i <= current ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant);
    label->set_halign(Gtk::ALIGN_CENTER);
    step->pack_start(*label, false, false);
    wizard.indicator->pack_start(*step, true, true);
  }
  // These widgets are new on each redraw and start hidden, and the card's own show_all has run
  // before.
  wizard.indicator->show_all();
  if (wizard.stepLine) wizard.stepLine->set_text("Step " + std::to_string(current + 1) + " of 3");
}

void summaryItem(Gtk::Box& into, const std::string& caption, const std::string& value) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*makeStyledLabel(caption, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant), false,
                     false);
  column->pack_start(*makeStyledLabel(value, theme.textTheme.bodyMedium, theme.colorScheme.onSurface), false, false);
  into.pack_start(*column, true, true);
}

// The summary of the last step, drawn afresh each time the step shows.
void drawSummary(Wizard& wizard) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Clears the previous drawing, or going back and forth would stack one summary on another.
  for (Gtk::Widget* child : wizard.summary->get_children()) wizard.summary->remove(*child);
  const AddPropertyForm& form = wizard.form;
  wizard.summary->pack_start(
      *makeStyledLabel(form.name.empty() ? "Unnamed Property" : form.name, theme.textTheme.titleSmall,
                       theme.colorScheme.onSurface, "property_summary_name"),
      false, false);
  wizard.summary->pack_start(*makeStyledLabel(form.address, theme.textTheme.bodySmall,
                                              theme.colorScheme.onSurfaceVariant, "property_summary_address"),
                             false, false);
  // Indexed by the numeric value of the property type, so this order must follow the enum's, and a
  // new type needs an entry here.
  const char* types[] = {"Residential", "Commercial", "Industrial"};
  auto* typeRow = pair();
  summaryItem(*typeRow, "Property Type", types[static_cast<int>(form.propertyType)]);
  wizard.summary->pack_start(*typeRow, false, false);
  // The row is added if at least one value is there, which avoids an empty gap. A size of "120"
  // alone gives "120 m2" across the full width.
  if (!form.size.empty() || !form.yearBuilt.empty()) {
    auto* row = pair();
    if (!form.size.empty()) summaryItem(*row, "Size", form.size + " m2");
    if (!form.yearBuilt.empty()) summaryItem(*row, "Built", form.yearBuilt);
    wizard.summary->pack_start(*row, false, false);
  }
  if (!form.bedrooms.empty() || !form.bathrooms.empty()) {
    auto* row = pair();
    if (!form.bedrooms.empty()) summaryItem(*row, "Bedrooms", form.bedrooms);
    if (!form.bathrooms.empty()) summaryItem(*row, "Bathrooms", form.bathrooms);
    wizard.summary->pack_start(*row, false, false);
  }
  if (!form.description.empty()) summaryItem(*wizard.summary, "Description", form.description);
  // The insurer decides whether the box appears; the policy number and insured value are lines
  // within it and are skipped when empty.
  if (!form.insurer.empty()) {
    auto* box = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.primaryContainer, .radius = BorderRadius::circular(8)});
    box->set_name("property_summary_insurance");
    box->set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    lines->set_margin_start(12);
    lines->set_margin_end(12);
    lines->set_margin_top(8);
    lines->set_margin_bottom(8);
    lines->pack_start(
        *makeStyledLabel("Insurance Information", theme.textTheme.labelLarge, theme.colorScheme.onPrimaryContainer),
        false, false);
    lines->pack_start(
        *makeStyledLabel("Provider: " + form.insurer, theme.textTheme.bodySmall, theme.colorScheme.onPrimaryContainer),
        false, false);
    if (!form.policyNumber.empty()) {
      lines->pack_start(*makeStyledLabel("Policy: " + form.policyNumber, theme.textTheme.bodySmall,
                                         theme.colorScheme.onPrimaryContainer),
                        false, false);
    }
    if (!form.insuredValue.empty()) {
      lines->pack_start(*makeStyledLabel("Value: $" + form.insuredValue, theme.textTheme.bodySmall,
                                         theme.colorScheme.onPrimaryContainer),
                        false, false);
    }
    box->pack_start(*lines, true, true);
    wizard.summary->pack_start(*box, false, false);
  }
  wizard.summary->show_all();
}

// Brings the card in line with form.step, which the caller has already changed; `forward` merely
// picks the slide direction. It also gives the buttons their first state when the dialog is built.
void showStep(Wizard& wizard, bool forward) {
  // Set before the page changes, because the stack uses the type in force at the moment of the
  // switch.
  wizard.pages->set_transition_type(forward ? Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT
                                            : Gtk::STACK_TRANSITION_TYPE_SLIDE_RIGHT);
  // Drawn before the page slides in, so it already shows the answers of the earlier steps.
  if (wizard.form.step == 2) drawSummary(wizard);
  wizard.pages->set_visible_child("step_" + std::to_string(wizard.form.step));
  // An explicit show works despite the button's no_show_all, which only shields it from show_all.
  wizard.back->set_visible(wizard.form.step > 0);
  // One button serves both roles. Its label and name change together, while its click handler
  // decides by form.step.
  wizard.next->set_label(wizard.form.step == 2 ? "Create Property" : "Next");
  wizard.next->set_name(wizard.form.step == 2 ? "add_property_create" : "add_property_next");
  drawIndicator(wizard);
}

void toast(Gtk::Widget& context, const std::string& message, UserNotificationSeverity severity) {
  (void)showToast(context, message, {.severity = severity});
}

// At the field, and as the toast the steps have always given.
void showFailure(Wizard& wizard, const AddPropertyForm::Failure& failure) {
  // A failure whose field has no error line is told by the toast alone.
  if (const auto at = wizard.errors.find(failure.field); at != wizard.errors.end()) {
    at->second->set_text(failure.message);
    at->second->show();
  }
  toast(*wizard.card, failure.message, UserNotificationSeverity::error);
}

// Runs the creation as a coroutine. The wizard is taken by value, so the coroutine's own reference
// keeps the form and pointers to widgets readable across the wait; `shown` tells whether those
// widgets still exist.
platform::Future<void> create(std::shared_ptr<Wizard> wizard, platform::ProviderContainer* container) {
  // Both buttons are disabled before the wait: a second click would start a second creation, and
  // "Back" would change the step under the running one. The close button stays usable.
  wizard->back->set_sensitive(false);
  wizard->next->set_sensitive(false);
  platform::Future<WizardCreateOutcome> creating = createWizardProperty(*container, wizard->form);
  const WizardCreateOutcome outcome = co_await creating;
  // The user closed the dialog during the wait. Its widgets may be gone, so nothing more is
  // touched and no toast is given.
  if (!*wizard->shown) co_return;
  // The dialog stays open with its answers, and the buttons are enabled again for another try.
  if (outcome.result == WizardCreateResult::failed) {
    wizard->back->set_sensitive(true);
    wizard->next->set_sensitive(true);
    toast(*wizard->card, outcome.message, UserNotificationSeverity::error);
    co_return;
  }
  // Closes before the toast, which therefore goes to the host and not to the card. Any result
  // other than `failed` ends here, but one other than `created` is still reported with error
  // severity.
  wizard->complete(true);
  if (*wizard->hostAlive)
    toast(*wizard->host, outcome.message,
          outcome.result == WizardCreateResult::created ? UserNotificationSeverity::success
                                                        : UserNotificationSeverity::error);
}

}  // namespace

// Opens the wizard and returns a future that completes when it closes. The click handlers keep a
// reference to `container`, so it must outlive the dialog.
platform::Future<void> showAddPropertyDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  // Width and layout are measured once, at opening; a window resized later keeps the layout chosen
  // here.
  const bool narrow = isMobile(context);
  const int windowWidth = static_cast<int>(screenWidth(context));
  Gtk::Widget* host = &context;
  // Tracked from before the dialog opens, so the flag also covers a host that goes away while the
  // wizard is up.
  std::shared_ptr<bool> hostAlive = trackShown(context);
  OverlayDialogBuilder<bool> builder = [&container, narrow, windowWidth, host,
                                        hostAlive](OverlayDialogComplete<bool> closing) {
    auto wizard = std::make_shared<Wizard>();
    wizard->host = host;
    wizard->hostAlive = hostAlive;
    std::weak_ptr<Wizard> weak = wizard;
    // Captured weakly because this function is stored in the wizard itself; a strong reference
    // would form a cycle and the wizard would never be freed.
    wizard->complete = [closing, weak](std::optional<bool> value) {
      // Cleared at once and not left to the card's removal, so a creation that ends while the
      // dialog is closing already sees it as closed.
      if (auto held = weak.lock()) *held->shown = false;
      closing(value);
    };
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    DialogCard made = makeDialogCard("add_property_dialog");
    if (narrow) {
      fillWindow(*made.card);
    } else {
      // Nine tenths of the window, at most 700: a 600 wide window gives 540, while 1000 would give
      // 900 and is capped at 700. The height of -1 leaves it to the content.
      made.card->set_size_request(std::min(700, windowWidth * 9 / 10), -1);
    }
    wizard->card = made.card.get();
    // Has to be set before anything can call `complete`, which dereferences it.
    wizard->shown = trackShown(*made.card);
    // The widgets hold the wizard; it goes with them.
    made.card->set_data("wizard", new std::shared_ptr<Wizard>(wizard),
                        [](void* held) { delete static_cast<std::shared_ptr<Wizard>*>(held); });

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    titles->pack_start(*makeStyledLabel("Add New Property", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                        "add_property_title"),
                       false, false);
    if (narrow) {
      wizard->stepLine = makeStyledLabel("Step 1 of 3", theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                         "add_property_step_line");
      titles->pack_start(*wizard->stepLine, false, false);
    } else {
      titles->pack_start(*makeStyledLabel("Create a new property in your portfolio", theme.textTheme.bodySmall,
                                          theme.colorScheme.onSurfaceVariant),
                         false, false);
    }
    auto* close = makeIconButton("add_property_close", "close", "Close");
    close->signal_clicked().connect([weak] {
      // No value marks a dismissal, as opposed to the true of a finished creation.
      if (auto held = weak.lock()) held->complete(std::nullopt);
    });
    if (narrow) {
      header->pack_start(*close, false, false);
      header->pack_start(*titles, true, true);
    } else {
      header->pack_start(*titles, true, true);
      header->pack_start(*close, false, false);
    }
    made.body->pack_start(*header, false, false);
    wizard->indicator = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    wizard->indicator->set_name("add_property_steps");
    // The narrow layout shows progress in stepLine, under the title, instead of this row.
    if (!narrow) made.body->pack_start(*wizard->indicator, false, false);

    wizard->pages = Gtk::make_managed<Gtk::Stack>();
    wizard->pages->set_transition_duration(kSlideMillis);
    wizard->pages->set_name("add_property_pages");

    auto* basic = titled("Property Information", "Let's start with the basic details of your property.");
    auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // Registered without a checked name, so this entry has no error line of its own.
    wizard->name = field(*nameRow, wizard, "add_property_name", "Property Name", "Enter a name for this property",
                         &AddPropertyForm::name, true);
    basic->pack_start(*nameRow, false, false);
    AddressTextField::Options address;
    address.hint = "Enter the property address";
    address.required = true;
    address.onAddressPicked = [weak](std::shared_ptr<Address> picked) {
      auto held = weak.lock();
      if (!held) return;
      // The form takes over the address first; the three entries are then refreshed from it,
      // including two on a page that is not showing.
      held->form.applyAddressPick(picked);
      // set_text emits the change signal at once. Without the flag the handlers would write the
      // text back into the form and hide error lines as if the user had typed.
      held->syncing = true;
      held->name->set_text(held->form.name);
      held->yearBuilt->set_text(held->form.yearBuilt);
      held->roomHeight->set_text(held->form.roomHeight);
      held->syncing = false;
    };
    auto* addressField = Gtk::make_managed<AddressTextField>(container, address);
    addressField->entry().signal_changed().connect([weak, addressField] {
      // There is no syncing check here: text the address field puts into its own entry has to
      // reach the form as well as typed text.
      if (auto held = weak.lock()) held->form.address = addressField->entry().get_text().raw();
    });
    basic->pack_start(*addressField, false, false);
    wizard->types = Gtk::make_managed<PropertyTypeSelector>(
        PropertyType::residential,
        [weak](PropertyType type) {
          if (auto held = weak.lock()) {
            // Stores the choice for the form and then marks it on the selector, so the two agree.
            held->form.propertyType = type;
            held->types->setSelected(type);
          }
        },
        narrow);
    basic->pack_start(*wizard->types, false, false);
    // showStep builds the page name from "step_" and form.step, so these names must keep counting
    // from zero in the order of the steps.
    wizard->pages->add(*basic, "step_0");

    auto* details = titled("Property Details", "Provide additional details about the property.");
    // Stacked when narrow, two equal columns otherwise.
    auto* sizes = narrow ? Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12) : pair();
    field(*sizes, wizard, "add_property_size", "Size (m2)", "Enter size", &AddPropertyForm::size, false, "size");
    // Kept in the wizard, unlike its neighbours, because an address pick can refill it.
    wizard->yearBuilt = field(*sizes, wizard, "add_property_year", "Build Date", "YYYY", &AddPropertyForm::yearBuilt,
                              false, "yearBuilt");
    details->pack_start(*sizes, false, false);
    auto* rooms = narrow ? Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12) : pair();
    field(*rooms, wizard, "add_property_bedrooms", "Bedrooms", "Count", &AddPropertyForm::bedrooms, false, "bedrooms");
    field(*rooms, wizard, "add_property_bathrooms", "Bathrooms", "Count", &AddPropertyForm::bathrooms, false,
          "bathrooms");
    details->pack_start(*rooms, false, false);
    auto* height = pair();
    wizard->roomHeight = field(*height, wizard, "add_property_room_height", "Room Height (m)", "e.g. 2.4",
                               &AddPropertyForm::roomHeight, false, "roomHeight");
    // An empty second half keeps the room height entry to half the row, in line with the paired
    // entries above it.
    height->pack_start(*Gtk::make_managed<Gtk::Box>(), true, true);
    details->pack_start(*height, false, false);
    auto* description = Gtk::make_managed<Gtk::TextView>();
    description->set_name("add_property_description");
    description->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    description->set_size_request(-1, 80);
    // A text view has no entry signal, so the buffer's is used. An address pick does not write
    // here, and no syncing check is needed.
    description->get_buffer()->signal_changed().connect([weak, description] {
      if (auto held = weak.lock()) held->form.description = description->get_buffer()->get_text().raw();
    });
    details->pack_start(*Gtk::make_managed<Gtk::Label>("Description"), false, false);
    details->pack_start(*description, false, false);
    wizard->pages->add(*details, "step_1");

    auto* insurance = titled("Insurance Information", "Add insurance details for this property (optional).");
    insurance->pack_start(*makeStyledLabel("Insurance information helps us provide better assessment reports and can "
                                           "be useful for claims processing.",
                                           theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
                          false, false);
    auto* insurer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    field(*insurer, wizard, "add_property_insurer", "Insurance Provider", "Enter insurance company name",
          &AddPropertyForm::insurer);
    field(*insurer, wizard, "add_property_policy", "Policy Number", "Enter policy number",
          &AddPropertyForm::policyNumber);
    // Of the three insurance fields, this one is registered for a check message.
    field(*insurer, wizard, "add_property_insured_value", "Insured Value", "Enter insured value",
          &AddPropertyForm::insuredValue, false, "insuredValue");
    insurance->pack_start(*insurer, false, false);
    insurance->pack_start(
        *makeStyledLabel("Ready to Create Property", theme.textTheme.labelLarge, theme.colorScheme.onSurface), false,
        false);
    wizard->summary = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    wizard->summary->set_name("property_summary");
    insurance->pack_start(*wizard->summary, false, false);
    wizard->pages->add(*insurance, "step_2");
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Without horizontal scrolling the pages have to fit the card's width; height alone can
    // overflow.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The card grows with its page until the content reaches 560, and beyond that the page
    // scrolls.
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(560);
    scroller->add(*wizard->pages);
    made.body->pack_start(*scroller, true, true);

    made.body->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_halign(Gtk::ALIGN_END);
    wizard->back = Gtk::make_managed<Gtk::Button>("Back");
    wizard->back->set_name("add_property_back");
    // The overlay shows the dialog with show_all: the first step has no "Back".
    wizard->back->set_no_show_all(true);
    // Gets its widget name from showStep, which runs before the dialog is handed over.
    wizard->next = Gtk::make_managed<Gtk::Button>("Next");
    wizard->next->get_style_context()->add_class("suggested-action");
    bar->pack_start(*wizard->back, false, false);
    bar->pack_start(*wizard->next, false, false);
    made.body->pack_start(*bar, false, false);
    wizard->back->signal_clicked().connect([weak] {
      // When the form reports that it did not go back, the page stays as it is.
      if (auto held = weak.lock(); held && held->form.back()) showStep(*held, false);
    });
    wizard->next->signal_clicked().connect([weak, &container] {
      auto held = weak.lock();
      if (!held) return;
      // Checked on the last step too, so a creation does not start with a failed check on that
      // page.
      if (const auto failure = held->form.stepCheck(currentLocalYear())) {
        showFailure(*held, *failure);
        return;
      }
      // Nothing comes after step 2, so the click starts the creation. The coroutine gets its own
      // strong reference, as `held` ends with this handler.
      if (held->form.step == 2) {
        platform::spawn(held->scope, create(held, &container));
        return;
      }
      // The form advances its own step and may still refuse; the page moves only if it did.
      if (held->form.next(currentLocalYear())) showStep(*held, true);
    });
    // Must come before showStep: the stack switches only to a page that is visible, and showStep's
    // own hiding and showing should have the last word.
    made.card->show_all();
    showStep(*wizard, true);
    Gtk::Widget* faded = made.card.get();
    // Transparent before the first frame, so the card does not flash at full strength before the
    // fade begins.
    faded->set_opacity(0);
    wizard->fade =
        std::make_unique<FrameAnimation>(*faded, kFade, [faded](double t) { faded->set_opacity(easeInOut(t)); });
    wizard->fade->start();
    // Moving the pointer leaves the card at the same address, so `faded` and wizard->card stay
    // valid under the overlay's ownership.
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  // Callers learn when the dialog closed but not how, as the future carries no value; the outcome
  // is told by the toast.
  return whenDialogCloses(
      showOverlayDialog<bool>(context, std::move(builder), OverlayDialogOptions{.placement = dialogPlacement(narrow)}));
}

}  // namespace tessarel
