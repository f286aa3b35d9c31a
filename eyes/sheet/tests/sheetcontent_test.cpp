/*
 * Checks the sheet library's text resources with GoogleTest. The order form is rebuilt line by
 * line from local helpers and compared byte for byte with BuildOrderForm, then checked for width,
 * line breaks and its payee ending. The numbered strings from LoadEyesString are checked for CR LF
 * breaks, ASCII bytes, exact wording or length, and for strings five to eight joining into the
 * form. Unscramble is tested on a table of small cases and on the two stored about texts. The
 * built library file is then read to confirm it holds only the stored form of those texts.
 */
#include "eyesbuildsettings.h"
#include "orderform.h"
#include "scrambledtext.h"
#include "stringtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace glowerbox {

namespace {

// Count must be zero or more; zero yields an empty string.
std::string runOf(char character, int count)
{
    return std::string(static_cast<std::size_t>(count), character);
}

// Puts CR LF between lines but none after the last, so {"a", "", "b"} gives "a\r\n\r\nb". The
// shape test requires this, since the form must not end with CR LF.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Splits only on CR LF pairs, so a lone CR or LF stays inside a line. The remainder is always
// pushed: "a\r\nb\r\n" gives {"a", "b", ""}, and an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each search resumes just past the previous pair, so two adjacent pairs produce an empty line
    // between them.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The 48 lines of the order form, written out from its line table.
std::vector<std::string> expectedOrderFormLines()
{
    // The dash line below is sized from the title, which the shape test also checks.
    const std::string title = "Ordering Personalized copies of Glowerkin '95";
    const std::string gotFrom = "I got Glowerkin '95 from:";
    // For 1 this gives "(1)", 25 underscores and 9 spaces, so "( )Yes" starts at column 37.
    // Sixteen characters of text and 10 underscores then end the line at column 63.
    auto nameLine = [](int number) {
        return "(" + std::to_string(number) + ")" + runOf('_', 25) + runOf(' ', 9)
            + "( )Yes Nickname:" + runOf('_', 10);
    };
    // Thirty-seven spaces put "( )No" directly under the "( )Yes" of the name line above it.
    const std::string noLine = runOf(' ', 37) + "( )No";
    // The payee lines come from the build settings, so the expected text follows whatever the
    // build configures.
    const std::string payee = BuildSettings::PayeeName;
    // Every line ending in underscores is padded to 63 columns; the from line computes its run as
    // 63 minus its label length. For example, "Today's Date:" is 13 characters plus 50
    // underscores.
    return {
        title,
        runOf('-', static_cast<int>(title.size())),
        "Personalized copies of Glowerkin '95 are U.S.$4.00 for each ",
        "uniquely personalized copy. To order personalized copies, ",
        "please fill out the following information:",
        "",
        "Today's Date:" + runOf('_', 50),
        "",
        gotFrom + runOf('_', 63 - static_cast<int>(gotFrom.size())),
        "",
        runOf(' ', 39) + "If name does not fit,",
        runOf(' ', 2) + "Name to personalize with:" + runOf(' ', 10) + "is a nickname acceptable?",
        "",
        nameLine(1),
        noLine,
        nameLine(2),
        noLine,
        nameLine(3),
        noLine,
        "(Use the back of this page to list more names).",
        "",
        "Total Number of Copies Ordered: " + runOf('_', 6) + " x $4.00 each = " + runOf('_', 9),
        "",
        "[ ] Send my order through e-mail. My E-mail program can ",
        runOf(' ', 4) + "receive file attachments. No shipping and handling charge.",
        runOf(' ', 4),
        runOf(' ', 4) + "Email address:" + runOf('_', 45),
        "",
        "[ ] Send my order by regular mail. Shipping & handling: ",
        runOf(' ', 4) + "1-8 copies:$2; 8-16 copies:$3; 16-48 copies $4. Ship to:",
        "",
        runOf(' ', 4) + "Name:" + runOf('_', 54),
        "",
        runOf(' ', 4) + "Address:" + runOf('_', 51),
        "",
        runOf(' ', 4) + runOf('_', 59),
        "",
        runOf(' ', 4) + "City:" + runOf('_', 17) + "Country:" + runOf('_', 12) + "Zip:" + runOf('_', 13),
        "",
        runOf(' ', 4) + "Disk Size Preference: [ ] 3.5\"" + runOf(' ', 2) + "[ ] 5.25\"",
        "",
        "Payment method: [ ]Check [ ]Money Order" + runOf(' ', 3) + "Total Amount:" + runOf('_', 8),
        "",
        "Make check payable to: " + payee + ". Mail order to:",
        "",
        payee + ",",
        std::string(BuildSettings::PayeeAddressLine1) + ",",
        std::string(BuildSettings::PayeeAddressLine2) + ".",
    };
}

// Joins the three payee lines with CR LF, ending with comma, comma and period. This matches the
// last three lines of the expected form.
std::string payeeBlock()
{
    return std::string(BuildSettings::PayeeName) + ",\r\n" + BuildSettings::PayeeAddressLine1 + ",\r\n"
        + BuildSettings::PayeeAddressLine2 + ".";
}

// True when any of the three configured payee texts appears. Such lines are exempt from the width
// limit because their length depends on the build.
bool holdsPayeeText(const std::string& line)
{
    for (const char* text :
         { BuildSettings::PayeeName, BuildSettings::PayeeAddressLine1, BuildSettings::PayeeAddressLine2 }) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(OrderForm, MatchesTheLineTableByteForByte)
{
    const std::vector<std::string> expected = expectedOrderFormLines();
    // Checked first so that an edit to the table shows as a count mismatch before the long string
    // diff.
    ASSERT_EQ(expected.size(), 48u);
    EXPECT_EQ(BuildOrderForm(), joinLines(expected));
}

TEST(OrderForm, KeepsTheShapeOfAPrintableForm)
{
    const std::string form = BuildOrderForm();
    const std::vector<std::string> lines = splitLines(form);

    // Stops the test before lines[1] is indexed on a short form.
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_LE(form.size(), OrderFormMaximumLength);
    // An embedded zero byte would end the text early for any reader that treats it as a C string.
    EXPECT_EQ(form.find('\0'), std::string::npos);
    EXPECT_FALSE(form.ends_with("\r\n"));
    EXPECT_EQ(lines[1].size(), lines[0].size());
    EXPECT_EQ(lines[1].find_first_not_of('-'), std::string::npos);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        // Only CR LF pairs break lines.
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos);
        // Underscore lines must fill exactly 63 columns; other lines may be shorter.
        if (lines[i].ends_with('_')) {
            EXPECT_EQ(lines[i].size(), 63u);
        } else if (!holdsPayeeText(lines[i])) {
            EXPECT_LE(lines[i].size(), 63u);
        }
    }
    // Ends with the same payee block the Personalize page shows.
    EXPECT_TRUE(form.ends_with("\r\n\r\n" + payeeBlock()));
    // String three must hold the payee block as a paragraph of its own, with a blank line on each
    // side.
    EXPECT_NE(std::string(LoadEyesString(3)).find("\r\n\r\n" + payeeBlock() + "\r\n\r\n"), std::string::npos);
}

