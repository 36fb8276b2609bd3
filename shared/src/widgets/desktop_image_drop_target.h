#pragma once

#include <string>
#include <vector>

namespace tessarel {

// A view that takes files dragged from the desktop: told while files hover it and given the local paths of
// a drop. The drop router finds it under the pointer; main loop only.
class DesktopImageDropTarget {
 public:
  virtual void setDragging(bool dragging) = 0;
  virtual void handleDroppedFiles(std::vector<std::string> paths) = 0;

 protected:
  ~DesktopImageDropTarget() = default;
};

}  // namespace tessarel
