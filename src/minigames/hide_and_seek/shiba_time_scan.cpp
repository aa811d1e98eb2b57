/*
 * Registers the scan delay as a field under its own name.
 */
#include "minigames/hide_and_seek/shiba_time_scan.h"

#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(ShibaTimeScan, f) {
    f.Field("delayToScan", &ShibaTimeScan::delayToScan);
}
