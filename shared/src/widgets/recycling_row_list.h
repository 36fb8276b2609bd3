#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/layout.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

// What a RecyclingRowList shows: rows by index, each of a kind whose widgets are interchangeable. The list asks
// for a widget of a kind when its pool of that kind is empty, binds it to a row when the row comes into range and
// unbinds it when the row leaves.
class RecyclingRowSource {
 public:
  virtual ~RecyclingRowSource() = default;
  [[nodiscard]] virtual int kindOf(std::size_t index) const = 0;
  // Identifies the row's content (its id and revision): a row whose key is unchanged is not bound again, and a
  // measured height is cached by key and width.
  [[nodiscard]] virtual std::string keyOf(std::size_t index) const = 0;
  // What a bound row shows beyond its key (say, its item's fields, which may change in place): asked for bound rows
  // only, so it may cost more than the key; a bound row whose content changed is bound again.
  [[nodiscard]] virtual std::string contentOf(std::size_t /*index*/) const { return {}; }
  [[nodiscard]] virtual std::unique_ptr<Gtk::Widget> create(int kind) = 0;
  virtual void bind(Gtk::Widget& widget, std::size_t index) = 0;
  virtual void unbind(Gtk::Widget& /*widget*/, std::size_t /*index*/) {}
  // A guess for rows never measured at this width.
  [[nodiscard]] virtual int estimateHeight(std::size_t index, int width) const = 0;
  // Rows of one shape (say, one depth and one piece of a card) measure alike at one width: a row never measured is
  // then estimated at the height last measured for its shape, where it has one. Empty: no shape, the estimate holds.
  [[nodiscard]] virtual std::string shapeOf(std::size_t /*index*/) const { return {}; }
  // Whether the list may make, once the loop is idle after it first binds rows, the widgets a band of rows filling
  // its whole viewport takes (each bound to such a row and measured once, then pooled). Only for rows whose binding
  // starts no outside work.
  [[nodiscard]] virtual bool makesWidgetsAhead() const { return false; }
  // Whether, before the list is first drawn, the rows beside the viewport wait for that paint (a few frames at most:
  // a list out of its owner's view is never drawn), so that a first show paints only the rows in view.
  [[nodiscard]] virtual bool bindsBesideViewAfterFirstPaint() const { return false; }
};

// A vertical list that binds only the rows in its viewport and one more screen (half above, half below), pooling
// widgets per kind and rebinding them, since GTK 3 has no list view. The rows in view are bound at once, those beside
// them on the next frame. Heights start as the source's estimates and are
// measured on bind (get_preferred_height_for_width), and again on the next frame when a bound row's own height
// changes (it opened, its text grew); when a measurement replaces a height above the viewport, the scroll value
// moves so the first visible row stays still.
//
// Two forms. Own scroll: put the list in a Gtk::ScrolledWindow; it scrolls through its own adjustment. Embedded:
// call embedIn with the owner's vertical adjustment and the widget that adjustment scrolls; the list then requests
// its estimated full height (rounded up while the owner's viewport is far from its end) and binds what the owner's
// viewport shows of it.
//
// Layout runs when the scroll value changes, on the frame after the width or the rows change, or when asked
// (layoutNow). Main loop only; the source must outlive the list.
class RecyclingRowList : public Gtk::Layout {
 public:
  explicit RecyclingRowList(RecyclingRowSource& source);
  ~RecyclingRowList() override;

  // Rows all of this height: no estimate and no measuring.
  void setFixedRowHeight(std::optional<int> height);
  // The rows changed (count, order or content). Rows whose key is unchanged keep their widget and height.
  void setRowCount(std::size_t count);
  // Some rows' keys changed but not the rows (say, which one is marked): the bound rows whose key changed are bound
  // again, and every other row keeps its widget and height.
  void rebindChangedKeys();
  void embedIn(const Glib::RefPtr<Gtk::Adjustment>& outer, Gtk::Widget& scrolledContent);
  // Pinned, the list binds and measures its last rows as if scrolled to its end, and keeps there (its own scroll)
  // or leaves the owner to follow its new height there (embedded), so that a list kept at its end, as a
  // conversation is, never binds rows on the way. The owner unpins it when the user scrolls away from the end.
  void setPinnedToEnd(bool pinned);
  [[nodiscard]] bool pinnedToEnd() const { return pinnedToEnd_; }
  // Out of its owner (say, while it moves to another): it scrolls through its own adjustment until embedded again.
  void leaveOwner();

  void layoutNow();

  // Keeps the bound widget as it is bound (a drag starts from it, and GTK reads the drag's source from it) until
  // releaseHold: when its row leaves the range or changes, the row gets another widget and this one waits, unbound
  // and unseen, outside the list's rows. One widget at a time; holding another releases the first.
  void hold(Gtk::Widget& widget);
  void releaseHold();
  [[nodiscard]] bool holds(const Gtk::Widget& widget) const { return held_ == &widget; }

