#pragma once

// Everything needed to build and run actions.
#include "engine/action/Action.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionCompound.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/action/ActionTransform.h"
#include "engine/action/Flippable.h"
