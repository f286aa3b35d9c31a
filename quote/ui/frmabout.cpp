#include "frmabout.h"

#include "desktopopener.h"
#include "failure.h"
#include "linklabel.h"
#include "messageboxes.h"
#include "pixelartlabel.h"
#include "placement.h"
#include "pngresource.h"
#include "quotebuildsettings.h"
#include "stepbystep.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace aphorel {

namespace {

const QColor WindowGrey(0xC0, 0xC0, 0xC0);
const QColor DarkGrey(0x80, 0x80, 0x80);
const QColor LightGrey(0xE0, 0xE0, 0xE0);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor LinkBlue(0x00, 0x00, 0xFF);

// The designed form is measured in twips; so are the places below, as on the form.
QRect fromTwips(int left, int top, int width, int height)
{
    return { twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height) };
}

QPoint fromTwips(int x, int y)
{
    return { twipsToPixels(x), twipsToPixels(y) };
}

// Label1 indices with their designed boxes. Centred labels that size themselves to their
// text keep the middle of their box, which the form centres across the window; the others
// keep their left edge.
enum class Anchor { Left, Centre };
struct LabelDesign {
    int index;
    QRect place;
    Anchor anchor;
};
const LabelDesign labelDesigns[] = {
    { 0, fromTwips(1515, 90, 3660, 540), Anchor::Left }, // title, shadow
    { 2, fromTwips(1545, 120, 3660, 540), Anchor::Left }, // title, highlight
    { 1, fromTwips(1530, 105, 3660, 540), Anchor::Left }, // title, face: on top
    { 4, fromTwips(1260, 1560, 2820, 195), Anchor::Centre }, // version line
    { 3, fromTwips(1410, 1800, 2505, 195), Anchor::Centre }, // copyright line
    { 5, fromTwips(1950, 2040, 1425, 195), Anchor::Centre }, // second copyright line
    { 12, fromTwips(2325, 3480, 690, 195), Anchor::Left }, // maker
    { 10, fromTwips(1515, 3960, 585, 195), Anchor::Left }, // "Internet:"
};
const QRect productPlace = fromTwips(2040, 2955, 1260, 195);
const QRect emailPlace = fromTwips(2160, 3960, 1755, 210);
const QRect urlPlace = fromTwips(1485, 4200, 2610, 210);
const QRect okPlace = fromTwips(2100, 4500, 1125, 330);

// Each etched rule and box is a dark line with a light one a pixel down and to the right.
const QLine rules[] = { { fromTwips(240, 780), fromTwips(5040, 780) }, { fromTwips(255, 795), fromTwips(5055, 795) } };
const QRect boxes[] = { fromTwips(180, 2310, 4965, 1125), fromTwips(195, 2325, 4965, 1125) };
const QColor etchColours[] = { DarkGrey, LightGrey };

QString product()
{
    return QString::fromUtf8(BuildSettings::Product);
}

QFont dialogFont()
{
    // The form was laid out for an 8-point sans dialog font; Arial (Liberation Sans here) at
    // that size keeps every text inside its designed box.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

QFont titleFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(24);
    font.setBold(true);
    return font;
}

QFont linkFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

bool isActivationKey(const QKeyEvent& key)
{
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space);
}

// The label takes the size of its text, anchored as designed.
void autosize(QLabel* label, const QRect& place, Anchor anchor)
{
    label->adjustSize();
    const QSize size = label->size();
    switch (anchor) {
    case Anchor::Left:
        label->move(place.topLeft());
        break;
    case Anchor::Centre:
        label->move(place.left() + (place.width() - size.width()) / 2, place.top());
        break;
    }
}

} // namespace

frmAbout::frmAbout(PlatformServices services, QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(ClientSize);
    setPalette(QPalette(WindowGrey));
    setAutoFillBackground(true);
    setFont(dialogFont());
    buildControls();
}

