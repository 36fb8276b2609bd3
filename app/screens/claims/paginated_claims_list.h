#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "app/services/providers/paginated_events_notifier.h"

namespace Gtk {
class Button;
}

namespace tessarel {

class Event;

// What the claims list asks of its screen; it keeps no state of its own.
struct ClaimsListRequests {
  std::function<void()> refresh;
  // A fresh "Create Assessment" control for the claim, whose click starts the creation.
  std::function<Gtk::Button*(const std::shared_ptr<Event>&)> createAssessmentButton;
  std::function<void(const std::shared_ptr<Event>&)> viewDetails;
  std::function<void()> nextPage;
  std::function<void()> previousPage;
};

// A centred icon (in the error colour for a failure), title and text ("<name>_title", "<name>_text"), as the claims
// screens' notes show them.
[[nodiscard]] Gtk::Box* makeClaimsNote(const std::string& name, const std::string& icon, const std::string& title,
                                       const std::string& text, bool isError = false);

// One page of claims ("claims_list"): wide, the "Claims" header with "Refresh", the table ("claim_row_<id>") at
// column shares 3:2:2:2:2 and "Showing ..." with "Previous", "Page n", "Next"; narrow, the cards and "Page n" over
// the chevrons. While the page loads a veil ("claims_veil") covers the rows and both page controls are off. Main
// loop only.
class PaginatedClaimsList : public Gtk::Box {
 public:
  PaginatedClaimsList(const PaginatedEventsResult& page, bool mobile, ClaimsListRequests requests);
  ~PaginatedClaimsList() override;

 private:
  ClaimsListRequests requests_;
};

}  // namespace tessarel
