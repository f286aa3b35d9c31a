/*
 * Checks ReportError against a table of error numbers, using RecordingMessageBoxes to capture what
 * it shows. A number with a message gives exactly one Stop box titled "Warning!" whose text joins
 * message, number and description with carriage returns, and the call answers 0. A number without
 * one shows nothing and answers -1, including negative numbers and numbers whose low 16 bits alone
 * would match. A last test makes the box itself throw and still expects 0.
 */
#include "errorreporter.h"

#include "failure.h"
#include "recordingmessageboxes.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <string>

namespace aphorel {

struct ReportCase {
    const char* name;
    int number;
    const char* message; // nullptr: not reported
};

class ReportErrorTest : public testing::TestWithParam<ReportCase> { };

TEST_P(ReportErrorTest, ShowsTheRowsMessageNumberAndDescription)
{
    const ReportCase& row = GetParam();
    RecordingMessageBoxes boxes;
    // The description is fixed so the expected box text depends only on the row.
    const std::int16_t result = ReportError(Failure(row.number, "what went wrong"), boxes);
    if (!row.message) {
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        return;
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    const RecordingMessageBoxes::Box& box = boxes.boxes().first();
    EXPECT_EQ(box.title, "Warning!");
    EXPECT_EQ(box.style, MessageBoxStyle::Stop);
    // Example: the "TypeMismatch" row expects the internal message, then "\r13\r", then the
    // description.
    EXPECT_EQ(box.text, QString::fromLatin1(row.message) + "\r" + QString::number(row.number) + "\rwhat went wrong");
}

namespace {
// Several numbers share each text, and each is compared character for character with the box text.
const char* const internal = "An internal error has occured. Please close all programs and restart this program.";
const char* const memory =
    "Varid or oro Dev has ran out of memory. Please close other programs and restart this program.";
const char* const windows = "An internal error has occured. Please close all programs and restart Windows.";
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Numbers, ReportErrorTest,
    testing::Values(ReportCase { "InvalidCall", 5, internal }, ReportCase { "Overflow", 6, internal },
                    ReportCase { "TypeMismatch", 13, internal }, ReportCase { "OutOfMemory", 7, memory },
                    ReportCase { "OutOfStack", 28, memory }, ReportCase { "DrawingImage", 480, memory },
                    ReportCase { "NoTimer", 260, memory }, ReportCase { "InternalError", 51, windows },
                    ReportCase { "SubscriptOutOfRange", 9, nullptr }, ReportCase { "MissingResource", 326, nullptr },
                    ReportCase { "Negative", -13, nullptr },
                    // 65549 is 13 in its low 16 bits; it must not pass for a type mismatch.
                    ReportCase { "WiderThanSixteenBits", 65549, nullptr }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReportError, AFailingBoxStillAnswersZero)
{
    class FailingBoxes : public MessageBoxes {
    public:
        void show(const QString&, MessageBoxStyle, const QString&) override { throw Failure(7); }
    } boxes;
    // The Failure thrown from show() must be caught inside ReportError; if it escaped, the call
    // would never produce the value compared here.
    EXPECT_EQ(ReportError(Failure(13), boxes), 0);
}

} // namespace aphorel
