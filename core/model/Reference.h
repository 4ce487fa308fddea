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
    Reference(T* referencer, Referenced<T>* target) : target_(target), referencer_(referencer)
    {
        if (target_ != nullptr) {
            target_->references_.push_back(this);
        }
    }

    virtual ~Reference()
    {
        if (target_ != nullptr) {
            target_->references_.remove(this);
        }
    }

    Reference(Reference const&) = delete;
    Reference& operator=(Reference const&) = delete;

    // Null once the target has died.
    T* GetReferenced() const { return target_ != nullptr ? target_->GetReferenced() : nullptr; }
    T* GetReferencer() const { return referencer_; }

private:
    friend class Referenced<T>;

    Referenced<T>* target_;
    T* referencer_;
};

template <class T>
class Referenced {
public:
    explicit Referenced(T* referenced) : referenced_(referenced) {}

    virtual ~Referenced()
    {
        for (Reference<T>* r : references_) {
            r->target_ = nullptr;
        }
        references_.clear();
    }

    Referenced(Referenced const&) = delete;
    Referenced& operator=(Referenced const&) = delete;

    // The referencers, in the order their references were made.
    std::list<T*> GetReferences() const
    {
        std::list<T*> out;
        for (Reference<T> const* r : references_) {
            out.push_back(r->GetReferencer());
        }
        return out;
    }

    T* GetReferenced() const { return referenced_; }

private:
    friend class Reference<T>;

    std::list<Reference<T>*> references_;
    T* referenced_;
};

} // namespace Tavolin
