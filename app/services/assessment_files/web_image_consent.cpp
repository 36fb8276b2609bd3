/*
 * Sets the flag before sending the event; repeated calls send nothing.
 */
#include "app/services/assessment_files/web_image_consent.h"

namespace tessarel {

void WebImageConsent::give() {
  if (given_) return;
  given_ = true;
  givenChanges_.add(true);
}

}  // namespace tessarel
