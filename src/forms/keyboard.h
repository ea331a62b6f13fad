#pragma once
// What a person who works with the keyboard needs of a window: Tab that follows the layout, captions that
// name the box they stand beside (for the access keys and for screen readers), and access keys.
#include <QChar>
#include <QList>
#include <QString>

namespace forms {

class Form;
class Control;

// The controls row by row (tops within 150 twips share a row), left before right; what a frame holds
// stands where it stands in the frame's container, what a tab control holds follows it, tab by tab.
QList<Control *> inLayoutOrder(const Form &form);

// Sets the window's Tab order to the layout order.
void orderTabStops(Form &form);

// Makes each caption label the buddy of the box it captions: to its right on its row, or right below it.
void linkCaptions(Form &form);

// Gives captions (of buttons, tabs and labels that caption a box) access keys from their own letters,
// unique among what a person can reach at once: the window's own controls and one tab's.
void assignAccessKeys(Form &form);

// The caption as a widget shows it: a caption's own "&" marks read as the toolkit reads them ("&Add" marks
// A, "&&" is "&"), the text shown with its "&" doubled and one "&" before the access key's letter.
QString markedCaption(const QString &caption, QChar key);

} // namespace forms
