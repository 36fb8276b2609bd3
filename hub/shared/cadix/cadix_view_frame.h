#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"

namespace Gtk {
class Label;
class ScrolledWindow;
}  // namespace Gtk

namespace cadix {

struct CadixFrameInsets {
  int left = 16, top = 20, right = 16, bottom = 96;
};

struct CadixViewFrameOptions {
  // Shown upper-cased: "Section 07 — Backcosting".
  std::string eyebrow;
  std::string title;
  std::string lede;
  // Managed; the frame takes them.
  Gtk::Widget* child = nullptr;
  Gtk::Widget* trailing = nullptr;
  CadixFrameInsets padding;
  // False: header and body scroll together. True: the header stays and the body fills the rest.
  bool fill = false;
  double contentReserve = 96;
};

// The eyebrow (upper-cased), title and lede of a section or a sheet, in the theme's colours and following it.
// Managed; the labels are named "cadix_view_frame_eyebrow", "cadix_view_frame_title" and "cadix_view_frame_lede".
[[nodiscard]] Gtk::Box* makeCadixHeading(const std::string& eyebrow, const std::string& title, const std::string& lede);

// The frame of every section view: eyebrow, title and lede, the trailing view beside them from 520 wide (under
// them below), then the body. Named "cadix_view_frame". Main loop only.
class CadixViewFrame : public Gtk::Box {
 public:
  static constexpr int kTrailingBesideWidth = 520;

  explicit CadixViewFrame(CadixViewFrameOptions options);
  ~CadixViewFrame() override;

  [[nodiscard]] bool trailingBeside() const { return beside_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void placeTrailing(bool beside);

  Gtk::Box* header_ = nullptr;
  Gtk::Box* text_ = nullptr;
  Gtk::Widget* trailing_ = nullptr;
  bool beside_ = true;
  bool placing_ = false;
  tessarel::platform::CancellationScope lifetime_;
};

// "This section is being wired to live data …" in a card under the section's label. Named "cadix_view_pending".
class CadixViewPending : public Gtk::Box {
 public:
  static constexpr const char* kText =
      "This section is being wired to live data in the current build phase. Nothing is faked here on purpose.";

  explicit CadixViewPending(const std::string& label);
};

// The bottom space that a scrolling list inside a filling frame adds below its content, carried by the frame's
// column to the views inside it. The value never changes.
class CadixContentReserve {
 public:
  static void place(Gtk::Widget& holder, double reserve);
  // The reserve of the nearest holder above `view` (itself included); 0 without one.
  [[nodiscard]] static double of(const Gtk::Widget& view);
};

}  // namespace cadix
