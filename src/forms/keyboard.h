#pragma once
// What a person who works with the keyboard needs of a window: Tab that follows the layout, captions that
// name the box they stand beside (for the access keys and for screen readers), and access keys.
#include <QChar>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace forms {

class Form;
class Control;

// Where an arrangement's settings go: onto the widgets and, when a record is given, into it as well, by
// the controls' places in the form's control order, so that they can be set again on a later window.
class KeyboardSettings {
public:
    struct Step {
        enum What { Buddy, CaptionMargins, AccessKey, AccessibleName, TabOrder } what;
        int control;    // the control set
        int other = -1; // the buddy (Buddy), the tab (AccessKey, -1 for the own caption), the stop after (TabOrder)
        QChar key;
        QString name;
    };

    explicit KeyboardSettings(const Form &form, QList<Step> *record = nullptr);
    void buddy(Control &label, Control &box);
    void captionMargins(Control &label);
    void accessKey(Control &control, int tab, QChar key);
    void accessibleName(Control &control, const QString &name);
    void tabOrder(Control &before, Control &after);

    // Sets what was recorded on the form's controls now.
    static void replay(const Form &form, const QList<Step> &steps);
    // Leaves out of a record what a later step of it sets again.
    static void dropOverwritten(QList<Step> &steps);

private:
    int indexOf(const Control &control);
    QList<Step> *record_;
    const QList<Control *> controls_;
    qsizetype hint_ = 0; // where the last control was found: settings come mostly in control order
};

// Tab order, caption buddies, access keys and accessible names of a form's window (what the functions below
// set), worked out from the window's controls as they stand. A form keeps one from load to load: each load
// builds the same window from the same table, and while every fact the arrangement reads (the controls,
// their kinds, places, visibility, captions, tips, names and buddies, the form's caption, the scale) is
// as it was when an arrangement was worked out, that arrangement is set again without being worked out.
class KeyboardArrangement {
public:
    void arrange(Form &form);

private:
    struct Facts {
        QString name;
        int index;
        int kind;
        int flags;
        int container; // in control order, -1 for the form
        int containerTab;
        bool widget;
        QRect geometry;
        bool hidden;
        int focusPolicy;
        int buddy; // a label's, in control order; -1 for none
        QString caption;
        QString toolTip;
        QStringList tabCaptions;
        QString accessibleName;
        QString rowHeading, columnHeading;
        bool operator==(const Facts &) const = default;
    };
    struct Known {
        QList<Facts> facts;
        QString formCaption;
        int scale;
        QList<KeyboardSettings::Step> steps;
    };
    QList<Known> known_; // the latest first
};

// The controls row by row (tops within 150 twips share a row), left before right; what a frame holds
// stands where it stands in the frame's container, what a tab control holds follows it, tab by tab.
QList<Control *> inLayoutOrder(const Form &form);
// What one tab of a tab control holds, in the same order.
QList<Control *> inLayoutOrder(const Form &form, const Control &tabControl, int tab);

// Sets the window's Tab order to the layout order.
void orderTabStops(Form &form, KeyboardSettings &settings);

// Makes each caption label the buddy of the box it captions: to its right on its row, or right below it.
void linkCaptions(Form &form, KeyboardSettings &settings);

// Gives captions (of buttons, tabs and labels that caption a box) access keys from their own letters,
// unique among what a person can reach at once: the window's own controls and one tab's.
void assignAccessKeys(Form &form, KeyboardSettings &settings);
void assignAccessKeys(Form &form);

// The caption as a widget shows it: a caption's own "&" marks read as the toolkit reads them ("&Add" marks
// A, "&&" is "&"), the text shown with its "&" doubled and one "&" before the access key's letter.
QString markedCaption(const QString &caption, QChar key);

} // namespace forms
