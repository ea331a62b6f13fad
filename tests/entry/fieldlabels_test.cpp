// The public lookup of a dialog's caption labels: what stands left of each box on its row. What it gives
// for every dialog is kept as a reviewed file in fieldlabels/ (one per dialog name, a line "field<TAB>label"
// in the order given). After an intended change, rewrite the files and review their diff:
//   COMPONENTDIALOGS_WRITE_FIELDLABELS=1 build/bin/test_entry --gtest_filter='*FieldLabels*'
#include "support/dialognames.h"
#include "support/sourcedir.h"

#include "core/state.h"
#include "entry/componentdialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>
#include <iostream>

namespace {

QHash<QString, QString> labelsOf(const QString &dialog)
{
    QHash<QString, QString> byField;
    for (const ComponentDialogs::FieldLabel &f : ComponentDialogs::fieldLabels(dialog)) {
        EXPECT_FALSE(byField.contains(f.field.toUpper())) << f.field.toStdString() << " labelled twice";
        byField.insert(f.field.toUpper(), f.label);
    }
    return byField;
}

TEST(FieldLabels, EachBoxGetsTheCaptionLeftOfItOnItsRow)
{
    struct Case {
        const char *dialog;
        const char *field;
        const char *label;
    };
    const Case cases[] = {
        {"QM_EQPMP", "EDESC", "Description"},
        {"qm_eqpmp", "EDESC", "Description"}, // the name in any case
        // A lookup family's caption names the hidden field its combo boxes show.
        {"QM_PIPERUN", "PSPEC", "Spec"},
        {"QM_PIPERUN", "PSPEC_NOM", "Nom Spec"},
        {"QM_PIPERUN", "PAREA", "Area"},
        {"QM_PROCESS", "PSERV", "Service"},
        {"QM_PROCESS", "PSPEC", "Spec"},
        {"QM_PROCESS", "PAREA", "Area"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        const QHash<QString, QString> labels = labelsOf(QString::fromLatin1(c.dialog));
        EXPECT_EQ(labels.value(QString::fromLatin1(c.field)), QString::fromLatin1(c.label));
    }
    ZodeUtil::resetState();
}

TEST(FieldLabels, LabelsReadAsShownAndUnknownDialogsHaveNone)
{
    const QHash<QString, QString> labels = labelsOf(QStringLiteral("QM_EQPMP"));
    ASSERT_FALSE(labels.isEmpty());
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_FALSE(it.value().isEmpty());
        EXPECT_FALSE(it.value().contains(QLatin1Char('&')) && !it.value().contains(QLatin1String("& ")));
        EXPECT_FALSE(it.value().endsWith(QLatin1Char(':')));
    }
    // Buttons and the captions themselves are no fields.
    EXPECT_FALSE(labels.contains(QStringLiteral("CMDOK")));
    // Nor are the combo boxes of a lookup family.
    for (const char *dialog : {"QM_PIPERUN", "QM_PROCESS"}) {
        const QHash<QString, QString> lookups = labelsOf(QString::fromLatin1(dialog));
        for (const char *combo : {"CMBSPECS", "CMBPSPECNOM", "CMBAREAS", "CMBSERVICE"})
            EXPECT_FALSE(lookups.contains(QString::fromLatin1(combo))) << dialog << " " << combo;
    }
    for (const char *name : {"NO_SUCH_DIALOG", "", "  "})
        EXPECT_TRUE(ComponentDialogs::fieldLabels(QString::fromLatin1(name)).isEmpty()) << name;
    ZodeUtil::resetState();
}

QString fieldLabelsFile(const QString &dialogName)
{
    return QDir(testsupport::sourceDir()).filePath(QStringLiteral("tests/entry/fieldlabels/%1.txt").arg(dialogName));
}

QByteArray fieldLabelLines(const QString &dialogName)
{
    QString text;
    for (const ComponentDialogs::FieldLabel &f : ComponentDialogs::fieldLabels(dialogName))
        text += f.field + QLatin1Char('\t') + f.label + QLatin1Char('\n');
    return text.toUtf8();
}

class EveryDialogsFieldLabels : public ::testing::TestWithParam<QString> {
protected:
    void TearDown() override { ZodeUtil::resetState(); }
};

TEST_P(EveryDialogsFieldLabels, AreTheReviewedOnes)
{
    const QByteArray built = fieldLabelLines(GetParam());
    QFile file(fieldLabelsFile(GetParam()));
    if (qEnvironmentVariableIntValue("COMPONENTDIALOGS_WRITE_FIELDLABELS") != 0) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
        file.write(built);
        std::cout << "wrote " << file.fileName().toStdString() << '\n';
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "no field labels " << file.fileName().toStdString() << " (COMPONENTDIALOGS_WRITE_FIELDLABELS=1 writes them)";
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(built))
        << "the field labels differ from " << file.fileName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(DialogTable, EveryDialogsFieldLabels, ::testing::ValuesIn(testsupport::dialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

// Every file belongs to a dialog: a dialog renamed or dropped leaves none behind.
TEST(FieldLabels, EveryReviewedFileIsADialogs)
{
    const QDir dir(QFileInfo(fieldLabelsFile(QStringLiteral("x"))).absolutePath());
    const QVector<QString> names = testsupport::dialogNames();
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files);
    EXPECT_EQ(files.size(), names.size());
    for (const QString &file : files)
        EXPECT_TRUE(names.contains(file.chopped(4))) << file.toStdString() << " is no dialog of the table";
}

} // namespace
