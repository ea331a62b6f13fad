// The browser's table export and import: the preview window with a check per change, conflicts with the
// project left unchecked, the store of what is checked alone, and long work that the person cancels.
#include "browser_fixture.h"

#include "importpreview.h"
#include "tableexchange.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Sets cells of a workbook with openpyxl: {"KEYTAG|Header": value}.
const char *const SetCells = R"PY(
import json, sys, openpyxl
path, edits = sys.argv[1], json.loads(sys.argv[2])
wb = openpyxl.load_workbook(path)
ws = wb.active
head = [c.value for c in ws[1]]
for key, value in edits.items():
    keytag, name = key.split('|')
    for row in ws.iter_rows(min_row=2):
        if row[0].value == keytag:
            row[head.index(name)].value = value
wb.save(path)
)PY";

// Takes a table of pumps out of the project, edits the file or the project behind the browser's
// back, and checks what the import preview offers and what ends up stored. A test exports first,
// then makes its edits, then builds the preview, because a conflict needs a project value that
// moved after the export. A later edit, made while the preview exists, tests the store itself.
// Stored values are read back through project_, not from the preview's own rows.
class BrowserExchange : public clitest::BrowserOnSample {
protected:
    QString path(const QString &name) const { return project_.file(name); }
    // The dialog name is looked up in the window at each call, not captured here, so a dialog name
    // changed in the project during a test still takes effect. The function holds this fixture's
    // pointer and must not outlive it.
    browser::DialogNameOf names() const
    {
        return [this](const QString &tagType) { return window_->dialogNameFor(tagType); };
    }

    // Runs the script above with the file as argv[1] and the edits as argv[2]. The KEYTAG must be
    // in the first column. A header the sheet lacks raises an error and a nonzero exit code, while
    // a KEYTAG that matches no row leaves the sheet as it was. A failed ASSERT leaves this helper
    // only; the calling test runs on.
    static void setCells(const QString &file, const QJsonObject &edits)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromUtf8(SetCells), file,
                 QString::fromUtf8(QJsonDocument(edits).toJson(QJsonDocument::Compact))});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Writes straight to the table, as another program would, so the window and an open preview
    // are not told. The values bind in the order of the question marks, and the field name matches
    // in either letter case. An UPDATE that matches no row still counts as a success, so the tests
    // check the field again later.
    void setStored(const QString &keytag, const QString &field, const QString &value) const
    {
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        q.prepare(QStringLiteral("UPDATE component_field SET VALUE = ? WHERE KEYTAG = ? AND upper(NAME) = upper(?)"));
        q.addBindValue(value);
        q.addBindValue(keytag);
        q.addBindValue(field);
        ASSERT_TRUE(q.exec());
    }

    // Finds a change by its tag number in column 1 and its item name in column 2. The name is
    // searched with its parentheses, so "Model" does not match a longer name or the same word in a
    // caption. Returns null after recording the failure, so callers must check before using the
    // row.
    static QTreeWidgetItem *changeOf(QTreeWidget *tree, const QString &tagNo, const QString &item)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = tree->topLevelItem(i);
            if (row->text(1) == tagNo && row->text(2).contains(QLatin1Char('(') + item + QLatin1Char(')'))) return row;
        }
        ADD_FAILURE() << "no change of " << tagNo.toStdString() << " " << item.toStdString();
        return nullptr;
    }
};

