/*
 * Gives session tests a dialog whose handlers leave their results in plain members and in
 * lblAnswer, where a test can read them once the display is over. The constructor hands the
 * control table to the base form and registers handlers by control name; each load then fills the
 * lists and resets the result flags, and the first paint after it picks the tab. OK and Cancel
 * only hide a form, so whoever showed it still has to unload it.
 */
#pragma once
// Small forms from control tables for the session tests: a text box, lists, a grid, a tab control,
// a button that asks a Yes/No question, one that asks a host prompt, one that opens a nested form, and
// OK / Cancel buttons that end the display.
#include "forms/answerer.h"
#include "forms/form.h"
#include "forms/platform.h"

#include <QJsonDocument>
#include <QStandardItemModel>
#include <QStringList>

namespace drivertest {

using forms::ControlDef;
using forms::Kind;

// Caption and flags come before the container, so a control on a tab has to spell out both:
// lbItems passes "" and NoFlags to reach its container MainTab and page 0. Left at their defaults,
// the container is empty and the page is -1.
inline ControlDef row(Kind kind, const QString &name, int left, int top, int width, int height,
                      const QString &caption = QString(), unsigned flags = forms::NoFlags,
                      const QString &container = QString(), int tab = -1)
{
    // controlRow takes the page before the geometry, the reverse of this function's own order. All
    // five are ints, so a mix-up would still compile and misplace the control.
    ControlDef d = forms::controlRow(kind, name, container, tab, left, top, width, height);
    d.caption = caption;
    d.flags = flags;
    return d;
}

// The form a nested click opens: one text box and OK.
class NameForm : public forms::Form {
public:
    NameForm()
        : Form(QStringLiteral("frmName"), {QStringLiteral("Enter Name"), 3600, 1800},
               {row(Kind::TextBox, "txtNew", 120, 120, 3200, 315),
                row(Kind::CommandButton, "btnOk", 120, 900, 1140, 330, "OK", forms::DefaultButton),
                row(Kind::CommandButton, "btnCancel", 1400, 900, 1140, 330, "Cancel", forms::CancelButton)})
    {
        on(QStringLiteral("btnOk"), forms::Event::Click, [this] {
            // Copied out before hiding because the opener unloads this form first and reads
            // entered afterwards; the member outlives the controls.
            entered = control(QStringLiteral("txtNew"))->text();
            hide();
        });
        // Cancel leaves entered as the opener set it, which is empty.
        on(QStringLiteral("btnCancel"), forms::Event::Click, [this] { hide(); });
    }
    QString entered;
};

class TestForm : public forms::Form {
public:
    TestForm() : Form(QStringLiteral("frmTest"), {QStringLiteral("Test Component"), 6405, 5175}, table())
    {
        on(QStringLiteral("btnAsk"), forms::Event::Click, [this] {
            const int answer = forms::MsgBox(QStringLiteral("Delete the link?"), forms::vbYesNo + forms::vbInformation,
                                             QStringLiteral("Links"));
            // An answer other than vbYes counts as No.
            control(QStringLiteral("lblAnswer"))
                ->setCaption(answer == forms::vbYes ? QStringLiteral("Yes") : QStringLiteral("No"));
        });
        on(QStringLiteral("btnPrompt"), forms::Event::Click, [this] {
            const QJsonObject reply = forms::answerer().prompt(
                QStringLiteral("tag-number"), QJsonObject{{QStringLiteral("tagno"), QStringLiteral("P-101A")}}, [] {
                    return QJsonObject{{QStringLiteral("cancel"), true}};
                });
            // The whole reply goes into the label as compact JSON, so the object from the callback
            // above would read {"cancel":true}.
            control(QStringLiteral("lblAnswer"))
                ->setCaption(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        });
        on(QStringLiteral("btnNested"), forms::Event::Click, [this] {
            // The same nested form serves each click, so without this a name left from an earlier
            // one would reach lblAnswer after a Cancel.
            nested.entered.clear();
            nested.showModal();
            nested.unload();
            control(QStringLiteral("lblAnswer"))->setCaption(nested.entered);
        });
        // Logged with the zero-based index at the time of the event: a click on Discharge adds
        // "lbItems click 1".
        on(QStringLiteral("lbItems"), forms::Event::Click,
           [this](forms::Control &c) { events << QStringLiteral("lbItems click %1").arg(c.listIndex()); });
        on(QStringLiteral("lbItems"), forms::Event::DblClick,
           [this](forms::Control &c) { events << QStringLiteral("lbItems dblclick %1").arg(c.listIndex()); });
        on(QStringLiteral("cmbKind"), forms::Event::Click,
           [this](forms::Control &c) { events << QStringLiteral("cmbKind click %1").arg(c.listIndex()); });
        on(QStringLiteral("grdDocs"), forms::Event::Click,
           [this](forms::Control &c) { events << QStringLiteral("grdDocs click %1").arg(c.row()); });
        on(QStringLiteral("grdModes"), forms::Event::Click,
           [this](forms::Control &c) { events << QStringLiteral("grdModes click %1").arg(c.row()); });
        on(QStringLiteral("btnOk"), forms::Event::Click, [this] {
            // Set before hiding, so the flag is already right when showModal returns to the host.
            closedWithOK = true;
            hide();
        });
        on(QStringLiteral("btnCancel"), forms::Event::Click, [this] {
            cancelled = true;
            hide();
        });
    }

    // Static because the constructor passes its result to the base class, at a point where no
    // member of this class exists yet.
    static forms::ControlTable table()
    {
        // Has to match the name in the TabControl row below; the rows that use it pick their page
        // by index, 0 or 1.
        const QString tab = QStringLiteral("MainTab");
        return {
            row(Kind::TextBox, "txtName", 120, 120, 3000, 315),
            row(Kind::Label, "lblAnswer", 3300, 150, 2800, 255),
            row(Kind::TabControl, "MainTab", 120, 600, 6132, 3492, "General|Nozzles"),
            row(Kind::ListBox, "lbItems", 120, 480, 2400, 1200, "", forms::NoFlags, tab, 0),
            row(Kind::ComboBox, "cmbKind", 2700, 480, 2400, 315, "", forms::NoFlags, tab, 0),
            row(Kind::ComboBox, "cmbPick", 2700, 900, 2400, 315, "", forms::DropDownList, tab, 0),
            row(Kind::CommandButton, "btnAsk", 2700, 1320, 1140, 330, "Ask", forms::NoFlags, tab, 0),
            row(Kind::CommandButton, "btnPrompt", 3960, 1320, 1140, 330, "Prompt", forms::NoFlags, tab, 0),
            row(Kind::CommandButton, "btnNested", 2700, 1740, 1140, 330, "Name...", forms::NoFlags, tab, 0),
            row(Kind::CommandButton, "btnGone", 3960, 1740, 1140, 330, "Gone", forms::Disabled, tab, 0),
            row(Kind::DocGrid, "grdDocs", 120, 480, 5800, 1200, "", forms::NoFlags, tab, 1),
            row(Kind::DataGrid, "grdModes", 120, 1800, 5800, 1500, "", forms::NoFlags, tab, 1),
            row(Kind::CommandButton, "btnOk", 1260, 4740, 1140, 330, "OK", forms::DefaultButton),
            row(Kind::CommandButton, "btnCancel", 2700, 4740, 1140, 330, "Cancel", forms::CancelButton),
        };
    }

    void Form_Load() override
    {
        // unloads is not reset here, so it gathers one entry per unload over the life of the
        // object.
        closedWithOK = cancelled = painted = false;
        auto *items = control(QStringLiteral("lbItems"));
        for (const char *item : {"Suction", "Discharge", "Drain"}) items->addItem(QString::fromLatin1(item));
        auto *kind = control(QStringLiteral("cmbKind"));
        for (const char *item : {"Centrifugal", "Reciprocating"}) kind->addItem(QString::fromLatin1(item));
        auto *pick = control(QStringLiteral("cmbPick"));
        for (const char *item : {"Open", "Closed"}) pick->addItem(QString::fromLatin1(item));
        auto *grid = control(QStringLiteral("grdDocs"));
        grid->setFormatString(QStringLiteral("<Doc Name|<Title"));
        grid->addItem(QStringLiteral("PID-001\tFeed section"));
        grid->addItem(QStringLiteral("PID-002\tPump area"));
        // The model is a member and survives an unload, so without the clear a second load would
        // append the three modes again. clear() also drops the headers, which is why they are set
        // after it.
        modes.clear();
        modes.setHorizontalHeaderLabels({QStringLiteral("Mode"), QStringLiteral("Flow")});
        for (const char *mode : {"Normal", "Startup", "Upset"})
            modes.appendRow({new QStandardItem(QString::fromLatin1(mode)), new QStandardItem(QStringLiteral("12.5"))});
        control(QStringLiteral("grdModes"))->setDataSource(&modes);
        // Comes last, so that nothing logged while the lists were filled is taken for a session's
        // action.
        events.clear();
    }
    // As the component dialogs do: the first paint of a display brings the first tab to the front.
    void Form_Paint() override
    {
        // Reset by Form_Load, so later paints of the same load leave a tab chosen since then
        // alone.
        if (painted) return;
        painted = true;
        control(QStringLiteral("MainTab"))->setTab(0);
    }
    // closedWithOK still holds the result of the display here, as the next load is what resets it.
    void Form_Unload() override { unloads << (closedWithOK ? QStringLiteral("ok") : QStringLiteral("not ok")); }

    NameForm nested;
    QStandardItemModel modes;
    bool closedWithOK = false;
    bool cancelled = false;
    bool painted = false;
    QStringList events;
    QStringList unloads;
};

} // namespace drivertest
