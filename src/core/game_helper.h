// Calendar helpers.
#pragma once

#include "platform/date_time.h"

namespace GameHelper {
// The same year, month and day at 00:00:00.
inline engine::DateTime StartOfDay(engine::DateTime date) { return date.Date(); }
}  // namespace GameHelper
