/*
 * Registers the contact log under a name, with no fields.
 */
#include "tests/engine/physics/fixture.h"

namespace phys_test {
ENG_REFLECT_NAMED(ContactLog, "PhysTestContactLog") { (void)r; }
}  // namespace phys_test
