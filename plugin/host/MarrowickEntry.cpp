// The host's one way in: EntryFI, and the entry that makes, keeps and deletes the
// filter object and starts and stops the framework around it.
#include <new>
#include <optional>
#include <vector>

#include "core/images/RowPool.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CVirtualBlock.h"
#include "plugin/host/CMarrowickFilter.h"

namespace Kalvex {

namespace {

// The platform's autorelease pool around every host call; on this platform there is
// nothing to drain, so it is only the scope.
struct AutoreleasePool {
    AutoreleasePool() {}
    ~AutoreleasePool() {}
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
};

std::vector<CMarrowickFilter::GlobalKeeper>& Keepers()
{
    static std::vector<CMarrowickFilter::GlobalKeeper> keepers;
    return keepers;
}

void StopFramework() noexcept
{
    try {
        KalvexDispose();
    } catch (...) {}
    try {
        CVirtualBlock::SetAllocator(nullptr);
    } catch (...) {}
    // The host may unload the library once the call returns: no pool thread may be
    // left running its code.
    try {
        Tavolin::RowPool::Shutdown();
    } catch (...) {}
}

void Delete(CMarrowickFilter* object) noexcept
{
    try {
        delete object;
    } catch (...) {}
}

// A factory answering nothing is a failure like one that throws.
CMarrowickFilter* Made(CMarrowickFilter* object)
{
    if (!object)
        throw std::bad_alloc();
    return object;
}

} // namespace

void CMarrowickFilter::AddGlobalKeeper(GlobalKeeper keeper)
{
    Keepers().push_back(std::move(keeper));
}

void CMarrowickFilter::Entry(short selector, FilterRecord* record, void** data, short* result, int creationArgument)
{
    const AutoreleasePool pool;
    short answer = 0;
    // The object of this step: deleted when something escapes.
    CMarrowickFilter* object = nullptr;

    // An about call while a filter lives (its finish still to come) must leave that
    // filter, the running framework and the globals that name them as they were.
    struct Live {
        CMarrowickFilter* filter = nullptr;
        std::vector<void*> kept;
    };
    std::optional<Live> live;
    const auto restoreLive = [&live]() noexcept {
        if (!live)
            return;
        current_ = live->filter;
        MakeCurrent(live->filter);
        std::vector<GlobalKeeper>& keepers = Keepers();
        for (std::size_t i = 0; i < keepers.size() && i < live->kept.size(); ++i) {
            try {
                if (keepers[i].restore)
                    keepers[i].restore(live->kept[i]);
            } catch (...) {}
        }
    };
    const auto stop = [&live]() noexcept {
        if (!live)
            StopFramework();
    };

    try {
        switch (selector) {
        case kSelectorAbout: {
            if (current_) {
                live.emplace();
                live->filter = current_;
                for (GlobalKeeper& keeper : Keepers())
                    live->kept.push_back(keeper.save ? keeper.save() : nullptr);
            } else {
                KalvexInitialize();
            }
            object = Made(Create(creationArgument));
            answer = object->DispatchAbout(reinterpret_cast<AboutRecord*>(record), data);
            CMarrowickFilter* doomed = object;
            object = nullptr;
            delete doomed;
            restoreLive();
            stop();
            break;
        }
        case kSelectorParameters:
        case kSelectorPrepare:
        case kSelectorStart: {
            object = current_;
            if (!object) {
                KalvexInitialize();
                object = Made(Create(creationArgument));
                const PropertyProcs* procs = record ? record->propertyProcs : nullptr;
                object->InitializeHiDPIOnce(procs);
                object->InitializeUI(procs);
            }
            answer = selector == kSelectorParameters ? object->DispatchParameters(record, data)
                : selector == kSelectorPrepare       ? object->DispatchPrepare(record, data)
                                                     : object->DispatchStart(record, data);
            if (answer != 0) {
                CMarrowickFilter* doomed = object;
                object = nullptr;
                delete doomed;
                StopFramework();
            }
            object = nullptr;
            break;
        }
        case kSelectorContinue:
            if (current_) {
                object = current_;
                answer = object->DispatchContinue(record, data);
                object = nullptr;
            }
            break;
        case kSelectorFinish:
            if (current_) {
                object = current_;
                answer = object->DispatchFinish(record, data);
                CMarrowickFilter* doomed = object;
                object = nullptr;
                delete doomed;
            }
            StopFramework();
            break;
        default:
            break;
        }
    } catch (...) {
        Delete(object);
        restoreLive();
        stop();
        answer = 1;
    }
    if (result)
        *result = answer;
}

} // namespace Kalvex

extern "C" __attribute__((visibility("default"))) void EntryFI(short selector, FilterRecord* record, void** data,
                                                               short* result)
{
    if (result)
        *result = 0;
    Kalvex::CMarrowickFilter::Entry(selector, record, data, result, 0);
}
