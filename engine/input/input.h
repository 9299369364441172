#pragma once
// Input actions, devices, touch, rebinding and the input sources.
#include "engine/input/control_path.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/input/rebinding.h"
#include "engine/input/scripted_input.h"
