/*
 * Checks that GtkBridgeBlocker sets NO_AT_BRIDGE to "1" while held, and puts back the earlier
 * state on release() or on destruction. It does so for four earlier states: unset, empty, "0" and
 * "1".
 */
#include "gtkbridgeblocker.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// NO_AT_BRIDGE is the program's own only while Qt loads its platform theme: before and after,
// the environment programs started later inherit is as the user left it.

namespace aphorel {

namespace {

const char* const Variable = "NO_AT_BRIDGE";

// qEnvironmentVariableIsSet tells unset apart from empty, where qgetenv alone would give an empty
// array for both.
std::optional<QByteArray> current()
{
    return qEnvironmentVariableIsSet(Variable) ? std::optional<QByteArray>(qgetenv(Variable)) : std::nullopt;
}

void setTo(const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(Variable, *value);
    else
        qunsetenv(Variable);
}

struct BeforeCase {
    const char* name;
    std::optional<QByteArray> before;
};

void PrintTo(const BeforeCase& row, std::ostream* out)
{
    *out << row.name;
}

class GtkBridgeBlockerTest : public testing::TestWithParam<BeforeCase> {
protected:
    void SetUp() override { setTo(GetParam().before); }
    void TearDown() override { setTo(m_outside); }

private:
    // Read when the fixture is built, before SetUp() overwrites the variable, so TearDown() leaves
    // the runner's environment as it found it.
    std::optional<QByteArray> m_outside = current();
};

} // namespace

TEST_P(GtkBridgeBlockerTest, SetsTheVariableUntilReleasedThenPutsItBack)
{
    GtkBridgeBlocker blocker;
    EXPECT_EQ(current(), std::optional<QByteArray>("1"));
    blocker.release();
    EXPECT_EQ(current(), GetParam().before);
    // On a second release, the value restored by the first must stay as it is.
    blocker.release();
    EXPECT_EQ(current(), GetParam().before) << "a second release changed it again";
}

TEST_P(GtkBridgeBlockerTest, PutsItBackWhenDestroyedUnreleased)
{
    {
        GtkBridgeBlocker blocker;
    }
    EXPECT_EQ(current(), GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(Before, GtkBridgeBlockerTest,
                         testing::Values(BeforeCase { "Unset", std::nullopt }, BeforeCase { "Empty", QByteArray("") },
                                         BeforeCase { "Zero", QByteArray("0") }, BeforeCase { "One", QByteArray("1") }),
                         [](const testing::TestParamInfo<BeforeCase>& row) { return std::string(row.param.name); });

} // namespace aphorel
