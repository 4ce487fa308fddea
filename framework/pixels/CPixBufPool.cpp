/*
 * Parks released buffers on doubly linked lists threaded through the buffers' own link members, so
 * keeping one allocates nothing. ListFor maps a sample width and plane count to a list; Acquire
 * and Release both work at its tail, while DisposeAll empties the lists from the head. The
 * destructor deletes only the buffers on the lists, so one still on loan stays with its caller.
 */
#include "framework/pixels/CPixBufPool.h"

namespace Kalvex {

CPixBufPool::CPixBufPool(int rowAlign, unsigned int quantum) : rowAlign_(rowAlign), quantum_(quantum) {}

CPixBufPool::~CPixBufPool()
{
    DisposeAll();
}

// 32 bits and 3 planes give lists_[2][2].
CPixBufPool::List* CPixBufPool::ListFor(int pixBits, int planes)
{
    if (planes < 1 || planes > kPlaneCounts)
        return nullptr;
    int width;
    switch (pixBits) {
    case 8:
        width = 0;
        break;
    case 16:
        width = 1;
        break;
    case 32:
        width = 2;
        break;
    case 64:
        width = 3;
        break;
    default:
        return nullptr;
    }
    return &lists_[width][planes - 1];
}

CPixBuffer* CPixBufPool::Acquire(int pixBits, int planes)
{
    List* list = ListFor(pixBits, planes);
    if (list && list->tail) {
        CPixBuffer* buffer = list->tail;
        list->tail = buffer->previous_;
        if (list->tail)
            list->tail->next_ = nullptr;
        else
            list->head = nullptr;
        // Cleared so that a buffer on loan holds no pointers into the list it left.
        buffer->previous_ = buffer->next_ = nullptr;
        return buffer;
    }
    return new CPixBuffer(pixBits, planes, rowAlign_, quantum_);
}

void CPixBufPool::Release(CPixBuffer* buffer)
{
    if (!buffer)
        return;
    // The kind comes from the pixmap itself, so Release needs no record of the Acquire call.
    List* list = ListFor(buffer->Pixmap().GetPixBits(), buffer->Pixmap().GetPlanes());
    if (!list) {
        delete buffer;
        return;
    }
    buffer->next_ = nullptr;
    buffer->previous_ = list->tail;
    if (list->tail)
        list->tail->next_ = buffer;
    else
        list->head = buffer;
    list->tail = buffer;
}

void CPixBufPool::DisposeAll()
{
    for (int planes = 0; planes < kPlaneCounts; ++planes) {
        for (int width = 0; width < kWidths; ++width) {
            List& list = lists_[width][planes];
            while (CPixBuffer* buffer = list.head) {
                // The link lives in the buffer, so it is read before the delete.
                list.head = buffer->next_;
                if (list.head)
                    list.head->previous_ = nullptr;
                else
                    list.tail = nullptr;
                delete buffer;
            }
        }
    }
}

} // namespace Kalvex
