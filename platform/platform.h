#pragma once
// Everything the game calls of the platform layer.
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/maths.h"
