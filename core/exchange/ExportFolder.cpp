/*
 * Defines the virtual destructors through which implementations are destroyed by base pointer.
 */
#include "core/exchange/ExportFolder.h"

namespace Tavolin {

ExportFile::~ExportFile() = default;

ExportFolder::~ExportFolder() = default;

} // namespace Tavolin
