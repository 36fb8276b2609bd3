#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {
struct ThemeData;
}

namespace cadix {

// The frame around a proposal or a decided outcome, and what a decided one carries: the stamp pressed onto it and
// the byline of an override. They hold only what the caller passes; the decision is the caller's. Main loop only.

enum class CadixProposalVisualState { proposed, set, overridden };

struct CadixProposalCardColors {
  tessarel::Color accent;
  tessarel::Color fill;
};
// Proposed: the ai chip colour over itself at 6%; set: the outline over the low surface container; overridden: the
// primary colour over itself at 8%. The border is the accent at 50%.
[[nodiscard]] CadixProposalCardColors cadixProposalCardColors(const tessarel::ThemeData& theme,
                                                              CadixProposalVisualState state);

// The stamp at animation value t: opacity t (clamped), scale from 1.35 landing on 1 with a slight undershoot,
// always turned 7° anticlockwise.
struct CadixStampPose {
  double opacity = 1;
  double scale = 1;
  double rotation = -0.12217294444444443;
};
[[nodiscard]] CadixStampPose cadixStampPose(double t);
// The ease-out-back curve (the cubic 0.175, 0.885, 0.32, 1.275): past 1 before it settles on 1.
[[nodiscard]] double easeOutBack(double t);

// The stamp ("APPROVED", "OVERRIDDEN", …): a pill in the primary colour with a soft shadow, the label bold in the
// on-primary colour, drawn with Cairo. It lands over 420 ms each time it is shown anew, at once when the platform
// turns animations off. Named "cadix_stamp_mark".
class CadixStampMark : public Gtk::DrawingArea {
 public:
  explicit CadixStampMark(std::string label);

  [[nodiscard]] const std::string& label() const { return label_; }
  // The animation value drawn last: 1 at rest.
  [[nodiscard]] double value() const { return value_; }

 protected:
  void on_map() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void measure();

  std::string label_;
  double value_ = 0;
  double pillWidth_ = 0;
  double pillHeight_ = 0;
  tessarel::FrameAnimation landing_;
};

// The byline under an overridden outcome: the premise in typographic quotes, then "Overridden", who · when, and at
// the end either a "Release" button ("cadix_override_release") or the release hint, right-aligned
// ("cadix_override_release_hint"). Named "cadix_override_byline".
struct CadixOverrideBylineOptions {
  std::string premise;
  std::string who;
  std::string when;
  std::function<void()> onRelease;
  std::string releaseHint;
};

class CadixOverrideByline : public tessarel::DecoratedBox {
 public:
  explicit CadixOverrideByline(CadixOverrideBylineOptions options);

 private:
  CadixOverrideBylineOptions options_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label premise_;
  Gtk::Box line_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label overridden_;
  Gtk::Label byWhom_;
  std::unique_ptr<Gtk::Button> release_;
  std::unique_ptr<Gtk::Label> hint_;
};

// The card: `child` and under it the byline, on the state's tint with its accent border, and the stamp over the top
// right corner, 10 above the card and 8 in from its right, unclipped. A proposed card never shows a stamp. The child
// and byline stay the caller's. Named "cadix_proposal_card".
class CadixProposalCard : public Gtk::Overlay {
 public:
  CadixProposalCard(CadixProposalVisualState state, Gtk::Widget& child, std::optional<std::string> stamp = {},
                    CadixOverrideByline* byline = nullptr);

  [[nodiscard]] CadixStampMark* stamp() const { return stamp_.get(); }
  [[nodiscard]] const tessarel::DecoratedBox& frame() const { return frame_; }

 private:
  tessarel::DecoratedBox frame_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 10};
  std::unique_ptr<CadixStampMark> stamp_;
};

}  // namespace cadix
