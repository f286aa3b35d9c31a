/*
 * Turns a DialogTemplate into child widgets. The constructor sets the dialog font, fixes the page
 * size from template units, and makes one widget per control, remembering the first widget for
 * each id. Control kinds become labels, pixel-art labels, read-only text boxes or a default
 * button. setControlText later changes a remembered label or text box, and FromStoredText converts
 * the templates' Latin-1 CR LF texts for Qt.
 */
#include "templatepage.h"

#include "dialogunits.h"
#include "pixelartlabel.h"
#include "sheettemplates.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace glowerbox {

namespace {

// An unknown image number gives an empty path, so the QPixmap is null and the label shows nothing.
QString imageResource(int image)
{
    switch (image) {
    case ImageId::EyesIcon:
        return QStringLiteral(":/eyes/icon-eyes-32.png");
    case ImageId::FloppyIcon:
        return QStringLiteral(":/eyes/icon-floppy-32.png");
    case ImageId::CompactDiscIcon:
        return QStringLiteral(":/eyes/icon-cd-32.png");
    case ImageId::Monster:
        return QStringLiteral(":/eyes/monster.png");
    case ImageId::TumbrixTitle:
        return QStringLiteral(":/eyes/tumbrix.png");
    }
    return {};
}

QLabel* createStaticText(const DialogControl& control, QWidget* parent)
{
    // Plain text format stops characters such as < from being read as rich text.
    auto* label = new QLabel(FromStoredText(control.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | (control.kind == ControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft));
    return label;
}

} // namespace

QString FromStoredText(std::string_view text)
{
    // Each byte becomes one Latin-1 character, so bytes above 127 convert one to one instead of
    // being decoded as UTF-8.
    QString converted = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // For example "a\r\nb" becomes "a\nb"; a lone CR is left unchanged.
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return converted;
}

TemplatePage::TemplatePage(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QWidget(parent)
{
    // The font has to be set first, because DialogUnits reads font() to scale every size and
    // position.
    setFont(DialogUnits::dialogFont());
    const DialogUnits units(font());
    setFixedSize(units.toPixels(dialogTemplate.width, dialogTemplate.height));
    for (const DialogControl& control : dialogTemplate.controls) {
        QWidget* widget = createControl(control);
        // Controls without an id are still created but not stored; for a repeated id the first
        // widget is kept, and control() returns that one.
        if (control.id != NoControlId && !m_controls.contains(control.id))
            m_controls.insert(control.id, widget);
    }
}

QWidget* TemplatePage::createControl(const DialogControl& control)
{
    // Uses the same font-based units as the constructor, so control rectangles agree with the page
    // size.
    const DialogUnits units(font());
    const QRect place = units.toPixels(control.x, control.y, control.width, control.height);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Icon: {
        // An icon control takes the size of its 32 x 32 image, not the template's.
        auto* label = new PixelArtLabel(this);
        const QPixmap pixmap(imageResource(control.image));
        label->setPixmap(pixmap);
        label->setGeometry(QRect(place.topLeft(), QSize(32, 32)));
        widget = label;
        break;
    }
    case ControlKind::CentredText:
    case ControlKind::LeftText: {
        // The substitute font is wider than the one the templates were drawn for; a text that
        // would be cut off gets the lines it needs below its place rather than losing words.
        QLabel* label = createStaticText(control, this);
        // Width and position stay as in the template; for example, a label 8 units high whose text
        // wraps to three lines at that width grows to fit all three.
        label->setGeometry(place.x(), place.y(), place.width(),
                           std::max(place.height(), label->heightForWidth(place.width())));
        widget = label;
        break;
    }
    case ControlKind::SunkenPicture: {
        // A picture control takes its bitmap's size, plus the one-pixel sunken edge.
        auto* label = new PixelArtLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
        const QPixmap pixmap(imageResource(control.image));
        label->setPixmap(pixmap);
        // With a one-pixel panel frameWidth is 1, so edge is 2 and a 100 by 80 picture gets a 102
        // by 82 label.
        const int edge = 2 * label->frameWidth();
        label->setGeometry(QRect(place.topLeft(), pixmap.isNull() ? place.size() : pixmap.size() + QSize(edge, edge)));
        widget = label;
        break;
    }
    case ControlKind::TextBox: {
        auto* box = new QPlainTextEdit(this);
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // With the vertical bar always on and lines wrapped at the widget width, long texts only
        // ever scroll downward.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setPlainText(FromStoredText(control.text));
        box->setGeometry(place);
        widget = box;
        break;
    }
    case ControlKind::DefaultButton: {
        // The & stays in the text, and QPushButton turns it into the Alt mnemonic, such as Alt+V
        // for the order-form button.
        auto* button = new QPushButton(QString::fromLatin1(control.text.c_str()), this);
        button->setDefault(true);
        button->setGeometry(place);
        widget = button;
        break;
    }
    }
    if (control.kind != ControlKind::TextBox && control.kind != ControlKind::DefaultButton)
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* TemplatePage::control(int id) const
{
    // QHash::value returns null for an id that was never stored.
    return m_controls.value(id);
}

void TemplatePage::setControlText(int id, const QString& text)
{
    // Labels get setText and text boxes setPlainText; an unknown id or a button is left unchanged.
    if (auto* label = qobject_cast<QLabel*>(control(id)))
        label->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(control(id)))
        box->setPlainText(text);
}

} // namespace glowerbox
