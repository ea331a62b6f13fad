#pragma once
// File > Open project: a project listed in the projects settings file, or a project database file.
#include <QString>
#include <QStringList>

class QWidget;

namespace browser {

// The names in the [Projects] section of the projects settings file, in file order; none, with the
// reason in *error, when the file cannot be read.
QStringList listedProjects(QString *error = nullptr);
// Asks which project to open; empty when the user cancels.
QString askForProject(QWidget *parent, const QString &current);

} // namespace browser
