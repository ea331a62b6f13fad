// The browser's File > Import DEXPI and Export DEXPI: the import shows what it would add, change and leave
// before it writes, Cancel writes nothing, and a bad file says why without a preview.
#include "browser_fixture.h"

#include "dexpiexchange.h"
#include "dexpipreview.h"
#include "hostkit/componentstore.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Sends the sample project out to an XML file, edits that file as text and imports it again, then
// compares the preview and the project with the edits. The preview is reached through a callback,
// whose return value decides whether the import goes on to write. The edited file carries one
// changed and one new component, so the expected counts follow from those two edits. The project
// is read back through project_.open(), not through the window's own project.
class BrowserDexpi : public clitest::BrowserOnSample {
protected:
    // The sample exported, with the vessel's description changed and a tank added that the project lacks.
    QString changedExport()
    {
        const QString path = project_.file(QStringLiteral("plant.xml"));
        QString message;
        // This helper returns a value, so it uses EXPECT here: gtest's ASSERT macros return
        // without a value and compile only in void functions.
        EXPECT_TRUE(browser::exportDexpiTo(*window_->project(), path, &message)) << message.toStdString();
        EXPECT_EQ(message, QStringLiteral("Exported 61 components to %1.").arg(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray xml = file.readAll();
        file.close();
        // QByteArray::replace does nothing when the text is not found. The edit therefore depends
        // on the exporter writing these attributes in this order and spacing; otherwise the
        // "change" row would be missing from the preview.
        xml.replace("Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Vessel\"",
                    "Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Drum\"");
        xml.replace("</PlantModel>",
                    "<Equipment ID=\"Tank-9\" ComponentClass=\"Tank\" TagName=\"TK-900\"/>\n</PlantModel>");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        // The file object closes as the function returns, which flushes the new text to disk
        // before the caller imports it.
        return path;
    }
    QString descriptionOf(const QString &tagNo) const
    {
        const auto db = project_.open();
        for (const auto &row : hostkit::listComponents(*db))
            if (row.tagNo == tagNo) return row.description;
        return QStringLiteral("<none>");
    }
};

TEST_F(BrowserDexpi, TheFileMenuHasImportAndExport)
{
    QStringList texts;
    for (QAction *menu : window_->menuBar()->actions())
        if (menu->menu())
            for (QAction *a : menu->menu()->actions()) texts << QString(a->text()).remove(QLatin1Char('&'));
    EXPECT_TRUE(texts.contains("Import DEXPI...")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("Export DEXPI...")) << texts.join(", ").toStdString();
}

TEST_F(BrowserDexpi, ThePreviewShowsWhatTheImportWillDoAndImportWritesIt)
{
    const QString path = changedExport();
    QString message;
    bool shown = false;
    const bool written = browser::importDexpiWithPreview(
        window_.get(), *window_->project(), path, &message, [&](browser::DexpiPreview &preview) {
            shown = true;
            preview.show();
            QTableWidget *items = preview.items();
            // 61 exported components plus the added tank: 1 change, 1 add and 60 to leave.
            EXPECT_EQ(items->rowCount(), 62);
            QStringList rows;
            // Collects the rows that would write something, in table order, so the comparison
            // below also fixes that order. The tank has no text in column 4, hence its line ends
            // after the last separator.
            for (int r = 0; r < items->rowCount(); ++r)
                if (items->item(r, 0)->text() != "leave")
                    rows << QStringList{items->item(r, 0)->text(), items->item(r, 1)->text(), items->item(r, 2)->text(),
                                        items->item(r, 4)->text()}
                                .join(" | ");
            EXPECT_EQ(rows.join("\n").toStdString(),
                      "change | QM_EQVES | V-101 | Edesc: \"Feed Surge Vessel\" -> \"Feed Surge Drum\"\n"
                      "add | QM_EQTNK | TK-900 | ");
            EXPECT_GE(preview.skipped()->count(), 1);
            EXPECT_TRUE(preview.importButton()->isEnabled());
            // Nothing is written while the preview is up.
            EXPECT_EQ(descriptionOf("TK-900"), "<none>");
            const QString shot = qEnvironmentVariable("COMPONENTDIALOGS_DEXPI_SHOT");
            if (!shot.isEmpty()) preview.grab().save(shot);
            return true;
        });
    // Without this flag, a callback that was never run would skip the checks inside it unnoticed.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(written) << message.toStdString();
    EXPECT_EQ(message, "Imported: 1 added, 1 changed, 60 left as they were.");
    EXPECT_EQ(descriptionOf("TK-900"), "");
    const auto db = project_.open();
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec("SELECT f.VALUE FROM component_field f JOIN tag_reg t ON t.KEYTAG = f.KEYTAG "
                       "WHERE t.TAG_NO = 'V-101' AND f.NAME = 'Edesc'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Feed Surge Drum");
}

TEST_F(BrowserDexpi, CancelInThePreviewWritesNothingAndABadFileShowsNoPreview)
{
    const QString path = changedExport();
    QString message;
    EXPECT_FALSE(browser::importDexpiWithPreview(window_.get(), *window_->project(), path, &message,
                                                 [](browser::DexpiPreview &) { return false; }));
    EXPECT_EQ(message, "Nothing was imported.");
    EXPECT_EQ(descriptionOf("TK-900"), "<none>");

    QFile bad(project_.file("bad.xml"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<PlantModel><PlantInformation SchemaVersion=\"3.3\"/></PlantModel>");
    bad.close();
    bool shown = false;
    // The callback would accept the import if it ran, so a false result here comes from the file
    // being refused before the preview.
    EXPECT_FALSE(browser::importDexpiWithPreview(window_.get(), *window_->project(), bad.fileName(), &message,
                                                 [&](browser::DexpiPreview &) { return shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(message.toStdString(), ("The file cannot be imported: " + bad.fileName()
                                      + ":1: <PlantInformation>: schema version 3.3 is not read; Proteus 4.x is")
                                         .toStdString());
}

} // namespace
