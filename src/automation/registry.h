#pragma once
// Creation of objects by ProgID. The host fills the registry; the library only asks it.
#include <ComponentDialogs/automation/object.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QHash>
#include <QString>
#include <functional>

namespace automation {

class COMPONENTDIALOGS_EXPORT Registry {
public:
    using Factory = std::function<ObjectPtr()>;

    static Registry &instance();

    void add(const QString &progId, Factory factory);
    void remove(const QString &progId);
    bool contains(const QString &progId) const;
    // Raises error 429 when the ProgID is unknown, or its factory fails or yields nothing.
    ObjectPtr create(const QString &progId) const;

private:
    QHash<QString, Factory> factories_; // keyed by upper-cased ProgID
};

// CreateObject as a caller writes it.
COMPONENTDIALOGS_EXPORT ObjectPtr createObject(const QString &progId);

} // namespace automation
