#pragma once
// A small dialog built from a control table like the component dialogs: a frame with text boxes,
// a tab control with three tabs (text boxes and combo boxes; a list box and a frame; a
// three-column list), and the OK / Cancel / Help row. It counts what its handlers saw.
#include "automation/error.h"
#include "forms/control.h"
#include "forms/form.h"

#include <QApplication>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>

namespace formstest {

using namespace forms;

// The error number an operation raises; 0 when it succeeds.
inline int errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const automation::AutomationError &error) {
        return error.number();
    }
    return 0;
}

inline ControlTable testTable()
{
    ControlTable t;
    auto row = [&t](Kind kind, const QString &name, const QString &caption, const QString &container, int tab, int left,
                    int top, int width, int height, unsigned flags = NoFlags, int maxLength = 0, int columns = 0) {
        ControlDef def = controlRow(kind, name, container, tab, left, top, width, height);
        def.caption = caption;
        def.flags = flags;
        def.maxLength = maxLength;
        def.columns = columns;
        t.append(def);
    };
    row(Kind::Frame, "fraTag", "Tag Number", "", -1, 120, 120, 6132, 792);
    row(Kind::TextBox, "Tag_no", "", "fraTag", -1, 180, 300, 3192, 315, NoFlags, 24);
    row(Kind::Label, "lblStatus", "Status", "fraTag", -1, 3960, 360, 600, 255);
    row(Kind::TextBox, "Proj_stat", "", "fraTag", -1, 4620, 300, 1332, 315, NoFlags, 16);
    row(Kind::TabControl, "MainTab", "General|Lists|Associated Docs", "", -1, 120, 1080, 6132, 3492);
    row(Kind::Label, "lblName", "Name:", "MainTab", 0, 120, 480, 900, 255);
    row(Kind::TextBox, "Name", "", "MainTab", 0, 1140, 480, 2000, 315);
    row(Kind::TextBox, "Notes", "", "MainTab", 0, 1140, 900, 3000, 900, MultiLine, 40);
    row(Kind::ComboBox, "cmbKind", "", "MainTab", 0, 1140, 1920, 2000, 315);
    row(Kind::ComboBox, "cmbChoice", "", "MainTab", 0, 1140, 2340, 2000, 315, DropDownList);
    row(Kind::ListBox, "lbItems", "", "MainTab", 1, 120, 480, 2000, 1425);
    row(Kind::Frame, "fraInner", "Inner", "MainTab", 1, 2400, 480, 3000, 1200);
    row(Kind::TextBox, "Inner", "", "fraInner", -1, 120, 300, 2000, 315);
    row(Kind::ListBox, "Doc_name", "", "MainTab", 2, 120, 480, 4572, 1425, NoFlags, 0, 3);
    row(Kind::CommandButton, "btnOk", "OK", "", -1, 1260, 4740, 1140, 330, DefaultButton);
    row(Kind::CommandButton, "btnCancel", "Cancel", "", -1, 2700, 4740, 1140, 330, CancelButton);
    row(Kind::CommandButton, "btnHelp", "&Help", "", -1, 4140, 4740, 1140, 330);
    return t;
}

// The dialog object; its fields live on across loads, as the dialogs' own fields do.
class TestForm : public Form {
public:
    TestForm() : Form("TestForm", FormDef{"Test Form", 6405, 5175}, testTable())
    {
        for (const char *name :
             {"lbItems", "Doc_name", "cmbKind", "cmbChoice", "btnOk", "btnCancel", "btnHelp", "MainTab", "lblStatus"})
            on(name, Event::Click, [this](Control &c) { ++events[c.name() + ".Click"]; });
        for (const char *name : {"Name", "Notes", "cmbKind", "Tag_no"})
            on(name, Event::Change, [this](Control &c) { ++events[c.name() + ".Change"]; });
        on("btnOk", Event::Click, [this] { hide(); });
        on("btnCancel", Event::Click, [this] { hide(); });
    }

    QMap<QString, int> events;
    int loads = 0, unloads = 0, paints = 0, tabChanges = 0;
    int controlsSeenAtUnload = -1;
    QString keep; // a field of the dialog object

protected:
    void Form_Load() override
    {
        ++loads;
        keep = "kept";
    }
    void Form_Unload() override
    {
        ++unloads;
        controlsSeenAtUnload = int(controls().size());
    }
    void Form_Paint() override { ++paints; }
    void tabChanged(Control &) override { ++tabChanges; }
};

// Lets posted events run; bounded by rounds, not by time.
template <class Pred>
bool processUntil(Pred done, int rounds = 200)
{
    for (int i = 0; i < rounds && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

// Makes the window the active one, so that the focus widget is the application's.
inline bool activate(QWidget *window)
{
    window->activateWindow();
    return processUntil([window] { return QApplication::activeWindow() == window; });
}

inline void flushEvents(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace formstest
