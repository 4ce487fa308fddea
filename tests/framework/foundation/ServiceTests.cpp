/*
 * Checks when services are made, found and destroyed. The sample services log their names to one
 * shared list as they are destroyed, and the tests compare that list after CService::DisposeAll.
 * Their holders are function-local statics that outlive a test, so the fixture disposes of
 * everything before and after each one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CService.h"

namespace {

using namespace Kalvex;

std::vector<std::string>& Disposed()
{
    static std::vector<std::string> log;
    return log;
}

// The letter makes a separate type, and so a separate static holder, for each service.
template <char Name>
struct Tracked {
    ~Tracked() { Disposed().push_back(std::string(1, Name)); }
    static Tracked* Get(bool create)
    {
        static CServiceT<Tracked> holder;
        return holder.Get(create);
    }
};
using A = Tracked<'A'>;
using B = Tracked<'B'>;
using C = Tracked<'C'>;

// Makes another service while it is being disposed.
struct Late {
    ~Late()
    {
        Disposed().push_back("Late");
        C::Get(true);
    }
    static Late* Get(bool create)
    {
        static CServiceT<Late> holder;
        return holder.Get(create);
    }
};

struct Refusing {
    static Refusing* Get(bool create)
    {
        static Holder holder;
        return holder.Get(create);
    }
    // Usable in Get above because member function bodies are compiled once the class is complete.
    struct Holder : CServiceT<Refusing> {
        Refusing* Create() override { return nullptr; }
    };
};

class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the clear, since disposal itself writes to the log.
        CService::DisposeAll();
        Disposed().clear();
    }
    void TearDown() override { CService::DisposeAll(); }
};

TEST_F(Services, GetWithoutCreateNeverMakesOne)
{
    EXPECT_EQ(A::Get(false), nullptr);
    A* a = A::Get(true);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(A::Get(false), a);
    EXPECT_EQ(A::Get(true), a);
    CService::DisposeAll();
    EXPECT_EQ(A::Get(false), nullptr);
    EXPECT_EQ(Disposed(), std::vector<std::string>{"A"});
}

TEST_F(Services, DisposeAllRunsInReverseOrderOfCreation)
{
    A::Get(true);
    B::Get(true);
    C::Get(true);
    CService::DisposeAll();
    EXPECT_EQ(Disposed(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_NE(B::Get(true), nullptr); // a fresh instance after shut-down
    CService::DisposeAll();
    EXPECT_EQ(Disposed().back(), "B");
}

TEST_F(Services, AServiceMadeDuringDisposalGoesInTheSamePass)
{
    A::Get(true);
    Late::Get(true);
    CService::DisposeAll();
    // Late is newest and goes first; the C it makes is then newer than A, so it goes before A.
    EXPECT_EQ(Disposed(), (std::vector<std::string>{"Late", "C", "A"}));
    EXPECT_EQ(C::Get(false), nullptr);
}

TEST_F(Services, AHolderWhoseCreateGivesNothingStaysUnlisted)
{
    EXPECT_EQ(Refusing::Get(true), nullptr);
    A::Get(true);
    CService::DisposeAll();
    EXPECT_EQ(Disposed(), std::vector<std::string>{"A"});
}

} // namespace
