#pragma once
// A form: the dialog object that lives on, and the window with its controls that loads and unloads.
#include <ComponentDialogs/componentdialogs_export.h>
#include <ComponentDialogs/forms/control.h>
#include <ComponentDialogs/forms/controltable.h>

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDialog;

namespace forms {

class COMPONENTDIALOGS_EXPORT ModalStackNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

class COMPONENTDIALOGS_EXPORT Form : public QObject {
    Q_OBJECT
public:
    Form(QString name, FormDef def, ControlTable table);
    ~Form() override;

    QString name() const; // the form's class name, "Qm_EqPmp"
    const FormDef &definition() const;
    const ControlTable &table() const;

    // Loading creates the window and the controls from the table and runs Form_Load once per load.
    bool isLoaded() const;
    void load();
    // Runs Form_Unload and destroys the window and the controls; the form object keeps its fields.
    void unload();

    // Shows the form modally (loading it first); returns when it hides or unloads.
    void showModal();
    void show();
    void hide();
    bool isVisible() const;
    bool isModal() const;

    // Twips; kept while unloaded and applied at load.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void move(int left, int top);
    void move(int left, int top, int width, int height);
    QString caption() const;
    void setCaption(const QString &caption);

    // The controls in table order, controls added at run time last. Empty while unloaded.
    QList<Control *> controls() const;
    // First control of that name, without regard to case; nullptr when none.
    Control *control(const QString &name) const;
    // Every control of that name, without regard to case, in the order of controls().
    QList<Control *> controls(const QString &name) const;
    Control *control(const QString &name, int index) const;
    // Like control(), but raises AutomationError naming the controls there are.
    Control &at(const QString &name) const;
    Control &at(const QString &name, int index) const;
    // Adds a control at run time (loads the form first).
    Control *addControl(const ControlDef &def);

    // The control of this form that has the input focus, or would have it when the window is
    // active again; nullptr when none has had it since the load (as while the dialog is prepared,
    // when the application's focus is still in the window the edit was started from).
    Control *activeControl() const;

    // A setting of the named controls (every array member) that the form keeps and applies at every
    // load, after the controls are created and before Form_Load, and at once when loaded: what a
    // creation handler sets (a list box's tab stop) so survives the unload of the window. A setting
    // under the same control name and key replaces the earlier one. Raises when the table has no
    // control of that name.
    void keepSetting(const QString &controlName, const QString &key, std::function<void(Control &)> setting);

    QDialog *window() const; // nullptr while unloaded
    quintptr hWnd() const;   // a handle for host calls; 0 while unloaded

    // Handlers by control name (all array members, without regard to case); they are wired at every load.
    // Handlers without arguments under the name "Form", the form's own name or "" get the events of the
    // window's own surface (MouseMove, Click, DblClick where no control is under the pointer).
    using Handler = std::function<void(Control &)>;
    void on(const QString &controlName, Event event, Handler handler);
    void on(const QString &controlName, Event event, std::function<void()> handler);

    // The form that is modal at the top of the stack, or nullptr.
    static Form *activeModal();
    static QList<Form *> modalStack();
    // Sends changed() whenever a form becomes modal or its modal display ends, so that a watcher (a
    // scripted session) waits for the change instead of looking again and again.
    static ModalStackNotifier &modalStackChanges();

signals:
    void loaded(forms::Form *form);
    void modalShown(forms::Form *form);
    void unloaded(forms::Form *form);

protected:
    virtual void Form_Load() {}
    // Once per show, at the first paint after the form was shown.
    virtual void Form_Paint() {}
    virtual void Form_Unload() {}
    // The tab control's current tab changed (its Click).
    virtual void tabChanged(Control &) {}

private:
    friend class Control;
    friend class FormBuilder;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace forms