TEST(OrderForm, IsStringsFiveToEightInOrder)
{
    std::string joined;
    // Concatenates ids 5, 6, 7 and 8 with nothing inserted between them.
    for (int id = 5; id <= 8; ++id)
        joined += LoadEyesString(id);
    EXPECT_EQ(BuildOrderForm(), joined);
    EXPECT_TRUE(LoadEyesString(5).ends_with("\r\n\r\n"));
    EXPECT_TRUE(LoadEyesString(6).ends_with("\r\n\r\n"));
    // String seven ends with one CR LF and string eight starts with one. The blank line at that
    // boundary therefore spans the two strings.
    EXPECT_TRUE(LoadEyesString(7).ends_with("\r\n") && !LoadEyesString(7).ends_with("\r\n\r\n"));
    EXPECT_TRUE(LoadEyesString(8).starts_with("\r\n") && !LoadEyesString(8).starts_with("\r\n\r\n"));
}

TEST(StringTable, EveryTextBreaksLinesWithCrLfAndFitsItsLoadBuffer)
{
    // Ids 1 to 8 must all exist, while ids 0 and 9 are checked below to return empty text.
    for (int id = 1; id <= 8; ++id) {
        SCOPED_TRACE("string " + std::to_string(id));
        const std::string text(LoadEyesString(id));
        EXPECT_FALSE(text.empty());
        // The bound is strict: a text of exactly 1024 bytes fails.
        EXPECT_LT(text.size(), 1024u);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                // Every CR must be followed by LF and every LF preceded by CR. A stray break in
                // either direction fails and reports its offset.
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "at " << i;
            }
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
            }
            // Only 7-bit ASCII bytes are allowed.
            EXPECT_TRUE(static_cast<unsigned char>(text[i]) < 0x80) << "at " << i;
        }
    }
    EXPECT_TRUE(LoadEyesString(0).empty());
    EXPECT_TRUE(LoadEyesString(9).empty());
}

