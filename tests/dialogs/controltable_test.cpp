// Each dialog's control table as a person would read it off the screen, kept as a reviewed file in
// controltables/ (one per dialog name): kinds, names, containers, captions, lists, geometry, text limits and
// flags. The test builds every dialog of the table and compares it with its file, so a layout change is
// made in the declaration once and reviewed as a change of that file.
//
// After an intended change, rewrite the files and review their diff:
//   COMPONENTDIALOGS_WRITE_CONTROLTABLES=1 build/bin/test_dialogs --gtest_filter='*ControlTable*'
// Left is what the control reports: 75000 further left on a tab not in front.
#include "support/dialogtable.h"
#include "support/librarytest.h"
#include "support/sourcedir.h"

#include "driver/snapshot.h"
#include "forms/control.h"
#include "forms/form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <iostream>

using namespace librarytest;

namespace {

QString controlTableFile(const QString &dialogName)
{
    return QDir(testsupport::sourceDir())
        .filePath(QStringLiteral("tests/dialogs/controltables/%1.json").arg(dialogName));
}

bool rewriting() { return qEnvironmentVariableIntValue("COMPONENTDIALOGS_WRITE_CONTROLTABLES") != 0; }

QJsonArray flagNames(unsigned flags)
{
    static const struct {
        forms::Flag flag;
        const char *name;
    } names[] = {
        {forms::Hidden, "Hidden"},
        {forms::MultiLine, "MultiLine"},
        {forms::DefaultButton, "DefaultButton"},
        {forms::CancelButton, "CancelButton"},
        {forms::DropDownList, "DropDownList"},
        {forms::Disabled, "Disabled"},
        {forms::AutoSizeFlag, "AutoSize"},
        {forms::RightAlign, "RightAlign"},
        {forms::Border, "Border"},
        {forms::ShowsOtherField, "ShowsOtherField"},
    };
    QJsonArray out;
    unsigned known = 0;
    for (const auto &n : names) {
        known |= n.flag;
        if (flags & n.flag) out.append(QString::fromLatin1(n.name));
    }
    if (flags & ~known) out.append(QStringLiteral("0x%1").arg(flags & ~known, 0, 16));
    return out;
}

// The loaded dialog's snapshot, without the focus (nothing is shown), each control with what its
// declaration gives beyond what the screen shows: the text limit, the flags, the list's columns.
QJsonObject controlTable(forms::Form &form)
{
    QJsonObject table = driver::snapshot(form);
    table.remove(QStringLiteral("focus"));
    QJsonArray controls;
    for (const forms::Control *control : form.controls()) {
        QJsonObject row = driver::snapshot(*control);
        // Names for screen readers come with the shown window; the reviewed table is the declared layout.
        row.remove(QStringLiteral("accessibleName"));
        const forms::ControlDef &d = control->definition();
        if (d.maxLength) row.insert(QStringLiteral("maxLength"), d.maxLength);
        if (d.columns) row.insert(QStringLiteral("columns"), d.columns);
        const QJsonArray flags = flagNames(d.flags);
        if (!flags.isEmpty()) row.insert(QStringLiteral("flags"), flags);
        controls.append(row);
    }
    table.insert(QStringLiteral("controls"), controls);
    return table;
}

QString keyOf(const QJsonObject &control)
{
    const int index = control.value(QStringLiteral("index")).toInt(-1);
    const QString name = control.value(QStringLiteral("name")).toString();
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

QString compact(const QJsonValue &value)
{
    if (value.isUndefined()) return QStringLiteral("(none)");
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// What differs between two objects, one line a key: "where.key: kept -> built".
QStringList differences(const QString &where, const QJsonObject &kept, const QJsonObject &built)
{
    QStringList lines;
    QStringList keys = kept.keys() + built.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString &key : keys) {
        if (key == QLatin1String("controls")) continue;
        if (kept.value(key) != built.value(key))
            lines << QStringLiteral("%1.%2: %3 -> %4")
                         .arg(where, key, compact(kept.value(key)), compact(built.value(key)));
    }
    return lines;
}

// Control by control, in table order: a control added, dropped or moved in the order is named as such.
QStringList differences(const QJsonObject &kept, const QJsonObject &built)
{
    QStringList lines = differences(QStringLiteral("form"), kept, built);
    const QJsonArray a = kept.value(QStringLiteral("controls")).toArray();
    const QJsonArray b = built.value(QStringLiteral("controls")).toArray();
    QStringList keptNames, builtNames;
    for (const QJsonValue &c : a) keptNames << keyOf(c.toObject());
    for (const QJsonValue &c : b) builtNames << keyOf(c.toObject());
    if (keptNames != builtNames)
        lines << QStringLiteral("controls: %1 -> %2")
                     .arg(keptNames.join(QLatin1Char(' ')), builtNames.join(QLatin1Char(' ')));
    for (qsizetype i = 0; i < a.size(); ++i) {
        const qsizetype j = builtNames.indexOf(keptNames[i]);
        if (j >= 0) lines << differences(keptNames[i], a[i].toObject(), b[j].toObject());
    }
    return lines;
}

class ControlTable : public LibraryTest, public ::testing::WithParamInterface<QString> {};

TEST_P(ControlTable, IsTheReviewedOne)
{
    const QJsonObject built = controlTable(testsupport::loadedDialog(GetParam()));
    QFile file(controlTableFile(GetParam()));
    if (rewriting()) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
        file.write(QJsonDocument(built).toJson(QJsonDocument::Indented));
        std::cout << "wrote " << file.fileName().toStdString() << '\n';
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no control table " << file.fileName().toStdString()
                                                << " (COMPONENTDIALOGS_WRITE_CONTROLTABLES=1 writes it)";
    QJsonParseError error;
    const QJsonDocument kept = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QStringList lines = differences(kept.object(), built);
    EXPECT_TRUE(lines.isEmpty()) << "the dialog differs from " << file.fileName().toStdString()
                                 << " (kept -> built):\n  " << lines.join(QStringLiteral("\n  ")).toStdString()
                                 << "\nif the change is meant, rewrite the file with "
                                    "COMPONENTDIALOGS_WRITE_CONTROLTABLES=1 and review its diff";
}

// Every file belongs to a dialog of the table: a dialog renamed or dropped leaves none behind.
TEST(ControlTables, EveryFileIsADialogOfTheTable)
{
    const QDir dir(QFileInfo(controlTableFile(QStringLiteral("x"))).absolutePath());
    const QVector<QString> names = testsupport::builtDialogs();
    for (const QString &file : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
        EXPECT_TRUE(names.contains(file.chopped(5))) << file.toStdString() << " is no dialog of the table";
}

INSTANTIATE_TEST_SUITE_P(DialogTable, ControlTable, ::testing::ValuesIn(testsupport::builtDialogs()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
