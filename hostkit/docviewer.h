#pragma once
// The host's document viewer: hands a document file to the desktop's application for its type.
#include <ComponentDialogs/host/application.h>

namespace hostkit {

class DocumentViewer : public host::DocViewer {
public:
    // A file that does not exist, or one that would run a program (an executable, a script, a desktop
    // entry or another launcher type), gets a message naming it instead. The second and third arguments
    // are the host call's own and change nothing here.
    void View(const QString &fileName, const automation::Variant &omitted, bool flag) override;
};

host::DocViewerPtr newDocumentViewer();

} // namespace hostkit
