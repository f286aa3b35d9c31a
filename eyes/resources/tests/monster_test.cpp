/*
 * Checks the monster picture against the window outlines. windowShape turns each outline into a
 * QRegion, and MonsterTest's member initialisers load the picture and both regions afresh for
 * every test. The tests scan pixels: black outside the plate, paint close to every outline rim,
 * and colour counts in fixed boxes for the scroll, the teeth and the eyes. FaceAcrossCellsTest
 * builds a lid map in SetUp from the gaze masks, then compares the frames meant for the eye cells
 * with the picture wherever no lid can reach.
 */
#include "artimages.h"
#include "outlines.h"

#include <gtest/gtest.h>

#include <QPolygon>
#include <QRegion>

namespace glowerbox {

namespace {
// Builds the region a window of this outline would cover, so the tests can ask whether a pixel
// lies inside that window.
template <size_t Count>
QRegion windowShape(const std::array<OutlinePoint, Count>& outline)
{
    QPolygon polygon;
    for (const OutlinePoint& point : outline)
        polygon << QPoint(point.x, point.y);
    // With WindingFill, a point counts as inside when the polygon winds round it at all, so points
    // under an overlapping part of the outline are still covered.
    return QRegion(polygon, Qt::WindingFill);
}

class MonsterTest : public testing::Test {
protected:
    QImage m_monster = loadArt(QStringLiteral("monster.png"));
    QRegion m_head = windowShape(HeadShape);
    QRegion m_plate = windowShape(PlateShape);
};

// ASSERT_EQ stops at the first stray pixel and names its coordinates, rather than flooding the log
// with every pixel of a wrong background.
TEST_F(MonsterTest, IsBlackOutsideThePlateOutline)
{
    for (int y = 0; y < m_monster.height(); ++y) {
        for (int x = 0; x < m_monster.width(); ++x) {
            if (!m_plate.contains(QPoint(x, y))) {
                ASSERT_EQ(m_monster.pixel(x, y), Black) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(MonsterTest, PaintingReachesEveryOutline)
{
    // Only a one-pixel dark rim may separate the painting from the edge of either shape: a
    // wider black margin would show as a black band round the window.
    for (const QRegion* shape : { &m_head, &m_plate }) {
        for (int y = 0; y < m_monster.height(); ++y) {
            for (int x = 0; x < m_monster.width(); ++x) {
                const QPoint point(x, y);
                // A rim pixel lies inside the shape and has at least one of its four direct
                // neighbours outside it.
                const bool onRim = shape->contains(point)
                    && (!shape->contains(QPoint(x - 1, y)) || !shape->contains(QPoint(x + 1, y))
                        || !shape->contains(QPoint(x, y - 1)) || !shape->contains(QPoint(x, y + 1)));
                if (!onRim)
                    continue;
                bool paintedNearby = false;
                // The search covers the 5 by 5 block centred on the rim pixel, the rim pixel
                // included, and stops at the first painted pixel inside the shape.
                for (int dy = -2; dy <= 2 && !paintedNearby; ++dy) {
                    for (int dx = -2; dx <= 2 && !paintedNearby; ++dx) {
                        const QPoint near(x + dx, y + dy);
                        paintedNearby = shape->contains(near) && m_monster.pixel(near) != Black;
                    }
                }
                // EXPECT rather than ASSERT, so every bare stretch of rim is reported in one run.
                EXPECT_TRUE(paintedNearby)
                    << "(" << x << ", " << y << ") of the " << (shape == &m_head ? "head" : "plate") << " outline";
            }
        }
    }
}

TEST_F(MonsterTest, HoldsAYellowScrollBelowTheChin)
{
    int scroll = 0;
    int yellow = 0;
    // The box spans columns 55 to 135 and rows 170 to 210, and only the part inside the plate but
    // outside the head counts as scroll.
    for (int y = 170; y <= 210; ++y) {
        for (int x = 55; x <= 135; ++x) {
            if (m_head.contains(QPoint(x, y)) || !m_plate.contains(QPoint(x, y)))
                continue;
            ++scroll;
            yellow += m_monster.pixel(x, y) == 0xFFFFFF00;
        }
    }
    // Fails with a clear message when the outlines leave nothing of the box, before the yellow
    // count is judged.
    ASSERT_GT(scroll, 0);
    // More than half of the counted pixels must be exactly opaque yellow (0xFFFFFF00 in QRgb's
    // ARGB order); for example, 300 counted pixels need at least 151 yellow ones.
    EXPECT_GT(yellow, scroll / 2);
}

TEST_F(MonsterTest, GrinsWithTeethBetweenTheEyesAndTheChin)
{
    int teeth = 0;
    // Rows 113 to 164 and columns 0 to 190; only pixels that are both inside the head and exactly
    // White count as teeth.
    for (int y = 113; y < 165; ++y) {
        for (int x = 0; x < 191; ++x)
            teeth += m_head.contains(QPoint(x, y)) && m_monster.pixel(x, y) == White;
    }
    EXPECT_GT(teeth, 100);
}

TEST_F(MonsterTest, LooksOutOfBothCellsWithYellowRedVeinedEyes)
{
    for (const int cellLeft : CellLefts) {
        int yellow = 0;
        int red = 0;
        // Each cell is a 48 by 64 block starting at (cellLeft, CellTop); both counts need exact
        // opaque yellow or red values, so blended pixels never count.
        for (int y = CellTop; y < CellTop + 64; ++y) {
            for (int x = cellLeft; x < cellLeft + 48; ++x) {
                yellow += m_monster.pixel(x, y) == 0xFFFFFF00;
                red += m_monster.pixel(x, y) == 0xFFFF0000;
            }
        }
        EXPECT_GT(yellow, 150) << "cell at " << cellLeft;
        EXPECT_GT(red, 20) << "cell at " << cellLeft;
    }
}

// The frames copied into the cells must carry on the face around them. Only the lids right
// round an opening change with the gaze (they follow the eyeball); they stay within LidReach
// pixels of the openings, and everything beyond them is the monster's own face.
constexpr int LidReach = 5;

class FaceAcrossCellsTest : public MonsterTest {
protected:
    // Runs after MonsterTest's member initialisers, so the picture and regions are already loaded
    // when the lid map is built.
    void SetUp() override
    {
        // The masks hold one FrameSize-wide frame per gaze, side by side, so gaze g starts at
        // column g * FrameSize.
        const QImage masks = loadArt(QStringLiteral("masks.png"));
        for (int y = 0; y < FrameSize; ++y) {
            for (int x = 0; x < FrameSize; ++x) {
                bool near = false;
                for (int gaze = 0; gaze < GazeCount && !near; ++gaze) {
                    for (int dy = -LidReach; dy <= LidReach && !near; ++dy) {
                        for (int dx = -LidReach; dx <= LidReach && !near; ++dx) {
                            const int mx = x + dx;
                            const int my = y + dy;
                            // The bounds check keeps the neighbourhood inside one frame; without
                            // it a pixel near a frame's edge would read the next gaze's mask.
                            near = mx >= 0 && my >= 0 && mx < FrameSize && my < FrameSize
                                && masks.pixel(gaze * FrameSize + mx, my) == White;
                        }
                    }
                }
                // True when a White mask pixel of any gaze lies within LidReach pixels in both x
                // and y, so the pixel may change as the lids follow the eyeball.
                m_lids[y][x] = near;
            }
        }
    }

    // Frame pixel (x, y) of an image copied into the cell at cellLeft equals the monster's.
    void expectFaceMatches(const QImage& frames, int frame, const char* what)
    {
        for (const int cellLeft : CellLefts) {
            for (int y = 0; y < FrameSize; ++y) {
                for (int x = FirstShownColumn; x <= LastShownColumn; ++x) {
                    if (m_lids[y][x])
                        continue;
                    // Frame column FirstShownColumn lands on cellLeft; for example, frame column
                    // FirstShownColumn + 3 is compared with window column cellLeft + 3.
                    const QPoint window(cellLeft + x - FirstShownColumn, CellTop + y);
                    // A fatal failure inside this helper returns only from the helper; the calling
                    // test goes on to the next frame.
                    ASSERT_EQ(frames.pixel(frame * FrameSize + x, y), m_monster.pixel(window))
                        << what << " " << frame << " at frame (" << x << ", " << y << ") in the cell at " << cellLeft;
                }
            }
        }
    }

    // Value-initialised to false; SetUp overwrites every entry before any test reads it.
    bool m_lids[FrameSize][FrameSize] {};
};

TEST_F(FaceAcrossCellsTest, LidsKeepClearOfTheCellBorders)
{
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = FirstShownColumn; x <= LastShownColumn; ++x) {
            // The band is two pixels deep on each side of the shown area, so expectFaceMatches
            // always compares the pixels along each cell border.
            const bool border = y < 2 || y >= FrameSize - 2 || x < FirstShownColumn + 2 || x > LastShownColumn - 2;
            if (border) {
                ASSERT_FALSE(m_lids[y][x]) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(FaceAcrossCellsTest, SurroundsContinueTheFace)
{
    const QImage surrounds = loadArt(QStringLiteral("surrounds.png"));
    // Every gaze frame must match, since any of them may end up in the cells.
    for (int gaze = 0; gaze < GazeCount; ++gaze)
        expectFaceMatches(surrounds, gaze, "surround");
}

TEST_F(FaceAcrossCellsTest, ClosedEyeContinuesTheFace)
{
    expectFaceMatches(loadArt(QStringLiteral("closed.png")), 0, "closed eye");
}

TEST_F(FaceAcrossCellsTest, BothCellsOfThePictureAreAlike)
{
    // One set of frames serves both eyes, so the picture's cells must agree pixel for pixel.
    for (int y = CellTop; y < CellTop + 64; ++y) {
        // CellLefts[0] and CellLefts[1] are compared pixel by pixel over the same 48 by 64 block
        // used by the eye test.
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(m_monster.pixel(CellLefts[0] + x, y), m_monster.pixel(CellLefts[1] + x, y))
                << "(" << x << ", " << y << ")";
    }
}
} // namespace

} // namespace glowerbox
