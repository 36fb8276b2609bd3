#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tessarel {

// A list that never changes once made. Copies share it, so a record that holds one (a session state with its
// transcript) is copied in constant time whatever the list's length; a change makes a new list. Equal only to
// itself and its copies: a list made anew is a change, whatever it holds, which is how watchers of one field of a
// session state compare lists. Main loop only, like the records that hold it.
template <class T>
class SharedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  // The one empty list of T.
  SharedList() : items_(emptyItems()) {}
  SharedList(std::vector<T> items)  // NOLINT(google-explicit-constructor): a list reads as its items
      : items_(items.empty() ? emptyItems() : std::make_shared<const std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  [[nodiscard]] const std::vector<T>& items() const { return *items_; }
  [[nodiscard]] std::size_t size() const { return items_->size(); }
  [[nodiscard]] bool empty() const { return items_->empty(); }
  [[nodiscard]] const T& operator[](std::size_t index) const { return (*items_)[index]; }
  [[nodiscard]] const T& front() const { return items_->front(); }
  [[nodiscard]] const T& back() const { return items_->back(); }
  [[nodiscard]] const_iterator begin() const { return items_->begin(); }
  [[nodiscard]] const_iterator end() const { return items_->end(); }

  // The same list object; empty lists are all the one empty list.
  [[nodiscard]] bool operator==(const SharedList& other) const { return items_ == other.items_; }

 private:
  static const std::shared_ptr<const std::vector<T>>& emptyItems() {
    static const auto none = std::make_shared<const std::vector<T>>();
    return none;
  }

  std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace tessarel
