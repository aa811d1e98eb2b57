/*
 * Registers the tracking component with an empty field binding.
 */
#include "services/quillmark_tracking.h"

#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(QuillmarkTracking, f) {}
