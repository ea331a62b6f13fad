#pragma once
// DEXPI exchange tests: the sample project, empty projects to import into, files written by hand, and the
// items of a Proteus file in a form two files can be compared by.
#include "projectdb_fixture.h"

#include "hostkit/dexpi/dexpiexport.h"
#include "hostkit/dexpi/dexpiimport.h"

#include "../support/testproject.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace projectdb_test {

inline QByteArray exportOf(hostkit::ProjectDatabase &db, const QStringList &tagTypes = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    hostkit::dexpi::ExportOptions options;
    options.tagTypes = tagTypes;
    options.date = QStringLiteral("2027-01-01");
    options.time = QStringLiteral("12:00:00");
    const auto result = hostkit::dexpi::exportProject(db, buffer, options);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return buffer.data();
}

// Every element with an ID, one line each: its path of element names, ID, class, tag name and its
// generic attributes (set, name, value, format, units), in file order. PlantInformation and the drawing
// say when and where a file was written and are left out.
inline QStringList itemsOf(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    QStringList path;
    QString set;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement) {
            path.removeLast();
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        path << x.name().toString();
        const auto a = x.attributes();
        if (x.name() == QLatin1String("GenericAttributes")) set = a.value("Set").toString();
        // The file's own header set (the project it came from) says where, not what.
        if (path.size() == 3 && x.name() == QLatin1String("GenericAttribute")) continue;
        if (x.name() == QLatin1String("GenericAttribute"))
            out << QStringLiteral("  %1 %2=%3 (%4 %5)")
                       .arg(set, a.value("Name").toString(), a.value("Value").toString(), a.value("Format").toString(),
                            a.value("Units").toString());
        else if (a.hasAttribute("ID"))
            out << QStringLiteral("%1 ID=%2 %3 %4")
                       .arg(path.join('/'), a.value("ID").toString(), a.value("ComponentClass").toString(),
                            a.value("TagName").toString());
        else if (x.name() == QLatin1String("Connection") || x.name() == QLatin1String("Association"))
            out << QStringLiteral("  %1 %2 %3 %4")
                       .arg(x.name().toString(), a.value("FromID").toString() + a.value("Type").toString(),
                            a.value("ToID").toString() + a.value("ItemID").toString(), QString());
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return out;
}

// The tag type definitions of one project written into another.
inline void copyTagTypes(hostkit::ProjectDatabase &from, testsupport::TestProject &to)
{
    QSqlQuery q(from.connection());
    ASSERT_TRUE(q.exec("SELECT TAG_TYPE, VIEW_DEF, DLG_NAME, TAG_CAPTION, TAG_FORMAT FROM pid_tagdef"));
    while (q.next())
        to.exec(QString("INSERT INTO pid_tagdef VALUES ('%1', '%2', '%3', '%4', '%5')")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString()));
}

// A Proteus 4.1.1 file around the given content.
inline QByteArray proteus(const QString &content, const QString &version = QStringLiteral("4.1.1"))
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PlantModel>\n"
               "  <PlantInformation SchemaVersion=\"%1\" OriginatingSystem=\"Elsewhere\" Date=\"2026-05-01\" "
               "Time=\"10:00:00\" Is3D=\"no\" Units=\"Metre\" Discipline=\"PID\"/>\n%2</PlantModel>\n")
        .arg(version, content)
        .toUtf8();
}

} // namespace projectdb_test
