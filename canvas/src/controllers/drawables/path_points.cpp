/*
 * Grows a path without copying where it can: the path that covers the whole shared vector pushes
 * in place, while one that covers a shorter prefix copies that prefix into a new vector first.
 */
#include "canvas/src/controllers/drawables/path_points.h"

#include <algorithm>

namespace tessarel {

PathPoints::PathPoints(std::vector<Point2D> points)
    : store_(std::make_shared<std::vector<Point2D>>(std::move(points))), size_(store_->size()) {}

PathPoints PathPoints::appended(Point2D point) const {
  // In a store of 5 points, a path of size 3 may not push: its fourth point would then be the
  // store's existing one.
  if (store_ && store_->size() == size_) {
    store_->push_back(point);
    return PathPoints(store_, size_ + 1);
  }
  auto store = std::make_shared<std::vector<Point2D>>();
  store->reserve(size_ + 1);
  // A default path has no store; both pointers are then null and nothing is copied.
  store->assign(begin(), end());
  store->push_back(point);
  return PathPoints(store, size_ + 1);
}

bool operator==(const PathPoints& a, const PathPoints& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool operator==(const PathPoints& a, const std::vector<Point2D>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tessarel
