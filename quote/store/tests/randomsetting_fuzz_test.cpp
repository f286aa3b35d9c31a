// The stored random-mode text against a large generated table and a long run of random texts.
//
// What the viewer takes for each class of stored text:
//   - a number: blanks or tabs around it, an optional sign, decimal digits with an optional
//     point (".5" and "1." count), an optional exponent ("1e3", "2E-4"). Non-zero is on, zero in
//     any spelling ("-0", "0.0", "0e99", "000") is off. This is what a user writing a number by
//     hand expects; VB-style "&H10", C-style "0x10", thousands separators ("1,000"), "inf",
//     "nan" and values beyond the range of a double ("1e400", "1e-400") are not numbers here.
//   - the words True and False in any letter case, with blanks or tabs around them.
//   - anything else, the empty text and blanks alone included: a type mismatch.
#include "quoteselection.h"

#include <gtest/gtest.h>

#include "randomsettingreading.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace aphorel {

namespace {

// The rule above, stated independently of the parser: a regular expression for the shape and
// strtod for the value.
Reading expectedReading(const std::string& stored)
{
    static const std::regex word("[ \t]*(true|false)[ \t]*", std::regex::icase);
    static const std::regex number("[ \t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*");
    std::smatch match;
    if (std::regex_match(stored, match, word))
        return match[1].length() == 4 ? Reading::On : Reading::Off;
    if (!std::regex_match(stored, number))
        return Reading::Mismatch;
    errno = 0;
    const double value = std::strtod(stored.c_str(), nullptr);
    // glibc also flags results that fall into the subnormal range; those are still numbers.
    if (errno == ERANGE && (value == 0 || std::isinf(value)))
        return Reading::Mismatch;
    return value != 0 ? Reading::On : Reading::Off;
}

std::string printable(std::string_view text)
{
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            shown += c;
        } else {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        }
    }
    return shown + "\"";
}

struct Row {
    std::string stored;
    Reading reading;
};

// Every spelling a number, a word or a near miss can take around it.
std::vector<std::string> surroundings(const std::string& core)
{
    return { core, " " + core, core + " ", "  " + core + "  ", "\t" + core, core + "\t", " \t" + core + "\t " };
}

std::vector<Row> numberRows()
{
    const std::vector<std::pair<std::string, Reading>> numbers = {
        { "0", Reading::Off },
        { "00", Reading::Off },
        { "000000000000000000000000", Reading::Off },
        { "-0", Reading::Off },
        { "+0", Reading::Off },
        { "0.0", Reading::Off },
        { "-0.0", Reading::Off },
        { ".0", Reading::Off },
        { "0.", Reading::Off },
        { "0e0", Reading::Off },
        { "0e99", Reading::Off },
        { "0E-99", Reading::Off },
        { "0e400", Reading::Off },
        { "-0e400", Reading::Off },
        { "1", Reading::On },
        { "-1", Reading::On },
        { "+1", Reading::On },
        { "2", Reading::On },
        { "10", Reading::On },
        { "32767", Reading::On },
        { "-32768", Reading::On },
        { "32768", Reading::On },
        { "65536", Reading::On },
        { "-65537", Reading::On },
        { "4294967296", Reading::On },
        { "99999999999999999999999999999999", Reading::On },
        { "0.5", Reading::On },
        { "-.5", Reading::On },
        { ".5", Reading::On },
        { "1.", Reading::On },
        { "0.000001", Reading::On },
        { "1e3", Reading::On },
        { "1E3", Reading::On },
        { "1e+3", Reading::On },
        { "1e-3", Reading::On },
        { "-2.5E-7", Reading::On },
        { "1e308", Reading::On },
        { "-1.7976931348623157e308", Reading::On },
        { "4.9e-324", Reading::On },
        { "1e-310", Reading::On },
        { "000001", Reading::On },
        { "1e400", Reading::Mismatch },
        { "-1e400", Reading::Mismatch },
        { "1e-400", Reading::Mismatch },
        { "1" + std::string(400, '0'), Reading::Mismatch },
        { "0." + std::string(400, '0') + "1", Reading::Mismatch },
    };
    std::vector<Row> rows;
    for (const auto& [number, reading] : numbers)
        for (const std::string& stored : surroundings(number))
            rows.push_back({ stored, reading });
    return rows;
}

// "true" and "false" in each of their 16 and 32 letter-case spellings.
std::vector<Row> wordRows()
{
    std::vector<Row> rows;
    for (const auto& [word, reading] :
         { std::pair { std::string("true"), Reading::On }, std::pair { std::string("false"), Reading::Off } }) {
        for (unsigned mask = 0; mask < (1u << word.size()); ++mask) {
            std::string spelling = word;
            for (std::size_t index = 0; index < word.size(); ++index)
                if (mask & (1u << index))
                    spelling[index] = static_cast<char>(std::toupper(static_cast<unsigned char>(spelling[index])));
            for (const std::string& stored : surroundings(spelling))
                rows.push_back({ stored, reading });
        }
    }
    return rows;
}

