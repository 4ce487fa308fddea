#include "framework/layout/CViewBuilder.h"

#include "framework/foundation/CSymbolTable.h"

namespace Kalvex {

namespace {

// Made by the first registration or lookup, destroyed at exit; the builders are
// static objects of their own and are not touched.
CSymbolTable<CViewBuilderBase*>& Registry()
{
    static CSymbolTable<CViewBuilderBase*> table(1021);
    return table;
}

} // namespace

CViewBuilderBase::CViewBuilderBase(const char* className)
{
    Registry().Insert(className, this, true);
}

CViewBuilderBase* CViewBuilderBase::GetBuilder(const char* className)
{
    const auto* entry = Registry().Find(className);
    return entry ? entry->value : nullptr;
}

void CViewBuilderBase::SetBuilderGlobals(CExpressView& ev)
{
    auto& table = Registry();
    for (unsigned int b = 0; b < table.BucketCount(); ++b)
        for (auto* e = table.Buckets()[b]; e; e = e->next)
            if (e->value)
                e->value->SetGlobals(ev);
}

unsigned int CViewBuilderBase::BucketCount()
{
    return Registry().BucketCount();
}

} // namespace Kalvex
