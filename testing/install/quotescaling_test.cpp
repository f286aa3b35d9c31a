#include "barbutton.h"
#include "fakeservices.h"
#include "frmabout.h"
#include "frmquote.h"
#include "pngresource.h"
#include "quoteicon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QSet>

#include <cmath>

#include <gtest/gtest.h>

// Run once per scale factor (QT_SCALE_FACTOR set by the test registration): the windows keep
// their layout in device-independent pixels, and every label's text still fits its label in
// the fonts as the factor renders them.

namespace aphorel {
namespace {

double expectedFactor()
{
    return qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1.0 : qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

// What of the label's text falls outside the room the label gives it; empty when it all fits.
std::string clippedText(const QLabel& label)
{
    if (label.text().isEmpty() || label.isHidden())
        return {};
    const QFontMetrics metrics(label.font(), &label);
    const QRect room = label.contentsRect();
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(room, flags, label.text());
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return "\"" + label.text().toStdString() + "\" needs " + std::to_string(needed.width()) + "x"
        + std::to_string(needed.height()) + ", has " + std::to_string(room.width()) + "x"
        + std::to_string(room.height());
}

std::vector<std::string> clippedLabels(const QWidget& window)
{
    std::vector<std::string> clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const std::string text = clippedText(*label);
        if (!text.empty())
            clipped.push_back(label->objectName().toStdString() + ": " + text);
    }
    return clipped;
}

class QuoteScalingTest : public testing::Test {
protected:
    FakeServices m_fakes;
};

TEST_F(QuoteScalingTest, TheFactorTakesEffect)
{
    frmQuote window(m_fakes.services());
    window.Load();
    window.show();
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), expectedFactor());
}

TEST_F(QuoteScalingTest, MainWindowKeepsItsLayoutInDeviceIndependentPixels)
{
    frmQuote window(m_fakes.services());
    window.Load();
    window.show();
    EXPECT_EQ(window.size(), frmQuote::ClientSize);
    EXPECT_EQ(window.pic(0)->geometry(), QRect(16, 204, 88, 21));
    EXPECT_EQ(window.pic(6)->geometry(), QRect(326, 228, 44, 21));
    EXPECT_EQ(window.TheDate()->geometry().top(), 230);
}

// Every quotation, and the date caption with every day number of every month.
TEST_F(QuoteScalingTest, MainWindowClipsNoText)
{
    for (int month = 1; month <= 12; ++month) {
        m_fakes.calendar.setToday(QDate(2025, month, 1).addMonths(1).addDays(-1));
        frmQuote window(m_fakes.services());
        window.Load();
        window.show();
        for (int quote = 1; quote <= 32; ++quote) {
            window.LoadQuote(static_cast<std::int16_t>(quote));
            for (const std::string& clipped : clippedLabels(window))
                ADD_FAILURE() << "month " << month << ", quotation " << quote << ": " << clipped;
        }
    }
}

TEST_F(QuoteScalingTest, AboutWindowClipsNoText)
{
    QWidget mainWindow;
    frmAbout about(m_fakes.services(), &mainWindow);
    about.Load();
    about.show();
    EXPECT_EQ(about.size(), frmAbout::ClientSize);
    for (const std::string& clipped : clippedLabels(about))
        ADD_FAILURE() << clipped;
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

// The banner and the icon are pixel art: at 1.5 and 2 they keep the colours they were drawn
// with, where smoothing mixes neighbouring pixels into colours of their own (138 for the
// five-colour banner), and at 2 every pixel becomes a 2 x 2 square.
TEST_F(QuoteScalingTest, AboutPicturesKeepTheirColoursAndWholePixels)
{
    QWidget mainWindow;
    mainWindow.setWindowIcon(QuoteIcon());
    frmAbout about(m_fakes.services(), &mainWindow);
    about.Load();
    about.show();

    const QColor grey(0xC0, 0xC0, 0xC0); // the window's own, showing through the icon
    struct Picture {
        const char* name;
        const QLabel* label;
        QImage drawn;
    };
    for (const Picture& picture :
         { Picture { "banner", about.Image2(), readPngResource(QStringLiteral(":/quote/banner.png")) },
           Picture { "icon", about.Image1(), readPngResource(QStringLiteral(":/quote/aphorel-32.png")) } }) {
        ASSERT_FALSE(picture.drawn.isNull()) << picture.name;
        QImage expected(picture.drawn.size(), QImage::Format_RGB32);
        expected.fill(grey);
        QPainter(&expected).drawImage(0, 0, picture.drawn);

        const double factor = expectedFactor();
        const QImage shown = about.grab(QRect(picture.label->pos(), picture.drawn.size()))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .copy(0, 0, static_cast<int>(picture.drawn.width() * factor),
                                       static_cast<int>(picture.drawn.height() * factor));
        EXPECT_EQ(coloursOf(shown), coloursOf(expected)) << picture.name;
        if (factor == std::floor(factor)) {
            const QSize scaled = picture.drawn.size() * static_cast<int>(factor);
            EXPECT_EQ(shown, expected.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation)) << picture.name;
        }
    }
}

} // namespace
} // namespace aphorel

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
