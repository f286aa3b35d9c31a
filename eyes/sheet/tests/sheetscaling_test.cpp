#include "sheettemplates.h"
#include "templatepage.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

// Run once per scale factor (QT_SCALE_FACTOR set by the test registration): the sheet's icons
// and pictures are pixel art, and a scaled screen must show them with their own colours and
// hard edges, never smoothed into blends of neighbouring pixels.

namespace glowerbox {
namespace {

double scaleFactor()
{
    return qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1.0 : qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

QSet<QRgb> coloursOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    return colours;
}

// The picture as the page shows it at a ratio of 1: over the page's own background, which
// shows through an icon's transparent pixels.
QImage overBackground(const QImage& picture, const QColor& background)
{
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(background);
    QPainter painter(&shown);
    painter.drawImage(0, 0, picture);
    return shown;
}

struct PageCase {
    const char* name;
    SheetTemplate layout;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PageCase& value, std::ostream* out)
{
    *out << value.name;
}

class SheetPictures : public testing::TestWithParam<PageCase> { };

TEST_P(SheetPictures, KeepTheirColoursAndWholePixels)
{
    const DialogTemplate layout = LoadDialogTemplate(GetParam().layout);
    TemplatePage page(layout);
    page.show();
    ASSERT_DOUBLE_EQ(page.devicePixelRatioF(), scaleFactor());

    // Controls are the page's direct children, in template order.
    const QList<QWidget*> controls = page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(controls.size(), static_cast<qsizetype>(layout.controls.size()));
    int pictures = 0;
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        const ControlKind kind = layout.controls[index].kind;
        if (kind != ControlKind::Icon && kind != ControlKind::SunkenPicture)
            continue;
        ++pictures;
        const auto* label = qobject_cast<const QLabel*>(controls[static_cast<qsizetype>(index)]);
        ASSERT_NE(label, nullptr);
        const QPixmap picture = label->pixmap();
        ASSERT_FALSE(picture.isNull());
        // Drawn for a ratio of 1; a picture smoothed ahead of time would bring its blends along.
        ASSERT_EQ(picture.devicePixelRatio(), 1.0);

        const QRect area(label->pos() + label->contentsRect().topLeft(), picture.size());
        const double factor = scaleFactor();
        // A picture 197 pixels wide covers 295.5 screen pixels at 1.5: the half pixel is left out.
        const QImage shown = page.grab(area)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .copy(0, 0, static_cast<int>(picture.width() * factor),
                                       static_cast<int>(picture.height() * factor));
        const QImage expected = overBackground(picture.toImage(), page.palette().color(QPalette::Window));
        const std::string where = "control " + std::to_string(index);
        EXPECT_EQ(coloursOf(shown), coloursOf(expected)) << where;
        // At a whole factor every picture pixel is a square of factor x factor screen pixels.
        if (factor == std::floor(factor)) {
            const QSize scaled = picture.size() * static_cast<int>(factor);
            EXPECT_EQ(shown, expected.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation)) << where;
        }
    }
    EXPECT_GT(pictures, 0) << "the page shows no picture";
}

INSTANTIATE_TEST_SUITE_P(Pages, SheetPictures,
                         testing::Values(PageCase { "about_icons", SheetTemplate::About },
                                         PageCase { "distribution_icons", SheetTemplate::Distribution },
                                         PageCase { "personalize_monster", SheetTemplate::Personalize },
                                         PageCase { "tumbrix_title", SheetTemplate::Tumbrix }),
                         [](const testing::TestParamInfo<PageCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace glowerbox

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
