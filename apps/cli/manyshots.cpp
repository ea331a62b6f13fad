/*
 * Takes one picture of the dialog that edits several pumps at once. The pumps' data lists are
 * built first; then a timer is started and EditMany is called, and the timer's handler, run while
 * that call is busy with the dialog, grabs the window and dismisses it so the call can return.
 * What goes wrong is collected in problems.
 */
#include "manyshots.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/form.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTimer>

namespace cli {

namespace {

// The dialog brings its first tab to the front at its first paint; the picture is taken a few ticks later.
constexpr int SettleTicks = 3;
// A dialog that never shows would leave the command waiting: it is given up after this many ticks.
constexpr int GiveUpTicks = 500;

} // namespace

QStringList shootManyComponents(ComponentDialogs &dialogs, hostkit::ProjectDatabase &db,
                                const QList<hostkit::ComponentRow> &rows, const QString &outDir, QStringList *problems)
{
    const QString tagType = QStringLiteral("QM_EQPMP");
    QVector<host::VariablesPtr> lists;
    for (const hostkit::ComponentRow &row : rows) {
        if (row.tagType != tagType) continue;
        QString error;
        if (host::VariablesPtr list = hostkit::buildDataList(db, row.keytag, &error))
            lists << list;
        else
            problems->append(QStringLiteral("%1: %2").arg(row.tagNo, error));
    }
    // An edit of several needs at least two lists. A pump whose list could not be built does not
    // count, so two pumps with one failure end here.
    if (lists.size() < 2) {
        problems->append(QStringLiteral("the sample project has fewer than two pumps for the edit of several"));
        return {};
    }

    const QString file = QDir(outDir).filePath(QStringLiteral("edit-many-several-values.png"));
    QStringList written;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    // The handler works on the locals by reference; the timer is a local too and is stopped before
    // the function returns.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        forms::Form *form = forms::Form::activeModal();
        const bool shown = form && form->window() && form->window()->isVisible();
        // A tick lasts 20 ms. Ticks 1 and 2 always wait; from tick 3 on a visible dialog is taken
        // at once. With no dialog the wait ends at tick 500, after about ten seconds.
        if (++ticks < GiveUpTicks && (!shown || ticks < SettleTicks)) return;
        timer.stop();
        if (!shown) return;
        if (form->window()->grab().save(file))
            written << file;
        else
            problems->append(QStringLiteral("cannot write %1").arg(file));
        // A form without this button may raise an error here. It is swallowed because the close
        // below still ends the dialog.
        try {
            if (auto *cancel = qobject_cast<QAbstractButton *>(form->at(QStringLiteral("btnCancel")).widget()))
                cancel->click();
        } catch (const automation::AutomationError &) {
        }
        // A window left open would keep EditMany from returning.
        if (form->window() && form->window()->isVisible()) form->window()->close();
    });
    timer.start();
    QString type = tagType;
    try {
        dialogs.EditMany(type, lists);
    } catch (const automation::AutomationError &e) {
        problems->append(QStringLiteral("the edit of several pumps did not open: %1").arg(e.description()));
    }
    timer.stop();
    // Covers a call that returned, or a timer that gave up, without leaving a picture or a reason.
    if (written.isEmpty() && problems->isEmpty())
        problems->append(QStringLiteral("the edit of several pumps showed no dialog"));
    return written;
}

} // namespace cli