TEST(StringTable, GreetingAndOfferStandWordForWord)
{
    EXPECT_EQ(LoadEyesString(4),
              "Delight a Child !! Surprise an Adult !! Be the envy of all your friends !! Or just "
              "indulge yourself !! \r\n\r\nOrder a personalized copy of Glowerkin '95 today !!"
              "\r\n\r\n");
    const std::vector<std::string> paragraphs {
        "If you (or your kids) are really enjoying Glowerkin '95, consider obtaining "
        "individually personalized copies of Glowerkin '95. Glowerkin '95 is the perfect "
        "low-cost hi-tech gift for the 90's and beyond.",
        "Personalized copies of Glowerkin '95 are only U.S.$ 4.00 each. There is a $2.00 "
        "shipping and handling fee for orders sent by snail-mail. You can save the $2.00 fee if "
        "you choose to recieve your personalized copies by e-mail.",
        "Click on the button below to view an order form. Print out and send the form or just "
        "send your cheque to",
        payeeBlock(),
        "with the following information:\r\n(1) Your return address or email address.\r\n(2) "
        "Number of copies ordered with a list of names to personalize with.\r\n(3) Disk size "
        "preference (3.5 inch or 5-1/4 inch), if applicable.",
        "What are you waiting for? Get a copy for every kid in your family including yourself !",
    };
    std::string offer;
    for (const std::string& paragraph : paragraphs)
        offer += (offer.empty() ? "" : "\r\n\r\n") + paragraph;
    EXPECT_EQ(LoadEyesString(3), offer);
}

TEST(StringTable, GameTextsHaveTheirLengthsAndShape)
{
    const std::string description(LoadEyesString(1));
    // The length is pinned exactly. The three split entries below are text, an empty line and
    // text.
    EXPECT_EQ(description.size(), 420u);
    EXPECT_FALSE(description.ends_with("\n"));
    EXPECT_NE(description.find("Tumbrix"), std::string::npos);
    // Two paragraphs.
    EXPECT_EQ(splitLines(description).size(), 3u);

    const std::string places(LoadEyesString(2));
    EXPECT_EQ(places.size(), 636u);
    // The text must open with two line breaks, so it reads as a continuation of whatever precedes
    // it.
    EXPECT_TRUE(places.starts_with("\r\n\r\nDownload the free version from:\r\n\r\n"));
    EXPECT_TRUE(places.ends_with("\r\n"));
    const std::vector<std::string> lines = splitLines(places);
    // 2 empty, heading, empty, 8 places, empty, advice, and the empty rest after the last break.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_TRUE(lines[12].empty());
    EXPECT_NE(lines[13].find("Tumbrix"), std::string::npos);
    // Seven internet addresses, all on names reserved for examples.
    const std::regex address(R"(^(ftp|http)://([a-z.]+)/)");
    int addresses = 0;
    for (int i = 4; i < 12; ++i) {
        std::smatch match;
        if (std::regex_search(lines[i], match, address)) {
            ++addresses;
            const std::string host = match[2];
            EXPECT_TRUE(host.ends_with("example.com") || host.ends_with("example.net") || host.ends_with("example.org"))
                << host;
        }
    }
    // Exactly seven of the eight place lines must carry an address.
    EXPECT_EQ(addresses, 7);
}