std::vector<Row> mismatchRows()
{
    const std::vector<std::string> nearMisses = {
        "yes",
        "no",
        "on",
        "off",
        "y",
        "t",
        "f",
        "tru",
        "fals",
        "truee",
        "ttrue",
        "true1",
        "1true",
        "true false",
        "-true",
        "+false",
        "#true",
        "\"true\"",
        "'1'",
        "\"-1\"",
        "-",
        "+",
        ".",
        "-.",
        "+.",
        "e",
        "e3",
        ".e3",
        "1e",
        "1e+",
        "1e-",
        "1ee3",
        "1e3.5",
        "1.2.3",
        "..1",
        "--1",
        "+-1",
        "-+1",
        "- 1",
        "1 0",
        "1,0",
        "1,000",
        "1_000",
        "1'000",
        "0x10",
        "0X1F",
        "&H10",
        "&h0",
        "&O7",
        "0b1",
        "1h",
        "1d",
        "1f",
        "1L",
        "$1",
        "1%",
        "inf",
        "-inf",
        "infinity",
        "nan",
        "NaN",
        "-nan",
        "1\n",
        "\n1",
        "1\r",
        "\r\n",
        "\v1",
        "1\f",
        "\xc2\xa0"
        "1",
        "1\xc2\xa0",
        "\xef\xbc\x91",
        "\xd9\xa1",
        "\xff",
        std::string("1\0", 2),
        std::string("\0", 1),
        std::string("\0"
                    "1",
                    2),
        std::string(1000, '1') + "x",
        std::string(1000, ' ') + "-",
    };
    std::vector<Row> rows;
    for (const std::string& core : nearMisses)
        for (const std::string& stored : surroundings(core))
            rows.push_back({ stored, Reading::Mismatch });
    // Nothing at all, and blanks alone, are not numbers either.
    for (const char* blanks : { "", " ", "  ", "\t", " \t ", "\t\t" })
        rows.push_back({ blanks, Reading::Mismatch });
    return rows;
}

void checkRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        EXPECT_EQ(nameOf(readingOf(row.stored)), nameOf(row.reading)) << "stored " << printable(row.stored);
        // The table and the independent statement of the rule agree, so the random run below
        // checks the same rule.
        EXPECT_EQ(nameOf(expectedReading(row.stored)), nameOf(row.reading)) << "rule for " << printable(row.stored);
    }
}

} // namespace

TEST(RandomSettingTable, NumbersAreOnWhenNotZero)
{
    checkRows(numberRows());
}

TEST(RandomSettingTable, TrueAndFalseInAnyLetterCase)
{
    checkRows(wordRows());
}

TEST(RandomSettingTable, EverythingElseIsATypeMismatch)
{
    checkRows(mismatchRows());
}

// Texts drawn from the characters that matter to the rule, and now and then any byte, so that
// near misses of every kind come up; a fixed seed keeps a failure reproducible.
TEST(RandomSettingFuzz, RandomTextsFollowTheRule)
{
    static const std::string alphabet = "0123456789+-.eE \ttTrRuUfFaAlLsSxXhH&,_\"'\n\r";
    std::mt19937 engine(20260512);
    int counts[3] = {};
    for (int round = 0; round < 200000; ++round) {
        const unsigned length = engine() % 14;
        std::string stored;
        for (unsigned index = 0; index < length; ++index) {
            const unsigned pick = engine() % 64;
            if (pick == 0)
                stored += static_cast<char>(engine() & 0xff);
            else if (pick == 1)
                stored += (engine() % 2) ? "true" : "False";
            else
                stored += alphabet[engine() % alphabet.size()];
        }
        const Reading reading = readingOf(stored);
        ++counts[static_cast<int>(reading)];
        ASSERT_EQ(nameOf(reading), nameOf(expectedReading(stored)))
            << "stored " << printable(stored) << " in round " << round;
    }
    // The run only proves something if each class came up often.
    EXPECT_GT(counts[static_cast<int>(Reading::On)], 1000);
    EXPECT_GT(counts[static_cast<int>(Reading::Off)], 100);
    EXPECT_GT(counts[static_cast<int>(Reading::Mismatch)], 1000);
}

// Long texts of digits: the parser never reads past the text or takes ages on it.
TEST(RandomSettingFuzz, LongDigitRunsAreReadWhole)
{
    std::mt19937 engine(7);
    for (int round = 0; round < 2000; ++round) {
        std::string stored(1 + engine() % 300, '0');
        for (char& digit : stored)
            digit = static_cast<char>('0' + engine() % ((round % 3 == 0) ? 1 : 10));
        if (round % 5 == 0)
            stored.insert(engine() % stored.size(), ".");
        if (round % 7 == 0)
            stored += "e" + std::to_string(static_cast<int>(engine() % 700) - 350);
        ASSERT_EQ(nameOf(readingOf(stored)), nameOf(expectedReading(stored))) << "stored " << printable(stored);
    }
}

} // namespace aphorel
