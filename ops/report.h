// `whiskerhouse-ops report`: events per day per segment and the level funnel, as text.
#pragma once

#include <ostream>

#include "store.h"

namespace ops {

void PrintReport(const ReportData& report, std::ostream& out);

}  // namespace ops
