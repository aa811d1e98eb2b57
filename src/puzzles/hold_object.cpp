/*
 * Registers the press area with no fields to fill in.
 */
#include "puzzles/hold_object.h"

#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(HoldObject, f) {}
