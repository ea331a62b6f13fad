// File > Open Project offers the projects the projects settings file lists, read as the host reads it.
#include "opendialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes each case's bytes to projects.ini in a temporary home, points the environment variable
// there, and compares the names and error from listedProjects with what the case expects.
TEST(OpenProjectDialog, OffersTheListedProjectsOrSaysWhyNot)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home.path()));
    struct Case {
        const char *why;
        QByteArray projectsIni;
        QStringList offered;
        const char *error; // "" for none
    };
    const Case cases[] = {
        {"a byte-order mark, CRLF, comments and a comma",
         "\xEF\xBB\xBF; ours\r\n[Projects]\r\nSample=/p/s ; demo\r\n"
         "North, Unit 2=/p/n\r\n",
         {"Sample", "North, Unit 2"},
         ""},
        {"a broken line", "[Projects]\nSample\n", {}, "line 2"},
        {"no file at all", QByteArray(), {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString file = home.filePath(QStringLiteral("projects.ini"));
        QFile::remove(file);
        // A null array means no file is written, which must give an empty list without an error.
        if (!c.projectsIni.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.projectsIni);
        }
        QString error;
        EXPECT_EQ(browser::listedProjects(&error), c.offered);
        if (*c.error)
            EXPECT_TRUE(error.contains(file + QStringLiteral(", ") + QString::fromUtf8(c.error)))
                << error.toStdString();
        else
            EXPECT_EQ(error, QString());
    }
    // The variable is process-wide and would otherwise outlive the temporary folder.
    qunsetenv("COMPONENTDIALOGS_HOME");
}

} // namespace
