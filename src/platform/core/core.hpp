#pragma once
// Everything a component needs from the engine core.
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/field.hpp"
#include "platform/core/log.hpp"
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
