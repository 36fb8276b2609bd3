#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The points of a free-hand path, in drawing order. The successive paths of one stroke share one append-only store,
// each seeing the first size() points of it, so that the stroke's next path costs one point instead of a copy of
// the whole path. A value: what a path shows never changes, whatever is appended after it. Pointers into it last
// until the next append to the same stroke. Main loop only.
class PathPoints {
 public:
  using value_type = Point2D;
  using const_iterator = const Point2D*;
  using iterator = const_iterator;

  PathPoints() = default;
  PathPoints(std::vector<Point2D> points);  // NOLINT(google-explicit-constructor): a path is its points
  PathPoints(std::initializer_list<Point2D> points) : PathPoints(std::vector<Point2D>(points)) {}

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] const Point2D* begin() const { return store_ ? store_->data() : nullptr; }
  [[nodiscard]] const Point2D* end() const { return begin() + size_; }
  [[nodiscard]] const Point2D& operator[](std::size_t index) const { return begin()[index]; }
  [[nodiscard]] const Point2D& front() const { return *begin(); }
  [[nodiscard]] const Point2D& back() const { return begin()[size_ - 1]; }

  // These points, then `point`. Shares the store when these points are all it holds (the newest path of a stroke);
  // a path that was appended to before gets a store of its own.
  [[nodiscard]] PathPoints appended(Point2D point) const;

  // The same points in the same order.
  friend bool operator==(const PathPoints& a, const PathPoints& b);
  friend bool operator==(const PathPoints& a, const std::vector<Point2D>& b);

 private:
  PathPoints(std::shared_ptr<std::vector<Point2D>> store, std::size_t size) : store_(std::move(store)), size_(size) {}

  std::shared_ptr<std::vector<Point2D>> store_;
  std::size_t size_ = 0;
};

}  // namespace tessarel
