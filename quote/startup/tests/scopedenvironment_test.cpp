// Qt's platform set for the viewer's own start-up and put back afterwards, so that the programs
// it starts get the environment it was given: unset stays unset, empty stays empty.
#include "scopedenvironment.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace aphorel {

namespace {

constexpr const char* Variable = "APHOREL_SCOPED_ENVIRONMENT_TEST";

struct BeforeCase {
    const char* name;
    std::optional<QByteArray> before;
};

void PrintTo(const BeforeCase& row, std::ostream* out)
{
    *out << row.name;
}

std::optional<QByteArray> current()
{
    return qEnvironmentVariableIsSet(Variable) ? std::optional(qgetenv(Variable)) : std::nullopt;
}

void setBefore(const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(Variable, *value);
    else
        qunsetenv(Variable);
}

class ScopedEnvironmentTest : public testing::TestWithParam<BeforeCase> { };

} // namespace

TEST_P(ScopedEnvironmentTest, PutsBackWhatWasThereWhetherRestoredOrGone)
{
    setBefore(GetParam().before);
    {
        ScopedEnvironment environment;
        environment.set(Variable, "xcb");
        // Set twice, as two choices for Qt may be: the first value before is what comes back.
        environment.set(Variable, "wayland");
        EXPECT_EQ(current(), std::optional<QByteArray>("wayland"));
        environment.restore();
        EXPECT_EQ(current(), GetParam().before);
        environment.set(Variable, "offscreen");
    }
    EXPECT_EQ(current(), GetParam().before) << "when the object goes";
    qunsetenv(Variable);
}

INSTANTIATE_TEST_SUITE_P(Before, ScopedEnvironmentTest,
                         testing::Values(BeforeCase { "Unset", std::nullopt }, BeforeCase { "Empty", QByteArray("") },
                                         BeforeCase { "Set", QByteArray("wayland;xcb") }),
                         [](const testing::TestParamInfo<BeforeCase>& row) { return std::string(row.param.name); });

} // namespace aphorel