// The preview lists each change with a check; a conflict with the project comes unchecked; the person
// unchecks one change with the keyboard and stores: only the checked change is written.
TEST_F(BrowserExchange, PreviewStoresOnlyTheCheckedChanges)
{
    const QString file = path(QStringLiteral("pumps.xlsx"));
    QString error;
    {
        // The inner block ends the export's progress window before the import gets one of its own.
        QProgressDialog progress(window_.get());
        ASSERT_TRUE(browser::exportTableTo(*window_->project(), names(), QStringLiteral("QM_EQPMP"), {}, file, progress,
                                           &error))
            << error.toStdString();
    }
    const QString a = keytagOf(QStringLiteral("P-101A")), b = keytagOf(QStringLiteral("P-101B"));
    // Four edits with three outcomes: the two models are plain changes, the description of P-101A
    // becomes a conflict through the next step, and the area of P-101B is refused. So the preview
    // lists 3 changes and 1 refusal.
    setCells(file, QJsonObject{{a + QStringLiteral("|Model"), QStringLiteral("Model A")},
                               {b + QStringLiteral("|Model"), QStringLiteral("Model B")},
                               {a + QStringLiteral("|Edesc"), QStringLiteral("From the file")},
                               {b + QStringLiteral("|Earea"), QStringLiteral("TOO LONG")}});
    // This must come after the export: the file was made from the older description, so now both
    // the file and the project have moved away from it.
    setStored(a, QStringLiteral("Edesc"), QStringLiteral("From the project"));

    QProgressDialog progress(window_.get());
    const std::unique_ptr<browser::ImportPreviewWindow> preview =
        browser::previewTableImport(*window_->project(), names(), file, progress, window_.get(), &error);
    ASSERT_TRUE(preview) << error.toStdString();
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    QTreeWidget *changes = preview->changesTree();
    ASSERT_EQ(changes->topLevelItemCount(), 3);
    QTreeWidgetItem *conflict = changeOf(changes, QStringLiteral("P-101A"), QStringLiteral("Edesc"));
    QTreeWidgetItem *spare = changeOf(changes, QStringLiteral("P-101B"), QStringLiteral("Model"));
    // Stops the test here, as a null row would crash the checks below.
    ASSERT_TRUE(conflict && spare);
    EXPECT_EQ(conflict->checkState(0), Qt::Unchecked);
    EXPECT_EQ(conflict->text(3), QStringLiteral("From the project"));
    EXPECT_EQ(spare->checkState(0), Qt::Checked);
    ASSERT_EQ(preview->refusedTree()->topLevelItemCount(), 1);
    // The refused list holds the bare item name in this column, without the parentheses that
    // changeOf looks for.
    EXPECT_EQ(preview->refusedTree()->topLevelItem(0)->text(2), QStringLiteral("Earea"));
    if (const QByteArray shot = qgetenv("COMPONENTDIALOGS_IMPORT_PREVIEW_SHOT"); !shot.isEmpty())
        preview->grab().save(QString::fromLocal8Bit(shot));

    changes->setFocus();
    // The space key toggles the check of the current row, so the row has to be made current first.
    changes->setCurrentItem(spare);
    QTest::keyClick(changes, Qt::Key_Space);
    EXPECT_EQ(spare->checkState(0), Qt::Unchecked);
    QTest::mouseClick(preview->storeButton(), Qt::LeftButton);
    EXPECT_TRUE(preview->storeResult().ok) << preview->storeResult().error.toStdString();
    EXPECT_EQ(preview->result(), QDialog::Accepted);

    // One field for each outcome: P-101A's model was checked and is written; P-101B's model was
    // unchecked by hand, the description came unchecked as a conflict, and the area was refused,
    // so these three keep the project's values.
    EXPECT_EQ(project_.field(a, QStringLiteral("Model")), QStringLiteral("Model A"));
    EXPECT_EQ(project_.field(b, QStringLiteral("Model")), QStringLiteral("AP-80-250"));
    EXPECT_EQ(project_.field(a, QStringLiteral("Edesc")), QStringLiteral("From the project"));
    EXPECT_EQ(project_.field(b, QStringLiteral("Earea")), QStringLiteral("100"));
}

