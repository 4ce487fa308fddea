#pragma once
// A few threads kept for the life of the process that share out the rows of
// one image operation at a time, the calling thread working alongside them.
// Only for work whose every row comes out the same whichever thread does it
// and in whatever order: rows that write nothing another row reads.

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

    // The threads besides the caller's (0 on a machine of one core).
    static int Helpers();
};

} // namespace Tavolin
