/*
 * Drives one contact form from opening to stored contact. open() fills the inputs and starts the
 * tax name lookup, uploads append to those inputs through hooks, and submit() checks them and
 * hands a finished payload to saving(). Background steps write their outcome into the members and
 * then call changed(), so listeners see a consistent state. Uploads hang on the open_ scope, which
 * close() replaces, while the tax name lookup uses the controller's own scope.
 */
#include "shared/src/crm/contact_form_controller.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contact_certification_upload.h"
#include "shared/src/crm/contact_form_tax_name.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

ContactFormController::ContactFormController(const std::string& /*contactId*/)
    : open_(std::make_unique<platform::CancellationScope>()) {}

void ContactFormController::open(std::optional<Contact> existing, std::optional<std::string> country,
                                 std::optional<std::string> userTaxName) {
  // Tests and sets the flag in one step, so a second call returns before it can overwrite what was
  // typed.
  if (std::exchange(opened_, true)) return;
  existing_ = std::move(existing);
  inputs = ContactFormInputs::from(existing_ ? &*existing_ : nullptr);
  // The user's own tax name serves as the label until the lookup answers; it must be read here,
  // before userTaxName is moved into the coroutine below.
  taxName_ = contactResolvedTaxName(std::nullopt, userTaxName);
  saved_ = false;
  failure_.reset();
  errors_ = {};
  if (country)
    spawn(scope(), lookingUpTaxName(self<ContactFormController>(), std::move(country), std::move(userTaxName)));
  changed();
}

void ContactFormController::close() {
  opened_ = false;
  inputs = ContactFormInputs::from(nullptr);
  existing_.reset();
  errors_ = {};
  failure_.reset();
  // Dropping the old scope ends the uploads begun under it, and a fresh one is ready for the next
  // opening. The flags are lowered by hand below because the hooks of a cancelled upload no longer
  // run to do it.
  open_ = std::make_unique<platform::CancellationScope>();
  uploadingInsurance_ = false;
  uploadingLicense_ = false;
}

// A static coroutine holding `self` by value: the shared pointer lives in the coroutine's frame
// and keeps the controller alive across the co_await.
platform::Future<void> ContactFormController::lookingUpTaxName(std::shared_ptr<ContactFormController> self,
                                                               std::optional<std::string> country,
                                                               std::optional<std::string> userTaxName) {
  platform::Future<std::optional<std::string>> loading =
      loadContactFormTaxName(std::move(country), std::move(userTaxName), self->scope().token());
  std::optional<std::string> name = co_await loading;
  // Replaces the provisional name even when the lookup gives none.
  self->taxName_ = std::move(name);
  self->changed();
}

std::vector<ContactCertification>& ContactFormController::list(Certifications section) {
  return section == Certifications::insurance ? inputs.insuranceCertifications : inputs.licenseCertifications;
}

bool ContactFormController::uploading(Certifications section) const {
  return section == Certifications::insurance ? uploadingInsurance_ : uploadingLicense_;
}

void ContactFormController::addCertifications(Certifications section,
                                              platform::Future<UploadFileFilterResult<PlatformFile>> picking) {
  if (uploading(section)) return;
  // The reference is bound to the member, not to a local, so the hook that captures it stays valid
  // after this method returns.
  bool& flag = section == Certifications::insurance ? uploadingInsurance_ : uploadingLicense_;
  // The hooks run only while the form is open, which the open scope's token tells the upload; that scope goes with
  // this controller, so they never outlive it.
  CertificationUploadHooks hooks{.uploading =
                                     [this, &flag](bool on) {
                                       flag = on;
                                       changed();
                                     },
                                 .added =
                                     [this, section](ContactCertification certification) {
                                       list(section).push_back(std::move(certification));
                                       changed();
                                     },
                                 .message =
                                     [this](const std::string& text) {
                                       notices_.post(UserNotificationSeverity::error, text);
                                       changed();
                                     }};
  spawnHeld(addContactCertifications(std::move(picking), container(), open_->token(), std::move(hooks)));
}

void ContactFormController::removeCertification(Certifications section, const std::string& id) {
  std::erase_if(list(section), [&id](const ContactCertification& each) { return each.id == id; });
  changed();
}

ContactFormErrors ContactFormController::submit() {
  // A submit during a save returns no messages and starts nothing; errors_ stays as it was.
  if (saving_) return {};
  errors_ = validateContactForm(inputs, existing_ ? &*existing_ : nullptr);
  if (errors_.any()) {
    changed();
    return errors_;
  }
  // Raised before the coroutine is spawned, so a second submit cannot start another write.
  saving_ = true;
  failure_.reset();
  changed();
  // The id and the payload are taken now, so later typing or close() cannot alter what is sent.
  std::optional<std::string> id = existing_ ? std::optional(existing_->uid) : std::nullopt;
  spawnHeld(saving(self<ContactFormController>(), std::move(id),
                   contactFormResult(inputs, existing_ ? &*existing_ : nullptr, taxName_)));
  return errors_;
}

platform::Future<void> ContactFormController::saving(std::shared_ptr<ContactFormController> self,
                                                     std::optional<std::string> contactId, Json fields) {
  ContactsController& contacts = self->container().notifier(contactsControllerProvider);
  platform::Future<Contact> writing =
      contactId ? contacts.update(*contactId, std::move(fields)) : contacts.create(std::move(fields));
  // The failure arrives as a value instead of being thrown, so saving_ is lowered on both paths.
  const std::exception_ptr failure = co_await platform::failureOf(writing);
  self->saving_ = false;
  if (failure) {
    // The form stays open with what was typed; the text says what went wrong.
    self->failure_ = apiErrorMessageOr(failure);
  } else {
    self->saved_ = true;
    self->notices_.post(UserNotificationSeverity::success, contactId ? "Contact updated" : "Contact added");
  }
  self->changed();
}

std::vector<ScreenNotice> ContactFormController::takeNotices() { return notices_.take(); }

const platform::NotifierProviderFamily<ContactFormController, std::string> contactFormControllerProvider(
    "contactFormControllerProvider");

}  // namespace tessarel
