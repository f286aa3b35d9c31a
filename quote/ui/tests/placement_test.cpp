#include "placement.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

struct CentringCase {
    const char* name;
    QSize screen;
    QSize window;
    QPoint place;
};

class CentringTest : public testing::TestWithParam<CentringCase> { };

TEST_P(CentringTest, HalvesTheDifferencesTowardZero)
{
    EXPECT_EQ(centredPosition(GetParam().screen, GetParam().window), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Screens, CentringTest,
    testing::Values(CentringCase { "Svga", { 12000, 9000 }, { 5895, 4350 }, { 3052, 2325 } },
                    CentringCase { "Vga", { 9600, 7200 }, { 5895, 4350 }, { 1852, 1425 } },
                    CentringCase { "Xga", { 15360, 11520 }, { 5895, 4350 }, { 4732, 3585 } },
                    CentringCase { "SmallerThanTheWindow", { 4800, 3000 }, { 5895, 4350 }, { -547, -675 } },
                    CentringCase { "XgaWithoutFrame", { 15360, 11520 }, { 5775, 3945 }, { 4792, 3787 } },
                    CentringCase { "ExactFit", { 5895, 4350 }, { 5895, 4350 }, { 0, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, TwipsRoundToTheNearestPixel)
{
    EXPECT_EQ(twipsToPixels(4732), 315);
    EXPECT_EQ(twipsToPixels(4792), 319);
    EXPECT_EQ(twipsToPixels(3585), 239);
    EXPECT_EQ(twipsToPixels(-547), -36);
    EXPECT_EQ(twipsToPixels(15 * 7 + 8), 8);
}

TEST(CenterForm, CentresWithoutResizingAndIsStableWhenRepeated)
{
    QWidget form;
    form.setGeometry(5, 7, 200, 100);
    const QSize screen = screenSizeTwips(form) / TwipsPerPixel;
    ASSERT_TRUE(screen.isValid());

    CenterForm(form);
    EXPECT_EQ(form.size(), QSize(200, 100));
    const QPoint expected(twipsToPixels((screen.width() - 200) * TwipsPerPixel / 2),
                          twipsToPixels((screen.height() - 100) * TwipsPerPixel / 2));
    EXPECT_EQ(form.pos(), expected);

    CenterForm(form);
    EXPECT_EQ(form.pos(), expected);
    EXPECT_EQ(form.size(), QSize(200, 100));
}
