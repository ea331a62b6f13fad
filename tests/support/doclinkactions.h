#pragma once
// A person at the "Associated Docs" tab: bringing it to the front, reading its list and the document
// entries of the data list, and picking a document in the select-document dialog that Add Link opens.
#include "controls.h"
#include "librarytest.h"

#include "forms/control.h"
#include "forms/form.h"
#include "host/variables.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace librarytest {

inline QStringList entriesOf(forms::Form &form, const QString &name) { return testsupport::entriesOf(form.at(name)); }

inline QString captionOf(forms::Form &form, const char *name) { return form.at(QString::fromLatin1(name)).caption(); }

inline void showTab(forms::Form &form, const QString &caption)
{
    forms::Control &tabs = form.at(QStringLiteral("MainTab"));
    for (int i = 0; i < tabs.tabs(); ++i)
        if (tabs.tabCaption(i) == caption) return tabs.setTab(i);
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

inline void showDocs(forms::Form &form) { showTab(form, QStringLiteral("Associated Docs")); }

// The document entries of a data list: their names and each one's DOC_NAME, in order.
inline QStringList documentEntries(const host::Variables &list)
{
    QStringList entries;
    for (const host::ItemPtr &item : list.items()) {
        if (!item->name().startsWith(QLatin1String("DOC_ID|"))) continue;
        const auto nestedList = item->value().as<host::Variables>();
        entries << item->name() + QLatin1Char('=') + valueOf(*nestedList, QStringLiteral("DOC_NAME")).toText();
    }
    return entries;
}

// The grid of the select-document dialog: a click on a data row (rows from 1, as the grid counts them).
inline void clickGridRow(forms::Form &select, int row, bool twice = false)
{
    auto *view = qobject_cast<QAbstractItemView *>(select.at(QStringLiteral("grdDocuments")).widget());
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
    ASSERT_TRUE(cell.isValid()) << "no grid row " << row;
    // A double click is a click, then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// The grid row of a document id in the select-document dialog.
inline int gridRowOf(forms::Form &select, const QString &docId)
{
    forms::Control &grid = select.at(QStringLiteral("grdDocuments"));
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.textMatrix(r, 0) == docId) return r;
    ADD_FAILURE() << "no register row " << docId.toStdString();
    return -1;
}

// A person who picks a document in the select-document dialog and presses OK.
inline Person::Action pick(const QString &docId)
{
    return [docId](forms::Form &select) {
        EXPECT_EQ(select.name(), QStringLiteral("frmSelectDocFromReg"));
        clickGridRow(select, gridRowOf(select, docId));
        click(select, QStringLiteral("btnOk"));
    };
}

// Acts on the select-document dialog once it is up. The click that opens it blocks in the dialog's modal
// loop, so the person at the component dialog cannot act on it; this one stands by for it.
class AtSelectDialog {
public:
    explicit AtSelectDialog(Person::Action action) : action_(std::move(action))
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            forms::Form *form = forms::Form::activeModal();
            if (!form || form->name() != QLatin1String("frmSelectDocFromReg") || !form->isVisible()) return;
            timer_.stop();
            done_ = true;
            action_(*form);
            if (form->isLoaded() && form->isVisible()) {
                ADD_FAILURE() << "the select-document dialog was left open";
                form->hide();
            }
        });
        timer_.start();
    }
    ~AtSelectDialog() { EXPECT_TRUE(done_) << "the select-document dialog did not open"; }
    AtSelectDialog(const AtSelectDialog &) = delete;
    AtSelectDialog &operator=(const AtSelectDialog &) = delete;

private:
    Person::Action action_;
    QTimer timer_;
    bool done_ = false;
};

} // namespace librarytest
