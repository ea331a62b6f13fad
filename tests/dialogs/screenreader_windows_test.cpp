// The windows a dialog opens over the project, as a screen reader reads them: the select-document
// window and the stream manager name every input control and button, and their grids give the reader
// the column headings a sighted person reads.
#include "support/controls.h"
#include "support/projectcopy.h"
#include "support/screenreader.h"

#include "forms/control.h"
#include "forms/form.h"
#include "links/frmselectdocfromreg.h"
#include "streams/frmstreammanager.h"

#include <QAbstractItemView>
#include <QDialog>
#include <functional>

using namespace librarytest;

namespace {

// The headings the grid shows across its top.
QStringList shownHeadings(QWidget *grid)
{
    QStringList headings;
    auto *view = qobject_cast<QAbstractItemView *>(grid);
    if (!view || !view->model()) return headings;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        headings << view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return headings;
}

struct Window {
    const char *what;
    const char *grid;
    std::function<void()> open;
    std::function<void(forms::Form &)> fill; // what a person does to fill the grid
};

class WindowScreenReader : public ProjectCopyTest {};

TEST_F(WindowScreenReader, EveryControlIsNamedAndEveryGridReadsItsColumnHeadings)
{
    const Window windows[] = {
        {"select document", "grdDocuments",
         [] {
             ZodeUtil::frmSelectDocFromReg &select = ZodeUtil::selectDocFromReg();
             select.load();
             select.showModal();
             if (select.isLoaded()) select.unload();
         },
         [](forms::Form &) {}},
        {"stream manager", "vsFlexGrid1", [] { ZodeUtil::ShowStreamManager(); },
         [](forms::Form &form) { chooseRow(form, "lbStreams", 0); }},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.what);
        bool seen = false;
        Person person({[&](forms::Form &form) {
            seen = true;
            EXPECT_EQ(testsupport::unreadControls(form.window()), QStringList());
            w.fill(form);
            // With the grid filled, its controls again, and the headings it shows.
            EXPECT_EQ(testsupport::unreadControls(form.window()), QStringList());
            QWidget *grid = form.at(QString::fromLatin1(w.grid)).widget();
            const QStringList shown = shownHeadings(grid);
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(testsupport::columnHeadingsRead(grid), shown);
            form.window()->close();
        }});
        w.open();
        EXPECT_TRUE(seen);
    }
}

} // namespace
