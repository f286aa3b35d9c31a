/*
 * Checks the mask and surround strips, which hold eight 64 x 64 frames side by side, one per gaze;
 * white mask pixels mark the eye opening. openingBounds and openingArea measure one frame's white
 * pixels, and the fixture loads both strips afresh for each test. The tests keep each opening
 * inside its frame, compare openings between gazes, and require the surround to be black under
 * each opening and mostly green across the shown columns.
 */
#include "artimages.h"

#include <gtest/gtest.h>

#include <QRect>

namespace glowerbox {

namespace {
QRect openingBounds(const QImage& masks, int gaze)
{
    // The rect starts null, and uniting 1 x 1 rects grows it to the smallest box that holds every
    // white pixel. It stays empty when there is none, which EveryOpeningLiesInsideItsFrame checks
    // first.
    QRect bounds;
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < FrameSize; ++x) {
            if (masks.pixel(gaze * FrameSize + x, y) == White)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int openingArea(const QImage& masks, int gaze)
{
    int area = 0;
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < FrameSize; ++x)
            area += masks.pixel(gaze * FrameSize + x, y) == White;
    }
    return area;
}

class EyeFramesTest : public testing::Test {
protected:
    QImage m_masks = loadArt(QStringLiteral("masks.png"));
    QImage m_surrounds = loadArt(QStringLiteral("surrounds.png"));
};

TEST_F(EyeFramesTest, MasksArePureBlackAndWhite)
{
    for (int y = 0; y < m_masks.height(); ++y) {
        for (int x = 0; x < m_masks.width(); ++x) {
            const QRgb pixel = m_masks.pixel(x, y);
            ASSERT_TRUE(pixel == Black || pixel == White) << "(" << x << ", " << y << ")";
        }
    }
}

TEST_F(EyeFramesTest, EveryOpeningLiesInsideItsFrame)
{
    for (int gaze = 0; gaze < GazeCount; ++gaze) {
        const QRect bounds = openingBounds(m_masks, gaze);
        ASSERT_FALSE(bounds.isEmpty()) << "gaze " << gaze << " has no opening";
        EXPECT_GE(bounds.left(), 17) << "gaze " << gaze;
        EXPECT_LE(bounds.right(), 45) << "gaze " << gaze;
        EXPECT_GE(bounds.top(), 14) << "gaze " << gaze;
        EXPECT_LE(bounds.bottom(), 49) << "gaze " << gaze;
    }
}

TEST_F(EyeFramesTest, SideGazesLeaveRoomForTheShiftedEyeball)
{
    // An eyeball shifted 10 to the right leaves frame columns 8..17 uncovered, shifted 10 to
    // the left it leaves 46..55.
    for (const int gaze : { 1, 2 })
        EXPECT_GE(openingBounds(m_masks, gaze).left(), 18) << "gaze " << gaze;
    // Gazes 5 and 6 must end by column 45, before column 46, where a left-shifted eyeball stops
    // covering.
    for (const int gaze : { 5, 6 })
        EXPECT_LE(openingBounds(m_masks, gaze).right(), 45) << "gaze " << gaze;
}

TEST_F(EyeFramesTest, UpwardGazesOpenWideAndDownwardOnesNarrow)
{
    for (const int up : { 0, 7 }) {
        for (const int down : { 3, 4 }) {
            // A smaller top means the opening reaches higher in the frame.
            EXPECT_LT(openingBounds(m_masks, up).top(), openingBounds(m_masks, down).top())
                << "gaze " << up << " against " << down;
            EXPECT_GT(openingArea(m_masks, up), openingArea(m_masks, down)) << "gaze " << up << " against " << down;
        }
    }
}

TEST_F(EyeFramesTest, SideGazesTiltTowardTheirSide)
{
    // Mirror pairs look the same way seen in a mirror: the opening's middle lies on its side.
    auto middle = [this](int gaze) { return openingBounds(m_masks, gaze).center().x(); };
    for (const int right : { 1, 2 })
        EXPECT_GT(middle(right), middle(7 - right)) << "gaze " << right << " against " << 7 - right;
}

TEST_F(EyeFramesTest, SurroundIsBlackWhereverTheMaskOpens)
{
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < GazeCount * FrameSize; ++x) {
            // This spans the whole strip width, not just the shown columns.
            if (m_masks.pixel(x, y) == White) {
                ASSERT_EQ(m_surrounds.pixel(x, y), Black) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(EyeFramesTest, SurroundIsTheFaceAndNotBlackAroundTheOpening)
{
    // SRCAND then SRCPAINT shows the surround wherever the mask is black; a black surround
    // there would punch a hole into the face.
    for (int gaze = 0; gaze < GazeCount; ++gaze) {
        int green = 0;
        for (int y = 0; y < FrameSize; ++y) {
            for (int x = FirstShownColumn; x <= LastShownColumn; ++x)
                green += m_surrounds.pixel(gaze * FrameSize + x, y) == 0xFF008000;
        }
        EXPECT_GT(green, 48 * 64 / 2) << "gaze " << gaze;
    }
}
} // namespace

} // namespace glowerbox
