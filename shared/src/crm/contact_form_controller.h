#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/crm/contact_form_rules.h"
#include "shared/src/crm/crm_controller.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The contact form's work, keyed by the contact it edits (empty for a new one): what was typed, the tax name that
// labels the tax number (looked up once, from the user's country), the certification uploads and the save. The
// form closes only once the contact is stored; a failed save keeps what was typed and shows the failure's text.
// Disposed with the form once nothing of it runs; its outcomes wait in takeNotices() for the form to show them.
// Main loop only.
class ContactFormController final : public platform::ControllerNotifier {
 public:
  enum class Certifications : std::uint8_t { insurance, license };

  explicit ContactFormController(const std::string& contactId);

  // The form opens on it: the inputs of `existing`, or empty ones, and the tax name looked up. Nothing changes when
  // it is already open, so a form made again finds what was typed.
  void open(std::optional<Contact> existing, std::optional<std::string> country,
            std::optional<std::string> userTaxName);
  // The form was left: what was typed goes, and an upload under way adds nothing more.
  void close();

  // What the form's fields hold; they write into it as the user types.
  ContactFormInputs inputs;
  [[nodiscard]] const std::optional<Contact>& existing() const { return existing_; }
  [[nodiscard]] const std::optional<std::string>& taxName() const { return taxName_; }

  [[nodiscard]] bool uploading(Certifications section) const;
  // Stores the picked files and adds them to the section (addContactCertifications), one batch per section at a
  // time.
  void addCertifications(Certifications section, platform::Future<UploadFileFilterResult<PlatformFile>> picking);
  void removeCertification(Certifications section, const std::string& id);

  // The checks' messages, kept for the fields until the next submit; when they pass, the contact is created or
  // saved unless a save runs.
  ContactFormErrors submit();
  [[nodiscard]] const ContactFormErrors& errors() const { return errors_; }
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] const std::optional<std::string>& failure() const { return failure_; }
  // The contact is stored: the form closes.
  [[nodiscard]] bool saved() const { return saved_; }

  // "Contact added" or "Contact updated", and the uploads' messages, taken once by the form.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices();

 private:
  [[nodiscard]] std::vector<ContactCertification>& list(Certifications section);
  [[nodiscard]] static platform::Future<void> lookingUpTaxName(std::shared_ptr<ContactFormController> self,
                                                               std::optional<std::string> country,
                                                               std::optional<std::string> userTaxName);
  [[nodiscard]] static platform::Future<void> saving(std::shared_ptr<ContactFormController> self,
                                                     std::optional<std::string> contactId, Json fields);

  bool opened_ = false;
  std::optional<Contact> existing_;
  std::optional<std::string> taxName_;
  bool uploadingInsurance_ = false;
  bool uploadingLicense_ = false;
  bool saving_ = false;
  bool saved_ = false;
  std::optional<std::string> failure_;
  ContactFormErrors errors_;
  Notices<> notices_;
  // Cancelled when the form is left, so that an upload under way adds nothing to the next form.
  std::unique_ptr<platform::CancellationScope> open_;
};

extern const platform::NotifierProviderFamily<ContactFormController, std::string> contactFormControllerProvider;

}  // namespace tessarel
