/*
 * Checks that tryStep skips only the failing step and turns each kind of exception into the right
 * number, and that Failure fills in standard descriptions.
 */
#include "stepbystep.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace aphorel {

TEST(StepByStep, AFailedStepIsSkippedAndTheNextRuns)
{
    QStringList done;
    const auto first = tryStep([&] { done << "first"; });
    // The throw comes first, so "second" is never recorded and the failure keeps number 13.
    const auto second = tryStep([&] {
        throw Failure(Failure::TypeMismatch);
        done << "second";
    });
    const auto third = tryStep([&] { done << "third"; });

    EXPECT_EQ(done, (QStringList { "first", "third" }));
    EXPECT_FALSE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->number(), 13);
    EXPECT_EQ(second->description(), "Type mismatch");
    EXPECT_FALSE(third.has_value());
}

struct ThrownCase {
    const char* name;
    // A plain function pointer, turned into the std::function tryStep takes.
    void (*step)();
    int number;
};

class TryStepTest : public testing::TestWithParam<ThrownCase> { };

TEST_P(TryStepTest, EveryExceptionBecomesANumberedFailure)
{
    const auto failure = tryStep(GetParam().step);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), GetParam().number);
    EXPECT_FALSE(failure->description().isEmpty());
}

// A Failure keeps its number, 9 included though it has no standard text; std::bad_alloc becomes 7
// and any other exception 51.
INSTANTIATE_TEST_SUITE_P(Thrown, TryStepTest,
                         testing::Values(ThrownCase { "Failure", [] { throw Failure(260); }, 260 },
                                         ThrownCase { "FailureWithText",
                                                      [] { throw Failure(9, "Subscript out of range"); }, 9 },
                                         ThrownCase { "OutOfMemory", [] { throw std::bad_alloc(); }, 7 },
                                         ThrownCase { "OtherException", [] { throw std::runtime_error("bug"); }, 51 }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Failure, StandardNumbersHaveTheirOwnDescriptions)
{
    EXPECT_EQ(Failure(326).description(), "Resource with this identifier not found");
    EXPECT_EQ(Failure(7).description(), "Out of memory");
    // A description given by the thrower wins over the table.
    EXPECT_EQ(Failure(13, "custom").description(), "custom");
    // what() joins number and description with a colon and a space.
    EXPECT_STREQ(Failure(13).what(), "13: Type mismatch");
}

} // namespace aphorel
