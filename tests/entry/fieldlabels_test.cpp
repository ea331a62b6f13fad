// The public lookup of a dialog's caption labels: what stands left of each box on its row.
#include "core/state.h"
#include "entry/componentdialogs.h"

#include <QHash>
#include <gtest/gtest.h>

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

} // namespace
