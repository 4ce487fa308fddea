// The product bundle's factory: the host's entry makes the shell's filter object.
#include "plugin/shell/PFilter.h"

Kalvex::CMarrowickFilter* Kalvex::CMarrowickFilter::Create(int)
{
    return new Project::PFilter();
}
