// The entry of this test binary makes the shell's filter object, as the bundle's does.
#include "plugin/shell/PFilter.h"

Kalvex::CMarrowickFilter* Kalvex::CMarrowickFilter::Create(int)
{
    return new Project::PFilter();
}
