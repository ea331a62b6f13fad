// The screenshots command: every tab of every dialog, as pictures of the dialog window.
#include "hostkit/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The same files in every language: named after the English captions, so that the sets match.
// Runs the screenshots command into `out` with these options, offscreen; false when it does not end.
bool runScreenshots(const QTemporaryDir &out, const QStringList &options, QProcess &process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The command makes its own sample project; a stale setting of the user's must not matter.
    env.insert(QStringLiteral("COMPONENTDIALOGS_HOME"), QDir(out.path()).filePath(QStringLiteral("missing")));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"),
                  QStringList{QStringLiteral("screenshots"), QStringLiteral("--out"), out.path()} + options);
    return process.waitForFinished(180000);
}

class ScreenshotsCommand : public ::testing::TestWithParam<const char *> {};

TEST_P(ScreenshotsCommand, PicturesEveryTabOfEveryDialog)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess process;
    ASSERT_TRUE(runScreenshots(out,
                               {QStringLiteral("--language"), QLatin1String(GetParam()), QStringLiteral("--gallery"),
                                QDir(out.path()).filePath(QStringLiteral("gallery.md"))},
                               process));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const struct {
        const char *dialog;
        QStringList tabs;
        int width = 427;  // pixels: 6405 twips, 15 twips to the pixel
        int height = 345; // 5175 twips
    } expected[] = {
        {"qm_eqdrm", {"drum-data", "nozzles", "associated-docs"}},
        {"qm_equip", {"equipment-data", "nozzles", "associated-docs"}},
        {"qm_eqtnk", {"tank-data", "nozzles", "associated-docs"}},
        {"qm_eqves", {"vessel-data", "nozzles", "associated-docs"}},
        {"qm_eqdrv", {"driver-data", "associated-docs"}},
        {"qm_eqexc", {"exchanger-data", "nozzles", "associated-docs"}},
        {"qm_eqpmp", {"pump-data", "nozzles", "associated-docs"}},
        {"qm_eqtwr", {"tower-data", "nozzles", "associated-docs"}},
        {"qm_eqmix", {"mixer-data", "nozzles", "associated-docs"}},
        {"qm_motor", {"motor-data", "associated-docs"}},
        {"qm_process", {"process-data", "run-data", "stream-data", "associated-docs"}, 541, 372},
        {"qm_inst_", {"instrument-data", "loop-data", "associated-docs"}},
        {"qm_inst_flo", {"flow-instrument-data", "loop-data", "associated-pipe-runs", "associated-docs"}},
        {"qm_inst_orf", {"orifice-data", "loop-data", "associated-pipe-runs", "associated-docs"}},
        {"qm_inst_cs", {"chemical-seal-data", "associated-docs"}},
        {"qm_cvalve", {"control-valve-data", "loop-data", "associated-pipe-runs", "associated-docs"}},
        {"qm_psv", {"psv-data", "psv-settings", "loop-data", "associated-pipe-runs", "associated-docs"}, 449},
        {"qm_hvalve", {"hand-valve-data", "associated-pipe-runs", "associated-docs"}},
        {"qm_pid_nozzle", {"nozzle-data", "equipment-data", "run-data", "associated-docs"}},
        {"qm_pid_runterm", {"run-terminator-data", "run-data"}, 427, 279},
        // The reducer only shows its message: no window, no picture.
        {"qm_pid_tofrom", {"to-from-arrow-data"}, 427, 279},
        {"qm_piperun", {"pipe-run-data", "process-data"}},
        {"qm_spec_item", {"specialty-item-data", "associated-docs"}},
        {"qm_tiein", {"tie-in-data", "associated-docs"}},
        {"qm_dwg_name", {"document-data"}, 427, 279},
    };
    QStringList wanted;
    const int scale = hostkit::defaultDialogScale();
    for (const auto &d : expected) {
        QList<QImage> tabs;
        for (int i = 0; i < d.tabs.size(); ++i) {
            const QString name = QStringLiteral("%1-%2-%3.png").arg(QLatin1String(d.dialog)).arg(i).arg(d.tabs.at(i));
            wanted << name;
            const QImage picture(QDir(out.path()).filePath(name));
            ASSERT_FALSE(picture.isNull()) << name.toStdString();
            // Drawn at the host's default size: the layout's pixels at 100 %, scaled.
            EXPECT_NEAR(picture.width(), d.width * scale / 100.0, 1) << name.toStdString();
            EXPECT_NEAR(picture.height(), d.height * scale / 100.0, 1) << name.toStdString();
            // Each picture shows its own tab in front.
            for (const QImage &other : tabs) EXPECT_NE(picture, other) << name.toStdString();
            tabs << picture;
        }
    }
    // The host kit's prompts and the document and help windows that the dialogs open.
    for (const char *prompt : {"tag-number-prompt.png", "tag-picker.png", "message-box.png", "message-box-question.png",
                               "select-document.png", "help-window.png"}) {
        wanted << QString::fromLatin1(prompt);
        EXPECT_FALSE(QImage(QDir(out.path()).filePath(QString::fromLatin1(prompt))).isNull()) << prompt;
    }
    // One dialog for the sample's two pumps: the pump dialog's size, and not the picture of one pump.
    wanted << QStringLiteral("edit-many-several-values.png");
    const QImage many(QDir(out.path()).filePath(QStringLiteral("edit-many-several-values.png")));
    EXPECT_NEAR(many.width(), 427 * scale / 100.0, 1);
    EXPECT_NEAR(many.height(), 345 * scale / 100.0, 1);
    EXPECT_NE(many, QImage(QDir(out.path()).filePath(QStringLiteral("qm_eqpmp-0-pump-data.png"))));
    // The stream manager at its own size: empty, with a stream's records, with a cell open for typing.
    for (const char *shot : {"stream-manager.png", "stream-manager-stream.png", "stream-manager-editing.png"}) {
        wanted << QString::fromLatin1(shot);
        const QImage picture(QDir(out.path()).filePath(QString::fromLatin1(shot)));
        EXPECT_NEAR(picture.width(), 452 * scale / 100.0, 1) << shot;
        EXPECT_NEAR(picture.height(), 324 * scale / 100.0, 1) << shot;
    }
    QStringList written = QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    wanted.sort();
    EXPECT_EQ(written, wanted);

    // The gallery shows each picture once, under its dialog's name, by a link relative to the page.
    QFile gallery(QDir(out.path()).filePath(QStringLiteral("gallery.md")));
    ASSERT_TRUE(gallery.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(gallery.readAll());
    for (const QString &picture : wanted)
        EXPECT_EQ(page.count(QStringLiteral("](%1)").arg(picture)), 1) << picture.toStdString();
    for (const auto &d : expected)
        EXPECT_TRUE(page.contains(QStringLiteral("`)\n").prepend(QString::fromLatin1(d.dialog)), Qt::CaseInsensitive))
            << "a heading for " << d.dialog;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotsCommand, ::testing::Values("ENG", "DEU"));

// At 200 % in the high-contrast palette the dialogs are twice the size and black; a size or palette the
// command does not know is refused before anything is written.
TEST(ScreenshotsOptions, FontSizeAndPaletteChangeThePicturesAndBadValuesAreRefused)
{
    const struct {
        QStringList options;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--font-size"), QStringLiteral("200"), QStringLiteral("--palette"),
          QStringLiteral("contrast")},
         0},
        {{QStringLiteral("--font-size"), QStringLiteral("250")}, 2},
        {{QStringLiteral("--palette"), QStringLiteral("purple")}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        QProcess process;
        ASSERT_TRUE(runScreenshots(out, c.options, process));
        EXPECT_EQ(process.exitCode(), c.exitCode) << process.readAllStandardError().toStdString();
        const QImage pump(QDir(out.path()).filePath(QStringLiteral("qm_eqpmp-0-pump-data.png")));
        if (c.exitCode != 0) {
            EXPECT_TRUE(pump.isNull());
            continue;
        }
        ASSERT_FALSE(pump.isNull());
        EXPECT_EQ(pump.size(), QSize(854, 690));
        EXPECT_EQ(pump.pixelColor(pump.width() - 3, pump.height() - 3), QColor(Qt::black));
    }
}

} // namespace
