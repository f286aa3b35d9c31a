/*
 * Tests the eye pictures against the poses ComputeEyePose returns. reachablePoses samples targets
 * on circles round two centres and along vertical lines beside them, and keeps the distinct
 * (offsetX, offsetY, gaze) triples. The first test checks that a 48 x 64 eyeball placed at each
 * offset covers every white opening pixel of that gaze's mask frame. The other two check that
 * left-cell openings stop before the right eyeball's spill, and that the eyeball is mostly yellow
 * with a red iris near its middle.
 */
#include "artimages.h"
#include "eyepose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace glowerbox {

namespace {
// Every pose the tracker can give either eye: targets all round each eye, near and far.
std::set<std::tuple<int, int, int>> reachablePoses()
{
    std::set<std::tuple<int, int, int>> poses;
    // 75 and 122 are the centre values passed to ComputeEyePose; targets are placed around y = 71.
    for (const int centre : { 75, 122 }) {
        for (int step = 0; step < 7200; ++step) {
            // With 7200 steps each is 0.05 degrees. The distances run from 1 to 100000, covering
            // very near targets and very far ones.
            const double angle = step * 2 * std::numbers::pi / 7200;
            for (const double distance : { 1.0, 2.0, 5.0, 30.0, 150.0, 2000.0, 100000.0 }) {
                const int x = static_cast<int>(std::lround(centre + std::cos(angle) * distance));
                const int y = static_cast<int>(std::lround(71 + std::sin(angle) * distance));
                // Targets in the centre column are skipped here; the vertical lines below use
                // columns 1 and 3000 to each side instead.
                if (x == centre)
                    continue;
                const EyePose pose = ComputeEyePose(x, y, centre);
                poses.insert({ pose.offsetX, pose.offsetY, pose.gaze });
            }
        }
        for (int y = -1100; y <= 1100; ++y) {
            for (const int x : { centre - 1, centre + 1, centre - 3000, centre + 3000 }) {
                const EyePose pose = ComputeEyePose(x, y, centre);
                poses.insert({ pose.offsetX, pose.offsetY, pose.gaze });
            }
        }
    }
    return poses;
}

TEST(EyeballCoverage, EyeballCoversEveryOpeningPixelOfEveryPose)
{
    const QImage masks = loadArt(QStringLiteral("masks.png"));
    const auto poses = reachablePoses();
    // This guards against the sampling collapsing to a handful of poses, which would make the
    // coverage check prove little.
    ASSERT_GT(poses.size(), 40u);
    std::set<int> gazes;
    for (const auto& [offsetX, offsetY, gaze] : poses) {
        gazes.insert(gaze);
        ASSERT_GE(gaze, 0);
        ASSERT_LT(gaze, GazeCount);
        // The eyeball's 48 x 64 block lands at (offsetX, offsetY) of the 48 x 64 cell.
        for (int y = 0; y < FrameSize; ++y) {
            for (int x = FirstShownColumn; x <= LastShownColumn; ++x) {
                if (masks.pixel(gaze * FrameSize + x, y) != White)
                    continue;
                // Frame column 8 is cell column 0. Example: offsetX 10 leaves cell columns 0 to 9
                // (frame 8 to 17) uncovered, so any white pixel there fails.
                const int cellX = x - FirstShownColumn;
                const bool covered = cellX - offsetX >= 0 && cellX - offsetX < 48 && y - offsetY >= 0
                    && y - offsetY < 64;
                ASSERT_TRUE(covered) << "pose (" << offsetX << ", " << offsetY << ", gaze " << gaze
                                     << ") leaves frame pixel (" << x << ", " << y << ") uncovered";
            }
        }
    }
    // Each of the eight gazes must be reached by some target.
    EXPECT_EQ(gazes.size(), 8u);
}

TEST(EyeballCoverage, LeftCellOpeningsEndBeforeTheRightEyeballsSpill)
{
    // The right eyeball shifted 10 to the left overwrites the left cell from its column 38 on.
    const QImage masks = loadArt(QStringLiteral("masks.png"));
    for (int gaze = 0; gaze < GazeCount; ++gaze) {
        for (int y = 0; y < FrameSize; ++y) {
            // Columns 8 + 38 = 46 through 55 must be black in every gaze.
            for (int x = FirstShownColumn + 38; x <= LastShownColumn; ++x)
                ASSERT_EQ(masks.pixel(gaze * FrameSize + x, y), Black)
                    << "gaze " << gaze << " at (" << x << ", " << y << ")";
        }
    }
}

TEST(EyeballCoverage, EyeballIsYellowWithARedIrisInTheMiddle)
{
    const QImage eyeball = loadArt(QStringLiteral("eyeball.png"));
    int yellow = 0;
    int red = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            yellow += eyeball.pixel(x, y) == 0xFFFFFF00;
            red += eyeball.pixel(x, y) == 0xFFFF0000;
        }
    }
    // More than a third of the 4096 pixels (over 1365) must be pure yellow, and more than 60 pure
    // red anywhere.
    EXPECT_GT(yellow, 64 * 64 / 3);
    EXPECT_GT(red, 60);
    int irisRed = 0;
    // The 17 x 17 box from (23, 24) to (39, 40) must hold over 30 pure red pixels.
    for (int y = 24; y <= 40; ++y) {
        for (int x = 23; x <= 39; ++x)
            irisRed += eyeball.pixel(x, y) == 0xFFFF0000;
    }
    EXPECT_GT(irisRed, 30);
}
} // namespace

} // namespace glowerbox