  [[nodiscard]] std::size_t rowCount() const { return count_; }
  [[nodiscard]] std::size_t boundCount() const { return bound_.size(); }
  [[nodiscard]] bool isBound(std::size_t index) const { return bound_.contains(index); }
  // The bound widget of the row, or null.
  [[nodiscard]] Gtk::Widget* boundWidget(std::size_t index) const;
  // The row's top in the list, from the heights known now; none past the end.
  [[nodiscard]] std::optional<std::int64_t> rowTop(std::size_t index) const;
  [[nodiscard]] std::int64_t totalHeight() const;
  // The adjustment that scrolls the list: its own, or the owner's when embedded.
  [[nodiscard]] Glib::RefPtr<Gtk::Adjustment> scrollAdjustment() const;
  // The list's top within the content that scrollAdjustment scrolls (0 for the own-scroll form).
  [[nodiscard]] double offsetInScrolledContent() const;

 private:
  // A row's widget sits in a slot of its own that stays shown: showing or hiding a child of the list would ask the
  // whole list to be painted again, which an owner's pixel cache then repaints in full on every scroll step.
  struct Pooled {
    std::unique_ptr<Gtk::Box> slot;
    std::unique_ptr<Gtk::Widget> widget;
  };
  static constexpr std::int64_t kEmbeddedHeightStep = 4096;
  static constexpr int kMarginWaitFrames = 8;

  // A pooled widget bound to a row.
  struct Bound : Pooled {
    int kind = 0;
    std::string key;
    std::string content;
    int width = 0;  // the width it was sized and measured at
    int y = -1;     // where it was last moved to
  };

  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void scheduleLayout();
  void recomputeOffsets();
  [[nodiscard]] std::size_t indexAt(std::int64_t y) const;
  [[nodiscard]] int heightFor(std::size_t index, const std::string& key) const;
  [[nodiscard]] int measure(Gtk::Widget& widget) const;
  // Keeps a row's measured height for its key and for its shape.
  void remember(std::size_t index, const std::string& key, int height);
  // A shape's height measured anew replaces the estimates of the rows below the bound ones, where no scroll value
  // depends on them.
  void reestimateBelow();
  // The height an embedded list asks its owner for, from the rows' total and where the owner's viewport is.
  [[nodiscard]] int embeddedHeight(double viewTop, double page) const;
  void release(std::size_t index);
  void pool(std::size_t index, Bound row);
  [[nodiscard]] Pooled makeWidget(int kind);
  // An embedded list first binds only the rows below its owner's header, and the scroll steps that bring it into
  // full view would make the rest of its widgets inside their frames; they are made while the loop is idle instead.
  void scheduleWidgetsAhead();
  void makeWidgetAhead();
  // A row of a full band from the first bound row whose kind has fewer widgets than such a band takes.
  [[nodiscard]] std::optional<std::size_t> rowWantingWidget() const;
  void connectAdjustment(const Glib::RefPtr<Gtk::Adjustment>& adjustment);

  RecyclingRowSource& source_;
  Gtk::Widget* held_ = nullptr;
  // The held widget once its row has let it go, with the row it was bound to.
  std::optional<std::pair<std::size_t, Bound>> aside_;
  std::optional<int> fixedHeight_;
  std::size_t count_ = 0;
  int width_ = 0;
  std::vector<int> heights_;
  std::vector<std::int64_t> offsets_;  // count_ + 1 entries
  // By width, then key: a lookup per row on every change then builds no "key@width" string.
  std::unordered_map<int, std::unordered_map<std::string, int>> measured_;
  // By width, then shape.
  std::unordered_map<int, std::unordered_map<std::string, int>> shapes_;
  bool shapesChanged_ = false;
  std::unordered_map<std::size_t, Bound> bound_;
  std::unordered_map<int, std::vector<Pooled>> pools_;
  Glib::RefPtr<Gtk::Adjustment> outer_;
  Gtk::Widget* scrolledContent_ = nullptr;
  sigc::connection adjustmentChanged_;
  // A new owner's page has no size until it is allocated: the rows in view are known only once it has one.
  sigc::connection pageChanged_;
  double page_ = 0;
  guint tick_ = 0;
  guint marginTick_ = 0;
  bool fillMargin_ = false;
  // Drawn once: the rows beside the viewport need wait for no first paint (bindsBesideViewAfterFirstPaint).
  bool drawn_ = false;
  int marginWaits_ = 0;
  bool inLayout_ = false;
  // A layout came before the list had a width (it was moved to another parent, which resets its allocation): the
  // next allocation lays out even at the old width.
  bool layoutOwed_ = false;
  bool pinnedToEnd_ = false;
  // The first row the last layout bound or left to the next frame.
  std::size_t bandFirst_ = 0;
  bool aheadPending_ = false;
  bool aheadDone_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