void frmAbout::buildControls()
{
    m_image1 = new PixelArtLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(fromTwips(930, 150, 480, 480));

    for (const LabelDesign& design : labelDesigns) {
        QLabel* label = addLabel(design.index, design.place);
        if (design.anchor == Anchor::Centre)
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    for (int index : { 0, 1, 2 })
        Label1(index)->setFont(titleFont());
    setTextColour(Label1(0), DarkGrey);
    setTextColour(Label1(2), White);
    setTextColour(Label1(1), WindowGrey);
    Label1(5)->setText(QString::fromUtf8(BuildSettings::CopyrightLine2));
    Label1(12)->setText(QString::fromUtf8(BuildSettings::Maker));
    Label1(10)->setText(QStringLiteral("Internet:"));

    m_image2 = new PixelArtLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(fromTwips(840, 960, 3630, 405));
    m_image2->setPixmap(QPixmap::fromImage(readPngResource(QStringLiteral(":/quote/banner.png"))));

    // Made after the banner so that it lies on top and takes the clicks there; it has no
    // picture, so nothing of it shows.
    m_image3 = new QLabel(this);
    m_image3->setObjectName(QStringLiteral("Image3"));
    m_image3->setGeometry(fromTwips(2400, 1080, 375, 255));

    m_lblProduct = new QLabel(this);
    m_lblProduct->setObjectName(QStringLiteral("lblProduct"));
    m_lblProduct->setGeometry(productPlace);
    m_lblProduct->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_text2 = new QLineEdit(QString::fromUtf8(BuildSettings::PostalAddress), this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setFrame(false);
    m_text2->setReadOnly(true);
    m_text2->setTextMargins(0, 0, 0, 0);
    QPalette fieldPalette = m_text2->palette();
    fieldPalette.setColor(QPalette::Base, WindowGrey);
    m_text2->setPalette(fieldPalette);
    QRect addressPlace = fromTwips(975, 3720, 3375, 225);
    // The designed width suits the designed address; a longer one widens the field about
    // its middle rather than hiding its end.
    const int addressWidth = m_text2->fontMetrics().horizontalAdvance(m_text2->text()) + 6;
    if (addressWidth > addressPlace.width())
        addressPlace.adjust(-(addressWidth - addressPlace.width() + 1) / 2, 0,
                            (addressWidth - addressPlace.width()) / 2, 0);
    m_text2->setGeometry(addressPlace);
    m_text2->setCursorPosition(0);

    // Texts set only once the labels are known as the links: setting a text lets assistive
    // technologies ask what the label is, and the answer is kept for the label's life.
    m_email = new LinkLabel(this);
    m_url = new LinkLabel(this);
    m_email->setText(QString::fromUtf8(BuildSettings::ContactEmail));
    m_email->setObjectName(QStringLiteral("email"));
    m_url->setText(QString::fromUtf8(BuildSettings::WebAddress));
    m_url->setObjectName(QStringLiteral("url"));
    for (QLabel* link : { m_email, m_url }) {
        link->setFont(linkFont());
        setTextColour(link, LinkBlue);
        link->setAutoFillBackground(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setTextFormat(Qt::PlainText);
        link->hide();
    }
    autosize(m_email, emailPlace, Anchor::Left);
    autosize(m_url, urlPlace, Anchor::Left);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdButton0"));
    m_ok->setGeometry(okPlace);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &frmAbout::onOk);

    for (QWidget* clickable : { static_cast<QWidget*>(m_image1), static_cast<QWidget*>(m_image3),
                                static_cast<QWidget*>(m_email), static_cast<QWidget*>(m_url) })
        clickable->installEventFilter(this);

    for (const LabelDesign& design : labelDesigns)
        autosize(Label1(design.index), design.place, design.anchor);
}

QLabel* frmAbout::addLabel(int index, QRect place)
{
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    m_label1[index] = label;
    return label;
}

QLabel* frmAbout::Label1(int index) const
{
    const auto found = m_label1.find(index);
    return found == m_label1.end() ? nullptr : found->second;
}

QPushButton* frmAbout::cmdButton(int index) const
{
    return index == 0 ? m_ok : nullptr;
}

void frmAbout::ShowModal(PlatformServices services, QWidget* mainWindow)
{
    frmAbout about(services, mainWindow);
    about.Load();
    about.exec();
}

void frmAbout::Load()
{
    // Each step on its own: one that fails leaves the window as it was and the next one runs.
    tryStep([this] {
        for (int index : { 0, 1, 2 })
            Label1(index)->setText(product());
    });
    tryStep([this] { setWindowTitle(QStringLiteral("About ") + product()); });
    tryStep([this] {
        const QIcon icon = m_mainWindow ? m_mainWindow->windowIcon() : QIcon();
        if (icon.isNull())
            throw Failure(Failure::InvalidCall, QStringLiteral("The main window has no icon"));
        // The icon as drawn; the label repeats its pixels on a scaled screen.
        m_image1->setPixmap(icon.pixmap(m_image1->size(), 1.0));
        setWindowIcon(icon);
    });
    m_iconClicked = false;
    m_hotSpotClicked = false;
    tryStep([this] {
        Label1(4)->setText(product() + QLatin1Char(' ') + QString::fromUtf8(BuildSettings::Version)
                           + QStringLiteral(" for Windows"));
    });
    tryStep([this] { Label1(3)->setText(QString::fromUtf8(BuildSettings::CopyrightLine1)); });
    tryStep([this] { m_ok->move((ClientSize.width() - m_ok->width()) / 2, m_ok->y()); });
    tryStep([this] { m_lblProduct->setText(product()); });
    tryStep([this] {
        for (const LabelDesign& design : labelDesigns)
            autosize(Label1(design.index), design.place, design.anchor);
        autosize(m_lblProduct, productPlace, Anchor::Centre);
    });
    ShowLinks(*this);
    tryStep([this] { m_ok->setFocus(); });
    CenterForm(*this);
}

void frmAbout::ShowLinks(QWidget& window)
{
    tryStep([&] {
        if (auto* link = window.findChild<QWidget*>(QStringLiteral("url")))
            link->setVisible(true);
    });
    tryStep([&] {
        if (auto* link = window.findChild<QWidget*>(QStringLiteral("email")))
            link->setVisible(true);
    });
}

void frmAbout::OpenEmailLink()
{
    tryStep([this] {
        m_services.desktopOpener.openUrl(
            QUrl(QStringLiteral("mailto:") + QString::fromUtf8(BuildSettings::ContactEmail)));
    });
}

void frmAbout::OpenWebLink()
{
    tryStep([this] { m_services.desktopOpener.openUrl(QUrl(QString::fromUtf8(BuildSettings::WebAddress))); });
}

QString frmAbout::EasterEggText()
{
    return QString::fromUtf8(BuildSettings::HiddenQuotation) + QStringLiteral("\n\r\n\r")
        + QString(15, QLatin1Char(' ')) + QLatin1Char('-') + QString::fromUtf8(BuildSettings::HiddenQuotationAuthor);
}

void frmAbout::ShowEasterEgg()
{
    tryStep([this] {
        m_services.messageBoxes.show(EasterEggText(), MessageBoxStyle::Information, QStringLiteral("Easter Egg"));
    });
}

void frmAbout::onClicked(QObject* control)
{
    if (control == m_image1)
        m_iconClicked = true;
    else if (control == m_image3) {
        if (m_iconClicked)
            m_hotSpotClicked = true;
    } else if (control == m_email)
        OpenEmailLink();
    else if (control == m_url)
        OpenWebLink();
}

void frmAbout::onOk()
{
    if (m_iconClicked && m_hotSpotClicked)
        ShowEasterEgg();
    tryStep([this] { accept(); });
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a left press and release on the same control, as the form's Click event was.
    switch (event->type()) {
    case QEvent::KeyPress:
        // An address reached with Tab opens as links do: Enter or Space, rather than pressing
        // the default button.
        if ((watched == m_email || watched == m_url) && isActivationKey(*static_cast<QKeyEvent*>(event))) {
            onClicked(watched);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressedControl = watched;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton)
            break;
        const bool clicked = m_pressedControl == watched
            && static_cast<QWidget*>(watched)->rect().contains(release->position().toPoint());
        m_pressedControl = nullptr;
        if (clicked)
            onClicked(watched);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape is swallowed rather than closing the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        tryStep([this] { m_ok->setFocus(Qt::ActiveWindowFocusReason); });
    QDialog::changeEvent(event);
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (int copy = 0; copy < 2; ++copy) {
        painter.setPen(QPen(etchColours[copy], 0));
        // The end point is not drawn, as with the form's own lines.
        const QLine& rule = rules[copy];
        painter.drawLine(rule.p1(), rule.p2() - QPoint(1, 0));
        const QRect& box = boxes[copy];
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

} // namespace aphorel
