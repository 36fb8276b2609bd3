#pragma once

// The provider container and every provider kind, for code that uses several of them.

#include "platform/state/async_notifier_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/future_provider.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_observer.h"
#include "platform/state/state_provider.h"
#include "platform/state/stream_provider.h"
