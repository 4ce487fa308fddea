#pragma once
// A few threads that share out the rows of one image operation at a time, the
// calling thread working alongside them. Only for work whose every row comes
// out the same whichever thread does it and in whatever order: rows that write
// nothing another row reads. The threads start on first use, sleep when no
// operation follows for a moment, and end, joined, at Shutdown and when the
// library is unloaded.

#include <functional>

namespace Tavolin {

class RowPool {
public:
    // Calls work(first, end) over disjoint ranges of at most grain rows that
    // together cover [0, rows), and returns when all are done. While another
    // operation has the pool, or on one of its threads, the ranges are worked
    // on the calling thread alone. An exception from work is passed on once
    // every range that was started has ended; ranges not yet started are
    // then left undone.
    static void ForEachRange(int rows, int grain, std::function<void(int, int)> const& work);

    // The threads besides the caller's that an operation may use (0 on a
    // machine of one core).
    static int Helpers();

    // Ends the pool's threads and joins them, after the operation that has
    // the pool, if any; the next operation starts them again. The shell calls
    // it when the framework shuts down, so that no thread of the plug-in's
    // code outlives its unloading. Not to be called from work given to the pool.
    static void Shutdown();

    // The pool's threads now running (for tests of its lifetime).
    static int RunningThreads();
};

} // namespace Tavolin
