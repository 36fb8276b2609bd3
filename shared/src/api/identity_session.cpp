/*
 * Keeps one process-wide session and hands it out as a shared pointer, so a caller that holds it
 * keeps it alive after another is installed.
 */
#include "shared/src/api/identity_session.h"

#include "platform/state/state_error.h"

namespace tessarel {

namespace {

std::shared_ptr<IdentitySession>& installed() {
  static std::shared_ptr<IdentitySession> session;
  return session;
}

}  // namespace

void installIdentitySession(std::shared_ptr<IdentitySession> session) { installed() = std::move(session); }

std::shared_ptr<IdentitySession> currentIdentitySession() {
  if (!installed()) throw platform::StateError("No identity session installed");
  return installed();
}

}  // namespace tessarel
