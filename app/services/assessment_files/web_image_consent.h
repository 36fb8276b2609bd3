#pragma once

#include "platform/async/stream.h"

namespace tessarel {

// Whether the web images of one markdown file may be fetched: not until the user asks, for that file only, so that
// opening a document never makes the application request an address the document names (on the local network
// too). Main loop only.
class WebImageConsent {
 public:
  [[nodiscard]] bool given() const { return given_; }
  // Lets the file's web images load; those waiting load at once.
  void give();
  // The next file's images wait again.
  void reset() { given_ = false; }
  // Changes only: an event each time the consent is given, for the images that wait for it.
  [[nodiscard]] platform::Stream<bool> givenChanges() const { return givenChanges_.stream(); }

 private:
  bool given_ = false;
  platform::StreamController<bool> givenChanges_{platform::StreamKind::broadcast};
};

}  // namespace tessarel