// A project that shows its pumps in the general equipment dialog exports and imports the pumps with that
// dialog's fields, as the grid and the edit show them, not with the pump dialog's.
TEST_F(BrowserExchange, TheTableTakesTheFieldsOfTheDialogTheProjectNames)
{
    {
        // The window is already open on the project when this row changes; the check after the
        // block shows that it answers with the new dialog without being reopened.
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE pid_tagdef SET DLG_NAME = 'QM_EQUIP' WHERE TAG_TYPE = 'QM_EQPMP'")));
    }
    ASSERT_EQ(window_->dialogNameFor(QStringLiteral("QM_EQPMP")), QStringLiteral("QM_EQUIP"));
    const QString file = path(QStringLiteral("pumps.csv"));
    QString error;
    {
        QProgressDialog progress(window_.get());
        ASSERT_TRUE(browser::exportTableTo(*window_->project(), names(), QStringLiteral("QM_EQPMP"), {}, file, progress,
                                           &error))
            << error.toStdString();
    }
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray header = csv.readLine();
    csv.close();
    // The quotes are part of the search, so a column matches by its whole name and not as a piece
    // of a longer one.
    EXPECT_TRUE(header.contains("\"Edesc\"")) << header.toStdString();
    // The pump dialog's flow and power are not fields of the equipment dialog.
    EXPECT_FALSE(header.contains("\"Eflow\"")) << header.toStdString();
    EXPECT_FALSE(header.contains("\"Epow\"")) << header.toStdString();

    QProgressDialog progress(window_.get());
    const std::unique_ptr<browser::ImportPreviewWindow> preview =
        browser::previewTableImport(*window_->project(), names(), file, progress, window_.get(), &error);
    ASSERT_TRUE(preview) << error.toStdString();
    // The file goes back in unedited, so a refused row or a checked change would mean that export
    // and import disagree about the fields or their values.
    EXPECT_EQ(preview->refusedTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(preview->checkedChanges().isEmpty());
}

// A checked cell that another program changes after the preview stops the whole store: nothing is
// written, of that component or another, and the person is told which field.
TEST_F(BrowserExchange, ChangeAfterThePreviewStoresNothing)
{
    const QString file = path(QStringLiteral("pumps.csv"));
    QString error;
    {
        QProgressDialog progress(window_.get());
        ASSERT_TRUE(browser::exportTableTo(*window_->project(), names(), QStringLiteral("QM_EQPMP"), {}, file, progress,
                                           &error));
    }
    const QString a = keytagOf(QStringLiteral("P-101A")), b = keytagOf(QStringLiteral("P-101B"));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QByteArray text = csv.readAll();
    csv.close();
    // Both pumps get another model.
    text.replace("\"AP-80-250\"", "\"AP-NEW\"");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    csv.write(text);
    // Closing flushes the text to disk; the import opens the file by its path.
    csv.close();

    QProgressDialog progress(window_.get());
    const std::unique_ptr<browser::ImportPreviewWindow> preview =
        browser::previewTableImport(*window_->project(), names(), file, progress, window_.get(), &error);
    ASSERT_TRUE(preview) << error.toStdString();
    // One change for each pump, as both had the model AP-80-250 that was replaced in the file.
    ASSERT_EQ(preview->checkedChanges().size(), 2);
    // The timing matters: changed before the preview, this value would have come up there as an
    // unchecked conflict. Changed now, it is left for the store to detect.
    setStored(b, QStringLiteral("Model"), QStringLiteral("AP-OTHER"));
    preview->show();
    QTest::mouseClick(preview->storeButton(), Qt::LeftButton);
    EXPECT_FALSE(preview->storeResult().ok);
    EXPECT_TRUE(preview->storeResult().error.contains(QStringLiteral("Model")))
        << preview->storeResult().error.toStdString();
    EXPECT_TRUE(preview->isVisible());
    // Guards the call to last() below, which needs a list that is not empty.
    ASSERT_FALSE(answerer_->calls().isEmpty());
    EXPECT_TRUE(answerer_->calls()
                    .last()
                    .data.value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("Nothing was stored")));
    // P-101A had no clash of its own, yet its checked change is held back with the other. P-101B
    // keeps the value written from outside.
    EXPECT_EQ(project_.field(a, QStringLiteral("Model")), QStringLiteral("AP-80-250"));
    EXPECT_EQ(project_.field(b, QStringLiteral("Model")), QStringLiteral("AP-OTHER"));
}

// Cancel in the progress window stops an export before anything is written, and an import before any
// preview.
TEST_F(BrowserExchange, CancelledWorkWritesNothing)
{
    // A complete export comes first, so the cancelled import below has a good file to read and
    // does not fail for lack of one.
    const QString file = path(QStringLiteral("pumps.csv"));
    QString error;
    {
        QProgressDialog progress(window_.get());
        ASSERT_TRUE(browser::exportTableTo(*window_->project(), names(), QStringLiteral("QM_EQPMP"), {}, file, progress,
                                           &error));
    }
    const QString cancelled = path(QStringLiteral("cancelled.xlsx"));
    // The first pass cancels an export and the second an import, each with a new progress window,
    // since a cancelled one stays cancelled until it is reset.
    for (int which = 0; which < 2; ++which) {
        QProgressDialog progress(window_.get());
        // By default Qt holds a progress window back for a few seconds; here it has to be up at
        // once so that its button can be clicked.
        progress.setMinimumDuration(0);
        progress.show();
        QPushButton *cancel = progress.findChild<QPushButton *>();
        ASSERT_TRUE(cancel);
        // The click comes before the work starts, so the export or import is handed a window that
        // is already cancelled and must notice that itself.
        QTest::mouseClick(cancel, Qt::LeftButton);
        ASSERT_TRUE(progress.wasCanceled());
        if (which == 0) {
            EXPECT_FALSE(browser::exportTableTo(*window_->project(), names(), QStringLiteral("QM_EQPMP"), {}, cancelled,
                                                progress, &error));
            EXPECT_TRUE(error.contains(QStringLiteral("cancelled"))) << error.toStdString();
            EXPECT_FALSE(QFile::exists(cancelled));
        } else {
            // A null pointer counts as false here: a cancelled import returns no preview window.
            EXPECT_FALSE(
                browser::previewTableImport(*window_->project(), names(), file, progress, window_.get(), &error));
            EXPECT_TRUE(error.contains(QStringLiteral("cancelled"))) << error.toStdString();
        }
    }
}

} // namespace
