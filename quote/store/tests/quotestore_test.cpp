/*
 * Checks the layout of QuoteStore's ids and the conversion applied to its texts. Each of the 32
 * quotations must have a non-empty topic, quotation and author under its three ids, and no id
 * outside those ranges may have text. Every text must stay within a length limit for its kind and
 * contain neither a caret nor a double quote, and exactly one topic word may be shared. A final
 * table feeds sample texts to ConvertToQuotations.
 */
#include "convertquotations.h"
#include "quotestore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace aphorel {

namespace {

// The optional is dereferenced without a check. This helper is only called for numbers 1 to 32,
// which the first test shows all have text.
std::string topicOf(int number)
{
    return std::string(*QuoteStore::text(static_cast<std::int16_t>(number)));
}

} // namespace

TEST(QuoteStore, HoldsAllThreeTextsOfEveryQuotation)
{
    for (int number = 1; number <= 32; ++number) {
        for (int offset : { 0, 1000, 2000 }) {
            const auto text = QuoteStore::text(static_cast<std::int16_t>(offset + number));
            ASSERT_TRUE(text.has_value()) << "id " << offset + number;
            EXPECT_FALSE(text->empty()) << "id " << offset + number;
        }
    }
}

// The probes sit just outside each range (0 and 33, 1000 and 1033, 2000 and 2033), between and
// past the ranges, and at both ends of int16.
TEST(QuoteStore, HasNoTextOutsideItsNinetySixIds)
{
    for (int id : { -1, 0, 33, 999, 1000, 1033, 1999, 2000, 2033, 3001, 32767, -32768 })
        EXPECT_FALSE(QuoteStore::text(static_cast<std::int16_t>(id)).has_value()) << "id " << id;
}

// The limits are in bytes, since size() of the text is used: 18 for topics, 193 for quotations and
// 19 for authors.
TEST(QuoteStore, TextsStayWithinTheLengthsTheWindowIsLaidOutFor)
{
    const std::map<int, std::size_t> longest { { 0, 18 }, { 1000, 193 }, { 2000, 19 } };
    for (const auto& [offset, limit] : longest) {
        for (int number = 1; number <= 32; ++number) {
            const auto text = *QuoteStore::text(static_cast<std::int16_t>(offset + number));
            EXPECT_LE(text.size(), limit) << "id " << offset + number << ": " << text;
        }
    }
}

// Scanning 1 to 2032 covers all three ranges; ids without text are simply skipped.
TEST(QuoteStore, TextsHoldNeitherCaretNorDoubleQuote)
{
    for (int id = 1; id <= 2032; ++id) {
        const auto text = QuoteStore::text(static_cast<std::int16_t>(id));
        if (!text)
            continue;
        EXPECT_EQ(text->find_first_of("^\""), std::string_view::npos) << "id " << id;
    }
}

// Counting each topic shows that exactly one topic appears more than once, that it appears exactly
// twice, and that it contains no space.
TEST(QuoteStore, ExactlyTwoTopicsShareOneWord)
{
    std::map<std::string, int> topicCounts;
    for (int number = 1; number <= 32; ++number)
        ++topicCounts[topicOf(number)];
    std::set<std::string> repeated;
    for (const auto& [topic, count] : topicCounts) {
        if (count > 1) {
            EXPECT_EQ(count, 2) << topic;
            repeated.insert(topic);
        }
    }
    EXPECT_EQ(repeated.size(), 1u);
    ASSERT_FALSE(repeated.empty());
    EXPECT_EQ(repeated.begin()->find(' '), std::string::npos) << "the shared topic is one word";
}

struct ConversionCase {
    const char* name;
    const char* stored;
    const char* shown;
};

class ConvertToQuotationsTest : public testing::TestWithParam<ConversionCase> { };

TEST_P(ConvertToQuotationsTest, TurnsEveryCaretIntoADoubleQuote)
{
    EXPECT_EQ(ConvertToQuotations(GetParam().stored), GetParam().shown);
}

// Each caret becomes a double quote wherever it stands, including inside a word or several in a
// row. Other punctuation and the empty text pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertToQuotationsTest,
    testing::Values(ConversionCase { "NoCaret", "Brevity is the soul of wit.", "Brevity is the soul of wit." },
                    ConversionCase { "Empty", "", "" }, ConversionCase { "WordBetweenCarets", "^Hello^", "\"Hello\"" },
                    ConversionCase { "CaretsOnly", "^^^", "\"\"\"" },
                    ConversionCase { "CaretInsideAWord", "a^b", "a\"b" },
                    ConversionCase { "OtherPunctuationKept", "'Tis ~ `so`", "'Tis ~ `so`" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace aphorel
