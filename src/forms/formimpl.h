#pragma once
// The inside of a Form, and the builder that turns control table rows into widgets.
#include "forms/form.h"
#include "forms/keyboard.h"
#include <ComponentDialogs/componentdialogs_export.h>

#include <QHash>
#include <QPalette>
#include <QPointer>

class QEventLoop;

namespace forms {

class DialogWindow;
class KindAdapter;

struct COMPONENTDIALOGS_NO_EXPORT Form::Impl {
    Form *q = nullptr;
    QString name;
    FormDef def;
    ControlTable table;

    QPointer<DialogWindow> window;
    QList<Control *> controls;
    QPointer<QObject> mouseWatcher; // the window's one watcher of its controls' mouse input

    // The controls by name, for lookups that would otherwise compare every name. Controls are only ever
    // appended (table rows at load, run-time additions later) or all destroyed at unload, so the index
    // catches up with new controls at the next lookup and is dropped with them.
    struct NameIndex {
        QHash<QString, QList<Control *>> byName; // key: the name with ASCII letters upper-cased
        qsizetype indexed = 0;                   // controls[0, indexed) are in byName
        bool plainNames = true;                  // every indexed name is ASCII
    };
    NameIndex names;
    // The controls of that name in control order; nullptr when there are none. Valid until the next lookup.
    const QList<Control *> *controlsNamed(const QString &name);
    QList<Control *> scanned; // the answer for names the index cannot key
    void dropNameIndex();

    // Palettes derived for controls with a back colour (that colour, greyed text kept readable on it),
    // by the palette the control would have otherwise: working one out takes far longer than applying
    // it, and most of a window's boxes share the same one.
    struct DerivedPalette {
        qint64 base = 0; // cache key of the palette it was derived from
        int role = 0;
        QRgb colour = 0;
        QPalette palette;
    };
    QList<DerivedPalette> palettes;
    const QPalette *derivedPalette(qint64 base, int role, QRgb colour) const;
    void keepDerivedPalette(qint64 base, int role, QRgb colour, const QPalette &palette);

    int left = 0, top = 0, width = 0, height = 0; // twips
    bool placed = false;                          // moved by code; otherwise centred at load
    QString caption;

    struct HandlerEntry {
        QString name;
        Event event;
        Handler handler;
        std::function<void()> plain;
    };
    QList<HandlerEntry> handlers;

    struct KeptSetting {
        QString name;
        QString key;
        Handler apply;
    };
    QList<KeptSetting> settings;
    void applySetting(const KeptSetting &setting);

    QEventLoop *loop = nullptr;
    bool paintPending = false;
    bool unloading = false;

    void dispatch(Control *control, Event event);
    void dispatchSurface(Event event);
    void tabChanged(Control *control);
    void firstPaint();
    void closeBox();
    // Tab order, caption buddies and access keys from the window's controls as they stand.
    void arrangeKeyboard();
    KeyboardArrangement keyboard; // kept from load to load
    // Destroys the controls and the window (deferred: it may be inside one of its own handlers).
    void discardWindow();
    void hidden();
    void applyWindowGeometry();
    bool isSurfaceName(const QString &handlerName) const;
};

// Runs a handler; an error that escapes it is shown to the person instead of ending the host.
void runGuarded(const std::function<void()> &step);

class FormBuilder {
public:
    static Control *create(Form &form, const ControlDef &def);
    // The form's handlers for the event, then the control's signal.
    static void fire(Control *control, Event event);
    // The events of the window's own surface (also those over a disabled control on it).
    static void fireSurface(Form &form, Event event);
    // The control's widget was greyed: a box still due its derived palette gets it now.
    static void greyed(Control &control);
    // The tab control's tab changed: the form's tabChanged, then the control's Click.
    static void tabChanged(Control &control);
    static const KindAdapter &kindOf(const Control &control);
    static void setAccessKey(Control &control, int tab, QChar key);
    // Mouse input on the widget (the control's own or an inner one) is the control's.
    static void watchMouse(Control &control, QWidget *widget);

private:
    static QWidget *parentFor(Form &form, const ControlDef &def, Control *&container, int &tab);
};

} // namespace forms
