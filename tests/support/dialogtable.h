#pragma once
// The dialogs of the dispatcher's table as the whole-table tests take them: by name, loaded, not shown;
// and the geometry of their controls by container.
#include "dialogs/dialogtable.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/units.h"
#include "hostkit/application.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <stdexcept>

namespace testsupport {

// The names of the dialogs the table builds, in table order.
inline QVector<QString> builtDialogs()
{
    QVector<QString> names;
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable())
        if (entry.create) names << entry.dialogName;
    return names;
}

// The one dialog object of a name, loaded at the size the host draws it (as a display would load it).
inline forms::Form &loadedDialog(const QString &dialogName)
{
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(dialogName);
    if (!entry) throw std::runtime_error("dialog name not in the table");
    forms::Form &form = ZodeUtil::dialogObject(*entry);
    if (!form.isLoaded()) {
        forms::setDialogScale(hostkit::dialogScaleSetting());
        form.load();
    }
    return form;
}

inline QRect rectOf(const forms::ControlDef &d) { return QRect(d.left, d.top, d.width, d.height); }

// One container: the form, a frame, or one tab of the tab control, keyed "container/tab".
inline QString placeOf(const forms::ControlDef &d) { return d.container + QLatin1Char('/') + QString::number(d.tab); }

// The room of every container of a form by its place key.
inline QHash<QString, QRect> containersOf(forms::Form &form)
{
    QHash<QString, QRect> containers{{QStringLiteral("/-1"), QRect(0, 0, form.width(), form.height())}};
    for (forms::Control *control : form.controls()) {
        const forms::ControlDef &d = control->definition();
        if (d.kind == forms::Kind::Frame)
            containers.insert(d.name + QStringLiteral("/-1"), QRect(0, 0, d.width, d.height));
        if (d.kind == forms::Kind::TabControl)
            for (int tab = 0; tab < control->tabs(); ++tab)
                containers.insert(d.name + QLatin1Char('/') + QString::number(tab), QRect(0, 0, d.width, d.height));
    }
    return containers;
}

// The control whose widget has the focus, or the innermost one that holds it (a list's viewport belongs
// to its list); nullptr when no control holds it.
inline const forms::Control *focusHolder(forms::Form &form, const QWidget *focused)
{
    const forms::Control *holder = nullptr;
    for (forms::Control *control : form.controls()) {
        QWidget *w = control->widget();
        if (!focused || !w || (w != focused && !w->isAncestorOf(focused))) continue;
        if (!holder || holder->widget()->isAncestorOf(w)) holder = control;
    }
    return holder;
}

} // namespace testsupport
