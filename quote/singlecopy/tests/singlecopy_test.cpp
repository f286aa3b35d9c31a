// The guards of the single copy together: asked in their order until one sees a copy, and the
// running copy brought forward the way it was found.
#include "fakeinstanceguard.h"
#include "fakerunningcopyactivator.h"
#include "singlecopy.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace aphorel {

namespace {

// A guard that counts how often it was asked.
class CountingGuard : public FakeInstanceGuard {
public:
    bool isAnotherCopyRunning() override
    {
        ++asked;
        return FakeInstanceGuard::isAnotherCopyRunning();
    }
    int asked = 0;
};

struct GuardsCase {
    const char* name;
    std::array<bool, 3> seen; // what the bus, the lock file and the X selection say
    bool anotherCopy;
    std::array<int, 3> asked; // how often each guard is asked
    int finder; // whose way brings the copy forward; -1 for none
};

void PrintTo(const GuardsCase& row, std::ostream* out)
{
    *out << row.name;
}

class SingleCopyTest : public testing::TestWithParam<GuardsCase> { };

} // namespace

TEST_P(SingleCopyTest, FirstGuardThatSeesACopyDecidesAndBringsItForward)
{
    const GuardsCase& row = GetParam();
    std::array<CountingGuard, 3> guards;
    std::array<FakeRunningCopyActivator, 3> activators;
    for (std::size_t index = 0; index < guards.size(); ++index)
        guards[index].setAnotherCopyRunning(row.seen[index]);
    SingleCopy singleCopy({ { guards[0], activators[0] }, { guards[1], activators[1] }, { guards[2], activators[2] } });

    EXPECT_EQ(singleCopy.isAnotherCopyRunning(), row.anotherCopy);
    EXPECT_EQ(singleCopy.isAnotherCopyRunning(), row.anotherCopy) << "asked twice";
    singleCopy.bringToFront(QStringLiteral("Quote"));
    for (std::size_t index = 0; index < guards.size(); ++index) {
        EXPECT_EQ(guards[index].asked, row.asked[index]) << "guard " << index;
        EXPECT_EQ(activators[index].requests().size(), static_cast<int>(index) == row.finder ? 1 : 0)
            << "activator " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Guards, SingleCopyTest,
                         testing::Values(
                             // A copy that runs nowhere holds every guard it can reach.
                             GuardsCase { "NoCopyAnywhere", { false, false, false }, false, { 1, 1, 1 }, -1 },
                             GuardsCase { "OnTheBus", { true, false, false }, true, { 1, 0, 0 }, 0 },
                             // A copy the bus does not know (started without it): the window system brings it forward.
                             GuardsCase { "OnlyTheLockFile", { false, true, false }, true, { 1, 1, 0 }, 1 },
                             GuardsCase { "OnlyTheSelection", { false, false, true }, true, { 1, 1, 1 }, 2 },
                             GuardsCase { "EverywhereTheBusFirst", { true, true, true }, true, { 1, 0, 0 }, 0 }),
                         [](const testing::TestParamInfo<GuardsCase>& row) { return std::string(row.param.name); });

} // namespace aphorel
