/*
 * Runs the month-name probe once per language case, each in a fresh process whose locale variables
 * come only from the row, and compares its output with the expected standalone month name. Each
 * LanguageCase row gives the variables to set, a month number and the expected text. Rows cover
 * nominative forms, right-to-left scripts and precedence: LC_TIME over LANG, LC_ALL over both.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    const char* name;
    // Inserted in order onto the cleared environment; a repeated name keeps its last value.
    std::vector<std::pair<const char*, const char*>> environment;
    int month;
    const char* expected; // UTF-8
};

void PrintTo(const LanguageCase& row, std::ostream* out)
{
    *out << row.name;
}

class MonthNameTest : public testing::TestWithParam<LanguageCase> { };

// The caption's month name is the system language's full standalone name: the nominative
// where a language declines it ("marzec", not the "marca" of a date).
TEST_P(MonthNameTest, FollowsTheLanguageOfTheEnvironment)
{
    // Every inherited locale variable is dropped first, or the host's own LC_ALL would beat each
    // row's LANG.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_MESSAGES" })
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : GetParam().environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    // The month goes as a decimal argument; the probe exits with code 2 unless it gets exactly
    // one.
    probe.start(QStringLiteral(MONTH_NAME_PROBE), { QString::number(GetParam().month) });
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0);
    // The probe writes no newline, so the output must match the expected text exactly.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()), QString::fromUtf8(GetParam().expected));
}

// Test names come from row.name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Languages, MonthNameTest,
    testing::Values(
        LanguageCase { "English", { { "LANG", "en_US.UTF-8" } }, 3, "March" },
        LanguageCase { "PlainC", { { "LANG", "C" } }, 12, "December" },
        LanguageCase { "German", { { "LANG", "de_DE.UTF-8" } }, 3, "M\xC3\xA4rz" },
        LanguageCase { "PolishNominative", { { "LANG", "pl_PL.UTF-8" } }, 3, "marzec" },
        LanguageCase { "RussianNominative", { { "LANG", "ru_RU.UTF-8" } }, 5, "\xD0\xBC\xD0\xB0\xD0\xB9" },
        LanguageCase { "FinnishNominative", { { "LANG", "fi_FI.UTF-8" } }, 3, "maaliskuu" },
        LanguageCase { "HebrewRightToLeft", { { "LANG", "he_IL.UTF-8" } }, 3, "\xD7\x9E\xD7\xA8\xD7\xA5" },
        LanguageCase { "ArabicRightToLeft", { { "LANG", "ar_EG.UTF-8" } }, 3, "\xD9\x85\xD8\xA7\xD8\xB1\xD8\xB3" },
        LanguageCase {
            "TimeCategoryBeatsLang", { { "LANG", "de_DE.UTF-8" }, { "LC_TIME", "pl_PL.UTF-8" } }, 3, "marzec" },
        LanguageCase { "LcAllBeatsEverything",
                       { { "LANG", "de_DE.UTF-8" }, { "LC_TIME", "pl_PL.UTF-8" }, { "LC_ALL", "fi_FI.UTF-8" } },
                       3,
                       "maaliskuu" }),
    [](const testing::TestParamInfo<LanguageCase>& row) { return std::string(row.param.name); });

} // namespace
