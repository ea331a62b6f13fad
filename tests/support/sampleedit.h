#pragma once
// Every dialog as a person opens it: a copy of the sample project, the data list of the first component of
// the dialog's tag type, and one action on the shown dialog.
#include "support/projectcopy.h"

#include "hostkit/componentstore.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

namespace librarytest {

class SampleEditTest : public ProjectCopyTest, public ::testing::WithParamInterface<QString> {
protected:
    // Opens the dialog of the test's tag type on its first sample component and runs the action on it
    // once it is shown; false when the dialog was not shown (a dialog that only tells a message).
    bool openSample(const Person::Action &action)
    {
        QString error;
        host::VariablesPtr list;
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db, &error))
            if (row.tagType == GetParam()) {
                list = hostkit::buildDataList(*db, row.keytag, &error);
                break;
            }
        EXPECT_TRUE(list) << "no sample component of this tag type " << error.toStdString();
        if (!list) return false;
        bool shown = false;
        Person person({[&](forms::Form &form) {
            shown = true;
            action(form);
            if (form.isVisible()) click(form, QStringLiteral("btnCancel"));
        }});
        editByName(GetParam(), list);
        return shown;
    }
};

// The widget's place in the coordinates of `in`.
inline QRect placeIn(const QWidget *w, const QWidget *in) { return QRect(w->mapTo(in, QPoint(0, 0)), w->size()); }

// Widgets row by row (tops within 10 px share a row), left before right, by their places in `in`.
inline QList<QWidget *> rowByRow(QList<QWidget *> widgets, const QWidget *in)
{
    std::stable_sort(widgets.begin(), widgets.end(),
                     [in](QWidget *a, QWidget *b) { return placeIn(a, in).top() < placeIn(b, in).top(); });
    QList<QList<QWidget *>> rows;
    int rowTop = 0;
    for (QWidget *w : widgets) {
        const int top = placeIn(w, in).top();
        if (rows.isEmpty() || top > rowTop + 10) {
            rows.append(QList<QWidget *>());
            rowTop = top;
        }
        rows.last().append(w);
    }
    QList<QWidget *> ordered;
    for (QList<QWidget *> &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [in](QWidget *a, QWidget *b) { return placeIn(a, in).left() < placeIn(b, in).left(); });
        ordered << row;
    }
    return ordered;
}

// The letter marked as access key in a widget's text ("&&" is a plain "&"); null when none.
inline QChar accessKeyOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text.at(i + 1).toUpper();
        }
    return QChar();
}

} // namespace librarytest
