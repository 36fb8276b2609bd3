#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/shared/cadix/cadix_theme.h"
#include "shared/src/widgets/decorated_box.h"

// The module's own small views. Each follows the screen's theme while it lives (colours, radii, the chip and card
// styles), so a change of theme or app style repaints them in place. Main loop only.
namespace cadix {

// A short upper-case label on a tinted pill; the variant picks text colour and tint. Named "cadix_chip".
class CadixChip : public tessarel::DecoratedBox {
 public:
  CadixChip(std::string label, CadixChipVariant variant);

 private:
  Gtk::Label label_;
};

enum class CadixButtonKind { primary, intercept, ghost, defaultKind };

struct CadixButtonOptions {
  CadixButtonKind kind = CadixButtonKind::defaultKind;
  // A shortcut letter shown after the label, small and muted.
  std::string hint;
  bool enabled = true;
};

// A one-line button in four kinds: filled, outlined in the primary colour, text only, plain outlined. Disabled, it
// runs nothing and still shows its hint.
class CadixButton : public Gtk::Button {
 public:
  CadixButton(std::string label, std::function<void()> action, CadixButtonOptions options = {});

  // Shows another shortcut hint, or none for "", without rebuilding the button (a press in progress stays).
  void setHint(std::string hint);
  // The same for the label, and for the enabled flag.
  void setText(const std::string& label);
  void setEnabled(bool enabled);

 protected:
  void on_clicked() override;

 private:
  std::function<void()> action_;
  bool enabled_;
  Gtk::Box content_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label label_;
  Gtk::Label hint_;
  std::string hintText_;
};

struct CadixCardOptions {
  std::string title;
  // Not owned: each stays the caller's (Gtk::manage them to hand them over).
  std::vector<Gtk::Widget*> leading;
  std::vector<Gtk::Widget*> trailing;
  int padding = 16;
  int margin = 0;
};

// A card of the theme's card style: a header row (when there is a title or a trailing view; leading views alone make
// none) over the child. Named "cadix_card"; the header "cadix_card_header".
class CadixCard : public tessarel::DecoratedBox {
 public:
  CadixCard(Gtk::Widget& child, CadixCardOptions options = {});

  [[nodiscard]] bool hasHeader() const { return header_ != nullptr; }

 private:
  std::unique_ptr<Gtk::Box> header_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
};

// One segment per label, the given index selected, no check mark; picking another reports its index.
class CadixSegmentedControl : public Gtk::Box {
 public:
  CadixSegmentedControl(std::vector<std::string> labels, int selected, std::function<void(int)> onChanged);

  void setSelected(int index);
  [[nodiscard]] int selected() const { return selected_; }

 private:
  std::vector<std::unique_ptr<Gtk::ToggleButton>> segments_;
  std::function<void(int)> onChanged_;
  int selected_ = -1;
  bool updating_ = false;
};

// A small underlined monospaced link in a list row; disabled it runs nothing and shows `disabledTooltip`, when not
// empty, as the reason. Named "cadix_row_link".
class CadixRowLink : public Gtk::EventBox {
 public:
  CadixRowLink(std::string label, std::function<void()> action, bool enabled = true, std::string disabledTooltip = {});

  void setLabel(std::string label);
  void setEnabled(bool enabled);
  [[nodiscard]] bool enabled() const { return enabled_; }
  [[nodiscard]] std::string text() const { return label_.get_text(); }

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void paint(const tessarel::ThemeData& theme);

  std::string text_;
  std::function<void()> action_;
  bool enabled_;
  std::string disabledTooltip_;
  Gtk::Label label_;
};

// A small spinner and "label…" on the filled-card background. Named "cadix_hub_loading".
class CadixHubLoading : public tessarel::DecoratedBox {
 public:
  explicit CadixHubLoading(std::string label);

 private:
  Gtk::Label label_;
};

// A centred small progress ring, 22 px across, with free space above and below: a panel's content while it loads.
// Named "cadix_inline_loading".
class CadixInlineLoading : public Gtk::Box {
 public:
  CadixInlineLoading();
};

// The message in the error colour on an error-tinted block, and a "Retry" button. Named "cadix_hub_error".
class CadixHubError : public tessarel::DecoratedBox {
 public:
  CadixHubError(std::string message, std::function<void()> retry);

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label message_;
  CadixButton retry_;
};

// A centred title and, when not empty, the body below it. Named "cadix_hub_empty".
class CadixHubEmpty : public tessarel::DecoratedBox {
 public:
  CadixHubEmpty(std::string title, std::string body = {});

 private:
  Gtk::Label title_;
  std::unique_ptr<Gtk::Label> body_;
};

// "confidence 88%" in the info colour, below 0.6 in the warning colour. Named "cadix_confidence_label".
class CadixConfidenceLabel : public Gtk::Label {
 public:
  explicit CadixConfidenceLabel(double confidence);
};

// "why? · a, b" underlined in primary, every source a line of its tooltip; nothing for no sources. Named
// "cadix_source_trail".
class CadixSourceTrail : public Gtk::Label {
 public:
  explicit CadixSourceTrail(std::vector<std::string> sources);
};

// The strip at the top of the embedded module. Named "cadix_coming_soon_banner".
class CadixComingSoonBanner : public tessarel::DecoratedBox {
 public:
  static constexpr const char* kText = "Cadix is coming soon. This feature is still under development and may change.";
  CadixComingSoonBanner();

 private:
  Gtk::Label text_;
};

}  // namespace cadix
