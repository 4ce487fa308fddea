#pragma once
// Framework singletons: each service class T is held by one CServiceT<T>, made
// on the first Get(true) and listed so that DisposeAll, at framework shut-down,
// deletes every instance in the reverse order of creation. The holders survive;
// a later Get(true) makes a fresh instance. Services live on the main thread.
#include <memory>

namespace Kalvex {

class CService {
public:
    virtual ~CService();
    virtual void Dispose() = 0;

    static void DisposeAll();

protected:
    CService() = default;
    void Push(); // list at the head

private:
    CService* next_ = nullptr;
    static CService* head_;
};

template <typename T>
class CServiceT : public CService {
public:
    CServiceT() = default;
    ~CServiceT() override
    {
        if (instance_) {
            T* doomed = instance_;
            instance_ = nullptr;
            delete doomed;
        }
    }

    void Dispose() override
    {
        if (instance_) {
            T* doomed = instance_;
            instance_ = nullptr;
            delete doomed;
        }
    }

    virtual T* Create() { return new T(); }

    virtual void Reset()
    {
        if (!instance_)
            return;
        Dispose();
        instance_ = Create();
    }

    // The instance; with create, made and listed when there is none.
    T* Get(bool create)
    {
        if (!instance_ && create) {
            std::unique_ptr<T> made(Create());
            if (made) {
                instance_ = made.release();
                Push();
            }
        }
        return instance_;
    }

    CServiceT(const CServiceT&) = delete;
    CServiceT& operator=(const CServiceT&) = delete;

private:
    T* instance_ = nullptr;
};

} // namespace Kalvex