// Name labels the generated test; stored is the input to Unscramble and plain is its expected
// result.
struct UnscrambleCase {
    const char* name;
    std::string stored;
    std::string plain;
};

class Unscrambling : public testing::TestWithParam<UnscrambleCase> { };

TEST_P(Unscrambling, LowersEachByteUpToTheEnd)
{
    const UnscrambleCase& example = GetParam();
    // These cases show each byte lowered by one ("Ifmmp" becomes "Hello", "!" becomes a space). A
    // byte of value one ends the result, so the text after it is dropped and a leading one yields
    // "".
    EXPECT_EQ(Unscramble(example.stored.c_str()), example.plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, Unscrambling,
                         testing::Values(UnscrambleCase { "word", "Ifmmp", "Hello" },
                                         UnscrambleCase { "empty", "", "" }, UnscrambleCase { "blank", "!", " " },
                                         UnscrambleCase { "byte one ends the text", "I\x01j", "H" },
                                         UnscrambleCase { "byte one first", "\x01IJ", "" }),
                         [](const testing::TestParamInfo<UnscrambleCase>& row) {
                             std::string name = row.param.name;
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so spaces are replaced.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(AboutTexts, AreStoredRaisedByOneWithAZeroByte)
{
    // Carries the array size separately so the trailing zero byte can be checked.
    struct Stored {
        const char* bytes;
        std::size_t size;
    };
    for (const Stored stored : { Stored { AboutNoticeText.data(), AboutNoticeText.size() },
                                 Stored { AboutClickText.data(), AboutClickText.size() } }) {
        const std::string plain = Unscramble(stored.bytes);
        // The stored size counts the trailing zero, so it is one more than the readable length.
        EXPECT_EQ(plain.size() + 1, stored.size);
        EXPECT_EQ(stored.bytes[stored.size - 1], '\0');
        // Each stored byte must be its plain byte plus one, checked position by position.
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(stored.bytes[i], plain[i] + 1) << "at " << i;
        // A readable line, not noise.
        EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](char c) { return c >= ' ' && c <= '~'; }));
    }
    // These sizes include the zero byte, leaving 53 and 21 readable characters.
    EXPECT_EQ(AboutNoticeText.size(), 54u);
    EXPECT_EQ(AboutClickText.size(), 22u);
}

TEST(AboutTexts, NeverStandInPlainFormInTheLibrary)
{
    // The library path comes from a build-defined macro, and the test stops if the file cannot be
    // opened.
    std::ifstream file(EYES_SHEET_CONTENT_LIBRARY, std::ios::binary);
    ASSERT_TRUE(file) << EYES_SHEET_CONTENT_LIBRARY;
    // Reads the whole file in binary so no bytes are translated.
    const std::string library((std::istreambuf_iterator<char>(file)), {});
    for (const char* stored : { AboutNoticeText.data(), AboutClickText.data() }) {
        // The readable form must be absent from the file while the stored bytes, searched up to
        // their zero byte, must be present.
        EXPECT_EQ(library.find(Unscramble(stored)), std::string::npos);
        EXPECT_NE(library.find(stored), std::string::npos);
    }
}

} // namespace

} // namespace glowerbox
