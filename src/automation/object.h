#pragma once
// Base of every automation object: host components, data lists, recordsets.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <memory>

namespace automation {

class COMPONENTDIALOGS_EXPORT Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The run-time type name, as a type-name test sees it ("ProjectDB", "Variables", ...).
    virtual QString typeName() const = 0;
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace automation
