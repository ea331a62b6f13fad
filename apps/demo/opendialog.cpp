/*
 * Asks for a project in a small modal dialog whose editable box takes a listed name, a typed path
 * or a file picked with Browse. All three end up as the text of that box, and that text is the
 * answer; it is not checked here.
 */
#include "opendialog.h"
#include "uitext.h"

#include "hostkit/inifile.h"
#include "hostkit/paths.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace browser {

// A settings file that does not exist gives an empty list and leaves *error alone; a reason is set
// just for a file that exists but fails to load.
QStringList listedProjects(QString *error)
{
    hostkit::IniFile settings;
    QString why;
    if (!QFileInfo::exists(hostkit::projectsFile())) return {};
    if (!settings.load(hostkit::projectsFile(), &why)) {
        if (error) *error = why;
        return {};
    }
    return settings.keys(QStringLiteral("Projects"));
}

QString askForProject(QWidget *parent, const QString &current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(uiText(QStringLiteral("Open Project")));
    auto *project = new QComboBox(&dialog);
    project->setEditable(true);
    QString unreadable;
    project->addItems(listedProjects(&unreadable));
    // Set after the items are added, because filling an empty combo box selects its first entry
    // and would replace this text.
    project->setCurrentText(current);
    project->setMinimumContentsLength(32);
    auto *browse = new QPushButton(uiText(QStringLiteral("&Browse...")), &dialog);
    // Capturing locals by reference holds because the dialog runs inside exec() below and is gone
    // before they are.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString file =
            QFileDialog::getOpenFileName(&dialog, uiText(QStringLiteral("Open Project Database")), QString(),
                                         uiText(QStringLiteral("Project databases (*.db);;All files (*)")));
        // Cancelling the file dialog gives an empty name, and the text already entered is kept.
        if (!file.isEmpty()) project->setCurrentText(file);
    });
    auto *row = new QHBoxLayout;
    row->addWidget(project, 1);
    row->addWidget(browse);
    auto *label = new QLabel(uiText(QStringLiteral("&Project:")), &dialog);
    // The label's mnemonic needs the buddy set by hand, since the form row holds a layout rather
    // than the box itself.
    label->setBuddy(project);
    auto *form = new QFormLayout;
    form->addRow(label, row);
    auto *hint = new QLabel(
        uiText(QStringLiteral("A project listed in %1, or a project database file.")).arg(hostkit::projectsFile()),
        &dialog);
    hint->setWordWrap(true);
    // The person sees why no listed project is offered.
    if (!unreadable.isEmpty())
        hint->setText(uiText(QStringLiteral("The projects settings file cannot be read: %1")).arg(unreadable));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Accepting a blank box also returns an empty string, which the caller cannot tell from
    // Cancel.
    return project->currentText().trimmed();
}

} // namespace browser
