#pragma once

#include <memory>

namespace tessarel {
class LineItem;
}

namespace cadix {

// One issue in the signed-in user's task lists.
struct MyTask {
  std::shared_ptr<tessarel::LineItem> issue;
};

}  // namespace cadix
