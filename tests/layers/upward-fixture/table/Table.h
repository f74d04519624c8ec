#pragma once
// A table file reaching up into the session: the layer check must refuse it.
#include "session/Session.h"
