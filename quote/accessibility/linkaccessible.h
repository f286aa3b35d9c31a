#pragma once

#include <QAccessibleWidget>

#include <functional>

class QLabel;

namespace aphorel {

// An address label of the About window as assistive technologies meet it: a link named by its
// address whose Press action opens it, as a click on it (or Enter, once Tab reached it) does.
class LinkAccessible : public QAccessibleWidget {
public:
    LinkAccessible(QLabel* link, std::function<void()> open);

    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    std::function<void()> m_open;
};

} // namespace aphorel
