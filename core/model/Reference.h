#pragma once
// A two-sided weak link between objects of one class (a plane and its parent):
// the referencing side (Reference) points at the owner side (Referenced)
// without owning it. When the referenced side dies every reference to it is
// nulled; when a reference dies it leaves its target's list. Neither side owns
// the other's object and nothing is counted.
#include <algorithm>
#include <list>

namespace Tavolin {

template <class T>
class Referenced;

template <class T>
class Reference {
public:
    // Enters target's list unless target is null.
    Reference(T* referencer, Referenced<T>* target) : mTarget(target), mReferencer(referencer)
    {
        if (mTarget != nullptr) {
            mTarget->mReferences.push_back(this);
        }
    }

    virtual ~Reference()
    {
        if (mTarget != nullptr) {
            mTarget->mReferences.remove(this);
        }
    }

    Reference(Reference const&) = delete;
    Reference& operator=(Reference const&) = delete;

    // Null once the target has died.
    T* GetReferenced() const { return mTarget != nullptr ? mTarget->GetReferenced() : nullptr; }
    T* GetReferencer() const { return mReferencer; }

private:
    friend class Referenced<T>;

    Referenced<T>* mTarget;
    T* mReferencer;
};

template <class T>
class Referenced {
public:
    explicit Referenced(T* referenced) : mReferenced(referenced) {}

    virtual ~Referenced()
    {
        for (Reference<T>* r : mReferences) {
            r->mTarget = nullptr;
        }
        mReferences.clear();
    }

    Referenced(Referenced const&) = delete;
    Referenced& operator=(Referenced const&) = delete;

    // The referencers, in the order their references were made.
    std::list<T*> GetReferences() const
    {
        std::list<T*> out;
        for (Reference<T> const* r : mReferences) {
            out.push_back(r->GetReferencer());
        }
        return out;
    }

    T* GetReferenced() const { return mReferenced; }

private:
    friend class Reference<T>;

    std::list<Reference<T>*> mReferences;
    T* mReferenced;
};

} // namespace Tavolin
