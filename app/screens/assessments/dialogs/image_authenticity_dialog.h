#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// What the authenticity dialog shows of one photo and what its two decisions do.
struct ImageAuthenticityDialogInputs {
  // 0 to 100; higher is more likely genuine.
  double authenticity = 95;
  bool isVerified = false;
  std::string uploadedBy = "User";
  // Shown as given.
  std::string uploadDate;
  std::function<void()> onVerify;
  std::function<void()> onFlag;
};

// The band texts of a score: above 90, above 70, else.
struct AuthenticityVerdict {
  std::string verdict;
  std::string explanation;
  std::vector<std::string> recommendations;
};
[[nodiscard]] AuthenticityVerdict authenticityVerdictFor(double score);

// The dialog's card ("image_authenticity_dialog", 480 wide): the header with its close button
// ("image_authenticity_close"), the score panel (the dot "image_authenticity_score", the verdict
// "image_authenticity_verdict", the explanation "image_authenticity_explanation" and, when verified, the check badge
// "image_authenticity_verified_badge"), the details (values "image_authenticity_detail_<0..3>"), the recommendations
// ("image_authenticity_recommendation_<i>") and the actions: "Close" ("image_authenticity_done") when verified, else
// "Flag as Suspicious" ("image_authenticity_flag") and "Verify as Authentic" ("image_authenticity_verify"). An action
// calls its input and then `close`, without waiting for its work. Follows the screen's theme while shown.
[[nodiscard]] std::unique_ptr<Gtk::Widget> buildImageAuthenticityDialog(ImageAuthenticityDialogInputs inputs,
                                                                        std::function<void()> close);

// The card as an overlay dialog over `context`; completes when it closes. Fails as showOverlayDialog without an
// overlay. Main loop only.
[[nodiscard]] platform::Future<void> showImageAuthenticityDialog(Gtk::Widget& context,
                                                                 ImageAuthenticityDialogInputs inputs);

}  // namespace tessarel
