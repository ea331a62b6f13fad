#pragma once
// The inside of a Control: its definition, its place in twips, what every kind shares, and its kind's adapter.
#include "forms/control.h"
#include <ComponentDialogs/componentdialogs_export.h>

#include <QPointer>
#include <memory>

namespace forms {

class KindAdapter;

struct COMPONENTDIALOGS_NO_EXPORT Control::Impl {
    Impl();
    ~Impl();
    Form *form = nullptr;
    ControlDef def;
    QPointer<QWidget> widget;
    QPointer<Control> container;
    int containerTab = -1;
    std::unique_ptr<KindAdapter> kind; // the widget kind's own operations

    QString tag;
    QString caption;
    QChar accessKey; // the caption's letter that is its access key; null for none
    QString toolTip; // as set; the widget's own may be the same text escaped
    uint32_t backColor = SysButtonFace;
    bool autoSize = false;
    bool enabled = true;
    bool visible = true;
    int left = 0, top = 0, width = 0, height = 0; // twips, where the control really stands

    // Changes made by code that must not look like a user's choice (Clear, AddItem on an empty combo).
    int quietClick = 0;
    int quietChange = 0;
    // The person typed into the control or chose one of its entries during this window's life.
    bool editedByPerson = false;

    bool onHiddenTab() const;
    void applyGeometry();
    void applyBackColor();
    // A box created with the colour it shows anyway: its derived palette differs only in the greyed text,
    // so it is given it when it is first greyed (by itself or by what holds it), not with every box.
    void applyBackColorWhenGreyed();
    bool paletteDue = false;
    // Runs the form's handlers for the event, then the Control's signal, unless the control went away.
    static void fire(Control *control, Event event);
};

[[noreturn]] void notSupported();
[[noreturn]] void invalidCall();

} // namespace forms
