#pragma once

#include "platformservices.h"

#include <QDialog>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace aphorel {

// The About window: product, version, copyright, maker and postal address, and the e-mail and
// web links. A click on the icon and then on the hot spot over the banner arms a hidden
// message that OK shows before the window closes. Escape does nothing: there is no cancel.
// Tab goes from OK to the postal address and the two addresses, which Enter or Space opens.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize ClientSize { 355, 328 };

    // mainWindow lends its icon and is the window this one is modal over.
    frmAbout(PlatformServices services, QWidget* mainWindow);

    // Loads a fresh window, shows it modally over the main window and returns once it is closed.
    static void ShowModal(PlatformServices services, QWidget* mainWindow);

    // The load steps: texts, icons, flags, the OK button's place, the links, centring.
    void Load();

    // Makes the window's controls named "url" and "email" visible, each on its own.
    static void ShowLinks(QWidget& window);
    void OpenEmailLink();
    void OpenWebLink();

    // Quotation, LF CR LF CR, 15 blanks, "-" and the author, as the hidden message reads.
    static QString EasterEggText();
    void ShowEasterEgg();

    bool IconClicked() const { return m_iconClicked; }
    bool HotSpotClicked() const { return m_hotSpotClicked; }

    QLabel* Image1() const { return m_image1; }
    QLabel* Image2() const { return m_image2; }
    QLabel* Image3() const { return m_image3; }
    // Indices 0 to 5, 10 and 12 exist, as on the designed form.
    QLabel* Label1(int index) const;
    QLabel* lblProduct() const { return m_lblProduct; }
    QLineEdit* Text2() const { return m_text2; }
    QLabel* email() const { return m_email; }
    QLabel* url() const { return m_url; }
    QPushButton* cmdButton(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    QLabel* addLabel(int index, QRect placeTwips);
    void onClicked(QObject* control);
    void onOk();

    PlatformServices m_services;
    QWidget* m_mainWindow;
    bool m_iconClicked = false;
    bool m_hotSpotClicked = false;
    QObject* m_pressedControl = nullptr;

    QLabel* m_image1 = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_image3 = nullptr;
    std::map<int, QLabel*> m_label1;
    QLabel* m_lblProduct = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_url = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace aphorel
