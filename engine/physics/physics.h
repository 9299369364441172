#pragma once
// 2D physics (bodies, colliders, one-way platforms, contacts, queries, triggers that
// call methods) and the small 3D set.
#include "engine/physics/collider2d.h"
#include "engine/physics/contact.h"
#include "engine/physics/effector2d.h"
#include "engine/physics/physics3d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/settings.h"
#include "engine/physics/trigger_call.h"
#include "engine/physics/world.h"
