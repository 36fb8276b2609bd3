#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_cascade_effect.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace cadix {

class CadixCascadeApi;

// The cascade client over the shared HTTP client, rebuilt with it.
extern const tessarel::platform::FutureProvider<std::shared_ptr<CadixCascadeApi>> cadixCascadeApiProvider;

// The downstream effects of deciding one proposal (by id), fetched once and kept for the life of the container:
// nothing invalidates it, so reopening a sheet shows the first answer without a new request. A failure stays as
// the error state and is not retried (the request is a POST).
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixCascadeEffectDto>, std::string>
    cadixCascadePreviewProvider;

}  // namespace cadix
