#include "frmquote.h"

#include "barbutton.h"
#include "calendar.h"
#include "convertquotations.h"
#include "errorreporter.h"
#include "failure.h"
#include "fittinglabel.h"
#include "hoverframe.h"
#include "messageboxes.h"
#include "placement.h"
#include "quotebuildsettings.h"
#include "quotecalendar.h"
#include "quotestore.h"
#include "randomsource.h"
#include "settingsstore.h"
#include "stepbystep.h"
#include "stringresources.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <functional>

namespace aphorel {

namespace {

const QString SettingsSection = QStringLiteral("Info");
const QString SettingsKey = QStringLiteral("Random");
const QString RandomCaption = QStringLiteral("Random Quotes");

QString settingsApplication()
{
    return QString::fromUtf8(BuildSettings::Product);
}

QFont arial(qreal pointSize, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The date caption's designed font; a long caption gets a smaller size of it.
QFont dateCaptionFont()
{
    return arial(12);
}

template <typename Label>
Label* placeLabel(Label* label, QRect place, const QFont& font, Qt::Alignment alignment)
{
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    // Quotations are text, never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* makeLabel(QWidget* parent, QRect place, const QFont& font, Qt::Alignment alignment)
{
    return placeLabel(new QLabel(parent), place, font, alignment);
}

struct ButtonDesign {
    const char* caption;
    int top;
    const char* hint; // the button's Tag, shown by no event; read out by screen readers
    const char* spokenName; // where the caption is a symbol a screen reader cannot say
};

// Index = command number. Lefts and widths come from the layout at load; the two buttons at
// the start of each row keep their designed left of 16.
const std::array<ButtonDesign, frmQuote::BarButtonCount> buttonDesign { {
    { "Close", 204, "Close Aphorel", nullptr },
    { "About", 204, "Information about Aphorel", nullptr },
    { "Copy", 204, "Copy Quote to Clipboard", nullptr },
    { "<<", 228, "First Quote", "First Quote" },
    { "<", 228, "Previous Quote", "Previous Quote" },
    { ">", 228, "Next Quote", "Next Quote" },
    { ">>", 228, "Today's Quote", "Today's Quote" },
    { "Help", 204, "", nullptr },
} };

} // namespace

frmQuote::frmQuote(PlatformServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_randomModeWriter(m_services.settingsStore)
    , m_picture1(new QWidget(this))
    , m_theDate(nullptr)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize);
    // The classic desktop colour; no palette role stands for it.
    QPalette desktop = palette();
    desktop.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(desktop);
    setAutoFillBackground(true);
    setMouseTracking(true);

    m_picture1->setGeometry(16, 16, 354, 185);
    m_picture1->setBackgroundRole(QPalette::Base);
    m_picture1->setAutoFillBackground(true);
    m_picture1->setMouseTracking(true);
    m_picture1->installEventFilter(this);

    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    m_label1[0] = makeLabel(m_picture1, { 8, 8, 337, 28 }, arial(15.75, true, true), topLeft);
    m_label1[1] = makeLabel(m_picture1, { 8, 40, 337, 120 }, arial(12), topLeft);
    m_label1[1]->setWordWrap(true);
    m_label1[2] = makeLabel(m_picture1, { 8, 160, 345, 23 }, arial(12, true), topLeft);
    for (QLabel* label : m_label1) {
        label->setForegroundRole(QPalette::Text);
        // The panel takes the pointer's events for its labels.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Seen only when the load stops early.
    m_label1[0]->setText(QString::fromUtf8(BuildSettings::Product));
    setWindowTitle(QString::fromUtf8(BuildSettings::Product));

    m_theDate = placeLabel(new FittingLabel(dateCaptionFont(), this), { 0, 230, 0, 25 }, dateCaptionFont(),
                           Qt::AlignHCenter | Qt::AlignTop);
    // The caption-text colour: light text meant for a dark title bar, here on the desktop colour.
    m_theDate->setForegroundRole(QPalette::HighlightedText);
    m_theDate->setMouseTracking(true);
    m_theDate->installEventFilter(this);

    for (int index = 0; index < BarButtonCount; ++index) {
        const ButtonDesign& design = buttonDesign[static_cast<std::size_t>(index)];
        auto* button = new BarButton(QString::fromLatin1(design.caption), this);
        button->setGeometry(16, design.top, 0, 21);
        button->setAccessibleName(QString::fromLatin1(design.spokenName ? design.spokenName : design.caption));
        button->setAccessibleDescription(QString::fromLatin1(design.hint));
        button->installEventFilter(this);
        m_pic[static_cast<std::size_t>(index)] = button;
    }
}

QString frmQuote::Caption()
{
    return QString::fromUtf8(BuildSettings::Maker) + QLatin1Char(' ') + QString::fromUtf8(BuildSettings::Product)
        + QStringLiteral("  ");
}

QLabel* frmQuote::lblCaption(int index) const
{
    return pic(index)->caption();
}

HoverFrame* frmQuote::Box(int index) const
{
    return pic(index)->frame();
}

void frmQuote::Load()
{
    const std::array<std::function<void()>, 5> steps { {
        [this] { layoutBar(); },
        [this] {
            const QDate today = m_services.calendar.today();
            m_selection.startOn({ today.year(), today.month(), today.day() });
        },
        [this] { readRandomMode(); },
        [this] { LoadQuote(m_selection.TodayQuote()); },
        [this] { setWindowTitle(Caption()); },
    } };
    for (const auto& step : steps) {
        const std::optional<Failure> failure = tryStep(step);
        if (!failure || ReportError(*failure, m_services.messageBoxes) == -1)
            continue;
        tryStep([this] {
            m_services.messageBoxes.show(
                QStringLiteral("An unexpected error has occured. Please restart this program."), MessageBoxStyle::Stop,
                QStringLiteral("Error"));
        });
        return;
    }
}

void frmQuote::layoutBar()
{
    const auto left = [this](int index) { return pic(index)->x(); };
    const auto width = [this](int index) { return pic(index)->width(); };
    const auto right = [&](int index) { return left(index) + width(index); };
    const auto setLeft = [this](int index, int x) { pic(index)->move(x, pic(index)->y()); };
    const int w = BarButtonWidth;

    m_picture1->resize(354, m_picture1->height());

    // Top row: Close, Copy, Help, About, each one pixel apart.
    for (int index : { 0, 2, 7, 1 })
        pic(index)->setButtonWidth(w);
    setLeft(2, right(0) + 1);
    setLeft(7, right(2) + 1);
    setLeft(1, right(7) + 1);

    // Bottom row: "<<" and "<" on the left, ">" and ">>" flush with the panel's right edge.
    pic(3)->setButtonWidth(w / 2 - 1);
    pic(4)->setButtonWidth(w / 2);
    setLeft(4, right(3) + 1);
    pic(6)->setButtonWidth(width(4));
    setLeft(6, m_picture1->x() + m_picture1->width() - width(6));
    pic(5)->setButtonWidth(width(4) - 1);
    setLeft(5, left(6) - width(5) - 1);

    // The date caption takes the whole room between "<" and ">", one pixel clear of "<" as the
    // buttons are of each other: 177 pixels, in which "Quote for September 30" (172 in Arial
    // 12 pt) shows whole. Longer month names get a smaller font (FittingLabel).
    m_theDate->setGeometry(right(4) + 1, m_theDate->y(), left(5) - (right(4) + 1), m_theDate->height());
}

std::int16_t frmQuote::FindLastDay() const
{
    const QDate today = m_services.calendar.today();
    return QuoteCalendar::FindLastDay(today.year(), today.month());
}

void frmQuote::readRandomMode()
{
    const QString stored = m_services.settingsStore.read(settingsApplication(), SettingsSection, SettingsKey,
                                                         QStringLiteral("0"));
    const std::optional<std::int16_t> mode = QuoteSelection::parseRandomSetting(stored.toStdString());
    if (!mode)
        throw Failure(Failure::TypeMismatch);
    m_selection.setRandom(*mode != 0);
    if (m_selection.isRandom())
        setDateCaption(RandomCaption);
}

void frmQuote::LoadQuote(std::int16_t NumToLoad)
{
    // Every failed step comes here: a missing text puts up the error texts, anything else is
    // passed over, and the next step runs either way.
    const auto handled = [this](const std::optional<Failure>& failure) {
        if (failure && failure->number() == Failure::ResourceNotFound)
            showErrorTexts();
    };
    std::int16_t number = NumToLoad;

    handled(tryStep([this] { m_services.randomSource.reseed(); }));
    handled(tryStep([&] {
        if (m_selection.isRandom())
            number = QuoteSelection::randomPick(m_services.randomSource.next());
    }));
    const std::array<std::int16_t, 3> offsets { 0, QuoteStore::TextIdOffset, QuoteStore::AuthorIdOffset };
    for (std::size_t part = 0; part < offsets.size(); ++part) {
        handled(tryStep([&] {
            const QString stored = m_services.stringResources.text(static_cast<std::int16_t>(offsets[part] + number));
            m_label1[part]->setText(QString::fromStdString(ConvertToQuotations(stored.toStdString())));
        }));
    }
    handled(tryStep([&] { m_selection.setCurrentQuote(number); }));
    if (!m_selection.isRandom()) {
        handled(tryStep([&] {
            const QDate today = m_services.calendar.today();
            setDateCaption(QStringLiteral("Quote for ") + m_services.calendar.monthName(today.month())
                           + QLatin1Char(' ') + QString::number(QuoteCalendar::dayNumber(number, today.year())));
        }));
    }
    emit quoteLoaded();
}

void frmQuote::setDateCaption(const QString& caption)
{
    m_theDate->setText(caption);
}

void frmQuote::showErrorTexts()
{
    m_label1[0]->setText(QStringLiteral("Error"));
    m_label1[1]->setText(QStringLiteral("An error has occured. Please report to: ")
                         + QString::fromUtf8(BuildSettings::ContactEmail));
    m_label1[2]->setText(QString());
}

void frmQuote::ClearBoxes()
{
    for (int index = 0; index < BarButtonCount; ++index) {
        tryStep([&] {
            if (!Box(index)->isHidden())
                Box(index)->hide();
        });
    }
}

void frmQuote::hoverButton(int index)
{
    // Frames are only touched when they change, so moving within a button redraws nothing.
    for (int other = 0; other < BarButtonCount; ++other) {
        tryStep([&] {
            if (other != index && !Box(other)->isHidden())
                Box(other)->hide();
        });
    }
    tryStep([&] {
        if (Box(index)->isHidden())
            Box(index)->show();
    });
}

void frmQuote::catchUpWithDate()
{
    tryStep([this] {
        const QDate today = m_services.calendar.today();
        m_selection.catchUpWith({ today.year(), today.month(), today.day() });
    });
}

void frmQuote::toggleRandomMode()
{
    catchUpWithDate();
    if (m_selection.isRandom()) {
        tryStep([this] { m_selection.setRandom(false); });
        tryStep([this] { LoadQuote(m_selection.CurrentQuote()); });
    } else {
        tryStep([this] { m_selection.setRandom(true); });
        tryStep([this] { setDateCaption(RandomCaption); });
    }
    // The caption reads as a check box, checked in random mode: assistive technologies keep
    // what they read until told it changed.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent change(m_theDate, checked);
    QAccessible::updateAccessibility(&change);
    emit randomModeToggled();
    // A failed write is passed over; the mode holds for this run anyway.
    tryStep([this] {
        m_randomModeWriter.write(settingsApplication(), SettingsSection, SettingsKey,
                                 QString::fromStdString(m_selection.randomSettingText()));
    });
}

void frmQuote::pressBarButton(int index)
{
    emit barButtonReleased(index);
}

int frmQuote::buttonIndexOf(const QObject* object) const
{
    for (int index = 0; index < BarButtonCount; ++index) {
        if (pic(index) == object)
            return index;
    }
    return -1;
}

bool frmQuote::eventFilter(QObject* watched, QEvent* event)
{
    const int button = buttonIndexOf(watched);
    const bool panelOrDate = watched == m_picture1 || watched == m_theDate;
    if (button < 0 && !panelOrDate)
        return QWidget::eventFilter(watched, event);

    // The pointer's events stop here: passed on to the window they would count as moves over
    // its background.
    switch (event->type()) {
    case QEvent::MouseMove:
        if (button >= 0)
            hoverButton(button);
        else
            ClearBoxes();
        return true;
    case QEvent::MouseButtonRelease:
        if (button >= 0) {
            pressBarButton(button);
        } else if (watched == m_theDate) {
            // A click: the left button pressed and let go on the caption. The second press of
            // a double click makes no click of its own.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool click = mouse->button() == Qt::LeftButton && !m_dateDoubleClicked
                && m_theDate->rect().contains(mouse->position().toPoint());
            m_dateDoubleClicked = false;
            if (click)
                toggleRandomMode();
        }
        return true;
    case QEvent::MouseButtonPress:
        return true;
    case QEvent::MouseButtonDblClick:
        m_dateDoubleClicked = watched == m_theDate;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void frmQuote::mouseMoveEvent(QMouseEvent* event)
{
    tryStep([this] { restoreSizeIfWidened(); });
    ClearBoxes();
    QWidget::mouseMoveEvent(event);
}

void frmQuote::restoreSizeIfWidened()
{
    // The frame is the window manager's; the client area stands for the designed outer size.
    if (width() <= ClientSize.width())
        return;
    // Centred on the monitor the window is on.
    const QScreen* screen = monitorOf(*this);
    if (!screen)
        return;
    const QRect monitor = screen->geometry();
    const QPoint place = centredPosition(monitor.size() * TwipsPerPixel, OuterSizeTwips);
    move(monitor.topLeft() + QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())));
    resize(ClientSize);
}

void frmQuote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        ClearBoxes();
    QWidget::changeEvent(event);
}

} // namespace aphorel
