#pragma once

// A bridge header reaching up into the play view: the layering check must refuse it.
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
