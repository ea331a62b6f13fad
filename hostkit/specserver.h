#pragma once
// The host's piping-spec server: the project's piping specs in their listing order.
#include <ComponentDialogs/host/application.h>
#include <ComponentDialogs/host/projectdb.h>

namespace hostkit {

class SpecServer : public host::SpecServer {
public:
    // Raises AutomationError unless the object is a project database.
    void setProjDb(const automation::ObjectPtr &projectDb) override;
    // The NAME of every PIPING_SPEC row by SEQ; raises AutomationError when no project database was set
    // or the query fails.
    QList<host::SpecElement> Specs() override;

private:
    host::ProjectDBPtr db_;
};

host::SpecServerPtr newSpecServer();

} // namespace hostkit
