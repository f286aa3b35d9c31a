#include "accessible.h"

#include <utility>

namespace {

// libatspi answers with strings of its own, or null with an error; both are freed here.
QString taken(gchar* text, GError* error)
{
    const QString result = QString::fromUtf8(text);
    g_free(text);
    if (error)
        g_error_free(error);
    return result;
}

} // namespace

Accessible Accessible::adopt(AtspiAccessible* object)
{
    Accessible accessible;
    accessible.m_object = object;
    return accessible;
}

Accessible::Accessible(const Accessible& other)
    : m_object(other.m_object ? static_cast<AtspiAccessible*>(g_object_ref(other.m_object)) : nullptr)
{
}

Accessible& Accessible::operator=(const Accessible& other)
{
    Accessible copy(other);
    std::swap(m_object, copy.m_object);
    return *this;
}

Accessible::Accessible(Accessible&& other) noexcept
    : m_object(std::exchange(other.m_object, nullptr))
{
}

Accessible& Accessible::operator=(Accessible&& other) noexcept
{
    std::swap(m_object, other.m_object);
    return *this;
}

Accessible::~Accessible()
{
    if (m_object)
        g_object_unref(m_object);
}

QString Accessible::name() const
{
    if (!m_object)
        return {};
    GError* error = nullptr;
    gchar* text = atspi_accessible_get_name(m_object, &error);
    return taken(text, error);
}

QString Accessible::description() const
{
    if (!m_object)
        return {};
    GError* error = nullptr;
    gchar* text = atspi_accessible_get_description(m_object, &error);
    return taken(text, error);
}

AtspiRole Accessible::role() const
{
    if (!m_object)
        return ATSPI_ROLE_INVALID;
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(m_object, &error);
    if (error) {
        g_error_free(error);
        return ATSPI_ROLE_INVALID;
    }
    return role;
}

bool Accessible::has(AtspiStateType state) const
{
    if (!m_object)
        return false;
    AtspiStateSet* states = atspi_accessible_get_state_set(m_object);
    const bool contained = states && atspi_state_set_contains(states, state);
    if (states)
        g_object_unref(states);
    return contained;
}

QRect Accessible::extents() const
{
    AtspiComponent* component = m_object ? atspi_accessible_get_component_iface(m_object) : nullptr;
    if (!component)
        return {};
    GError* error = nullptr;
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    QRect result;
    if (rect)
        result = QRect(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    if (error)
        g_error_free(error);
    return result;
}

std::vector<Accessible> Accessible::children() const
{
    std::vector<Accessible> found;
    if (!m_object)
        return found;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(m_object, &error);
    if (error) {
        g_error_free(error);
        return found;
    }
    for (gint index = 0; index < count; ++index) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(m_object, index, &error);
        if (error) {
            g_error_free(error);
            error = nullptr;
        }
        if (child)
            found.push_back(adopt(child));
    }
    return found;
}

std::vector<Accessible> Accessible::findAll(const std::function<bool(const Accessible&)>& matches) const
{
    std::vector<Accessible> found;
    if (!m_object)
        return found;
    if (matches(*this))
        found.push_back(*this);
    for (const Accessible& child : children()) {
        std::vector<Accessible> below = child.findAll(matches);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

Accessible Accessible::find(const std::function<bool(const Accessible&)>& matches) const
{
    std::vector<Accessible> found = findAll(matches);
    return found.empty() ? Accessible() : found.front();
}

QStringList Accessible::actionNames() const
{
    QStringList names;
    AtspiAction* action = m_object ? atspi_accessible_get_action_iface(m_object) : nullptr;
    if (!action)
        return names;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    for (gint index = 0; !error && index < count; ++index)
        names << taken(atspi_action_get_action_name(action, index, &error), nullptr);
    if (error)
        g_error_free(error);
    g_object_unref(action);
    return names;
}

bool Accessible::doAction(const QString& actionName) const
{
    const qsizetype index = actionNames().indexOf(actionName);
    AtspiAction* action = m_object ? atspi_accessible_get_action_iface(m_object) : nullptr;
    if (!action)
        return false;
    GError* error = nullptr;
    const bool done = index >= 0 && atspi_action_do_action(action, static_cast<gint>(index), &error);
    if (error)
        g_error_free(error);
    g_object_unref(action);
    return done;
}

QString Accessible::lineAtCaret() const
{
    AtspiText* text = m_object ? atspi_accessible_get_text_iface(m_object) : nullptr;
    if (!text)
        return {};
    GError* error = nullptr;
    const gint caret = atspi_text_get_caret_offset(text, &error);
    QString line;
    if (!error) {
        // By boundary, as Orca asks; Qt's bridge answers no granularity.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        AtspiTextRange* range = atspi_text_get_text_at_offset(text, caret, ATSPI_TEXT_BOUNDARY_LINE_START, &error);
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (range) {
            line = QString::fromUtf8(range->content);
            g_boxed_free(ATSPI_TYPE_TEXT_RANGE, range);
        }
    }
    if (error)
        g_error_free(error);
    g_object_unref(text);
    return line;
}

int Accessible::characterCount() const
{
    AtspiText* text = m_object ? atspi_accessible_get_text_iface(m_object) : nullptr;
    if (!text)
        return -1;
    GError* error = nullptr;
    const gint count = atspi_text_get_character_count(text, &error);
    if (error)
        g_error_free(error);
    g_object_unref(text);
    return error ? -1 : count;
}

QString Accessible::describe() const
{
    if (!m_object)
        return QStringLiteral("(nothing)");
    GError* error = nullptr;
    const QString role = taken(atspi_accessible_get_role_name(m_object, &error), error);
    return QStringLiteral("%1 '%2'").arg(role, name());
}

std::function<bool(const Accessible&)> withRole(AtspiRole role)
{
    return [role](const Accessible& accessible) { return accessible.role() == role; };
}

std::function<bool(const Accessible&)> named(const QString& name)
{
    return [name](const Accessible& accessible) { return accessible.name() == name; };
}

std::function<bool(const Accessible&)> withRoleAndName(AtspiRole role, const QString& name)
{
    return
        [role, name](const Accessible& accessible) { return accessible.role() == role && accessible.name() == name; };
}
