#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <atspi/atspi.h>

#include <functional>
#include <vector>

// One object of a program's accessibility tree as a screen reader reads it: over the
// accessibility bus, through libatspi and its cache, which the program keeps up to date by
// announcing its changes. Holds a reference; a null one answers empty values.
class Accessible {
public:
    Accessible() = default;
    // Takes over a reference the caller owns (what libatspi's getters hand out).
    static Accessible adopt(AtspiAccessible* object);
    Accessible(const Accessible& other);
    Accessible& operator=(const Accessible& other);
    Accessible(Accessible&& other) noexcept;
    Accessible& operator=(Accessible&& other) noexcept;
    ~Accessible();

    bool isNull() const { return m_object == nullptr; }
    QString name() const;
    QString description() const;
    AtspiRole role() const;
    bool has(AtspiStateType state) const;
    // On the screen, in pixels of the screen.
    QRect extents() const;

    std::vector<Accessible> children() const;
    // This object and everything under it that matches, parents before their children.
    std::vector<Accessible> findAll(const std::function<bool(const Accessible&)>& matches) const;
    // The first match of findAll; null when there is none.
    Accessible find(const std::function<bool(const Accessible&)>& matches) const;

    QStringList actionNames() const;
    // Runs the action of that name, as voice control or a switch does; false when the object
    // has no such action or the program refused it.
    bool doAction(const QString& actionName) const;

    // Text, as a screen reader reads it by the caret: the line the caret is on, and the whole
    // length. Empty and -1 for an object without text.
    QString lineAtCaret() const;
    int characterCount() const;

    // "push button 'Close'", for failure messages.
    QString describe() const;

private:
    AtspiAccessible* m_object = nullptr;
};

// Matchers for find and findAll.
std::function<bool(const Accessible&)> withRole(AtspiRole role);
std::function<bool(const Accessible&)> named(const QString& name);
std::function<bool(const Accessible&)> withRoleAndName(AtspiRole role, const QString& name);
