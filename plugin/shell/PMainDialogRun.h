#pragma once
// The main dialog behind the run-dialog step: the dialog made with the filter object
// as its executable, and the filter object as the invocation its OK and Reset work on.
#include <memory>

#include "plugin/shell/PDialogRun.h"

namespace Project {

std::unique_ptr<PDialogRun> MakeMainDialogRun(PFilter& filter);

} // namespace Project
