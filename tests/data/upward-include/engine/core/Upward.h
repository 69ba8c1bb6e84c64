#pragma once

// A core header reaching up into the node tree: the layering check must refuse it.
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
