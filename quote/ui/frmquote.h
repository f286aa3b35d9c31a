#pragma once

#include "platformservices.h"
#include "quoteselection.h"
#include "settingwritequeue.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

namespace aphorel {

class BarButton;
class HoverFrame;

// The main window: the quote panel with topic, quotation and author, and under it the flat
// button bar with the date caption. It loads and shows quotations and keeps the hover frames;
// what a bar button does is left to whoever listens to barButtonReleased().
class frmQuote : public QWidget {
    Q_OBJECT

public:
    static constexpr int BarButtonCount = 8;
    static constexpr int BarButtonWidth = 88;
    static constexpr QSize ClientSize { 385, 263 };
    // The designed outer size, frame included, in twips.
    static constexpr QSize OuterSizeTwips { 5895, 4350 };

    explicit frmQuote(PlatformServices services, QWidget* parent = nullptr);

    // The window's caption once loaded: "Kestrova Aphorel  ", the product caption and two blanks.
    static QString Caption();

    // The load sequence: bar layout, today's selection and quotation, window caption. A failure
    // the error reporter knows ends it after the "Error" box; any other is passed over.
    void Load();

    void LoadQuote(std::int16_t NumToLoad);
    // Runs the selection steps again when the date is another than when they last ran, as for a
    // window left open past midnight or a clock set back; the navigation commands and the toggle
    // call it first.
    void catchUpWithDate();
    std::int16_t FindLastDay() const;
    void ClearBoxes();
    // What a click on the date caption does: random mode on or off, remembered at once.
    void toggleRandomMode();
    // Runs bar button index's command as a mouse release on it does; assistive technologies
    // press the buttons through it.
    void pressBarButton(int index);

    const QuoteSelection& selection() const { return m_selection; }

    QWidget* Picture1() const { return m_picture1; }
    QLabel* Label1(int index) const { return m_label1[static_cast<std::size_t>(index)]; }
    QLabel* TheDate() const { return m_theDate; }
    BarButton* pic(int index) const { return m_pic[static_cast<std::size_t>(index)]; }
    QLabel* lblCaption(int index) const;
    HoverFrame* Box(int index) const;

signals:
    // A mouse button, any of them, went up on bar button index after being pressed on it, or
    // an assistive technology pressed it (pressBarButton).
    void barButtonReleased(int index);
    // LoadQuote has run: the quote labels and the date caption show what it loaded (or the
    // error texts).
    void quoteLoaded();
    // Random mode went on or off, by a click on the date caption or an assistive technology.
    void randomModeToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutBar();
    void readRandomMode();
    void setDateCaption(const QString& caption);
    void showErrorTexts();
    void hoverButton(int index);
    void restoreSizeIfWidened();
    int buttonIndexOf(const QObject* object) const;

    PlatformServices m_services;
    QuoteSelection m_selection;
    // Stores the mode off the window's thread, so neither a large file nor a busy store holds
    // up the window.
    SettingWriteQueue m_randomModeWriter;

    QWidget* m_picture1;
    std::array<QLabel*, 3> m_label1 {};
    QLabel* m_theDate;
    std::array<BarButton*, BarButtonCount> m_pic {};
    bool m_dateDoubleClicked = false;
};

} // namespace aphorel
