#pragma once
// The handle of the shared drawing values (brushes, pens, fonts): one pointer to a
// reference-counted record, shared by copies and copied before a change when it is
// shared. Counts are plain integers: drawing values belong to the main thread.
#include <new>

#include "framework/foundation/CSystemError.h"

namespace Kalvex {

template <typename Data>
class CDrawHandle {
public:
    Data* GetData() const { return data_; }

    // Takes the record off the handle, which stays null until given one again.
    void DisposeData()
    {
        Data* old = data_;
        data_ = nullptr;
        ReleaseData(old);
    }
    void ReplaceData(Data* data)
    {
        if (data == data_)
            return;
        if (data)
            ++data->refCount;
        Data* old = data_;
        data_ = data;
        ReleaseData(old);
    }
    static void ReleaseData(Data* data)
    {
        if (!data)
            return;
        if (data->refCount < 2)
            delete data;
        else
            --data->refCount;
    }
    // A shared record is exchanged for a private copy; a failed copy keeps the old one.
    void CloneData()
    {
        if (!data_ || data_->refCount < 2)
            return;
        Data* copy = new (std::nothrow) Data(*data_);
        RSThrowNull(copy);
        copy->Update();
        --data_->refCount;
        data_ = copy;
    }
    bool Equals(const CDrawHandle& other) const
    {
        if (data_ == other.data_)
            return true;
        return data_ && other.data_ && data_->Equals(*other.data_);
    }
    void InitializeData()
    {
        if (data_)
            data_->Update();
    }

protected:
    CDrawHandle() = default;
    CDrawHandle(const CDrawHandle& other) : data_(other.data_)
    {
        if (data_)
            ++data_->refCount;
    }
    CDrawHandle& operator=(const CDrawHandle& other)
    {
        ReplaceData(other.data_);
        return *this;
    }
    ~CDrawHandle() { ReleaseData(data_); }

    static Data* NewData()
    {
        Data* data = new (std::nothrow) Data();
        RSThrowNull(data);
        return data;
    }
    // The record about to change: private, and there at all (a disposed handle gets
    // a fresh one rather than failing).
    Data& Private()
    {
        if (!data_) {
            data_ = NewData();
        } else {
            CloneData();
        }
        return *data_;
    }

    Data* data_ = nullptr;
};

} // namespace Kalvex
