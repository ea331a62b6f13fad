// What a kind lacks: every operation of the base raises "Object doesn't support this property or method".
#include "forms/kinds/adapter.h"

#include "forms/formimpl.h"

#include <QLineEdit>

namespace forms {

// Both members are references, to the handle and to its Impl, so the handle must already have its
// Impl here and both must outlive every later call on the adapter.
KindAdapter::KindAdapter(Control &handle) : control(handle), d(*handle.d) {}
KindAdapter::~KindAdapter() = default;

void KindAdapter::fire(Event event) const { FormBuilder::fire(&control, event); }
void KindAdapter::watchMouse(QWidget *widget) const { FormBuilder::watchMouse(control, widget); }

// Default for a kind without tabs: what it holds goes straight onto its own widget.
QWidget *KindAdapter::holderFor(int &tab)
{
    // The tab asked for is overwritten, so the caller gets back -1, the same value under which
    // collect in keyboard.cpp looks up a frame's controls.
    tab = -1;
    return d.widget;
}
bool KindAdapter::showsTab(int) const { return true; }

// The operations that return a value have no return statement, so notSupported must leave by
// throwing; if it came back, control would run off the end of the function.
QString KindAdapter::text() const { notSupported(); }
void KindAdapter::setText(const QString &) { notSupported(); }
void KindAdapter::typeText(const QString &) { notSupported(); }
void KindAdapter::setPlaceholderText(const QString &) { notSupported(); }
bool KindAdapter::tabEnabled(int) const { notSupported(); }
void KindAdapter::setTabEnabled(int, bool, const QString &) { notSupported(); }
QString KindAdapter::placeholderText() const { notSupported(); }
QString KindAdapter::caption() const { notSupported(); }
void KindAdapter::setCaption(const QString &) { notSupported(); }
bool KindAdapter::autoSize() const { notSupported(); }
void KindAdapter::setAutoSize(bool) { notSupported(); }

void KindAdapter::clear() { notSupported(); }
void KindAdapter::addItem(const QString &, int) { notSupported(); }
void KindAdapter::addItems(const QStringList &) { notSupported(); }
void KindAdapter::removeItem(int) { notSupported(); }
int KindAdapter::listIndex() const { notSupported(); }
void KindAdapter::setListIndex(int) { notSupported(); }
int KindAdapter::listCount() const { notSupported(); }
QString KindAdapter::list(int) const { notSupported(); }
bool KindAdapter::selected(int) const { notSupported(); }
void KindAdapter::setSelected(int, bool) { notSupported(); }
void KindAdapter::setTabStop(int) { notSupported(); }

int KindAdapter::selStart() const { notSupported(); }
void KindAdapter::setSelStart(int) { notSupported(); }
int KindAdapter::selLength() const { notSupported(); }
void KindAdapter::setSelLength(int) { notSupported(); }
void KindAdapter::setSelText(const QString &) { notSupported(); }

int KindAdapter::tab() const { notSupported(); }
void KindAdapter::setTab(int) { notSupported(); }
int KindAdapter::tabs() const { notSupported(); }
QString KindAdapter::tabCaption(int) const { notSupported(); }
void KindAdapter::setTabCaption(int, const QString &) { notSupported(); }
QString KindAdapter::tabToolTip(int) const { notSupported(); }
void KindAdapter::setTabToolTip(int, const QString &) { notSupported(); }

void KindAdapter::setFormatString(const QString &) { notSupported(); }
void KindAdapter::setColWidth(int, int) { notSupported(); }
int KindAdapter::colWidth(int) const { notSupported(); }
int KindAdapter::rows() const { notSupported(); }
int KindAdapter::cols() const { notSupported(); }
int KindAdapter::row() const { notSupported(); }
void KindAdapter::setRow(int) { notSupported(); }
QString KindAdapter::textMatrix(int, int) const { notSupported(); }
void KindAdapter::setDataSource(QAbstractItemModel *) { notSupported(); }
QAbstractItemModel *KindAdapter::dataSource() const { notSupported(); }
void KindAdapter::setColHidden(int, bool) { notSupported(); }
bool KindAdapter::colHidden(int) const { notSupported(); }
int KindAdapter::col() const { notSupported(); }
void KindAdapter::setCol(int) { notSupported(); }
void KindAdapter::editCurrentCell() { notSupported(); }
QString KindAdapter::errorText() const { notSupported(); }

// Unlike its neighbours this one does nothing instead of raising, so a kind that shows no key can
// be handed one without an error.
void KindAdapter::setAccessKey(int, QChar) {}
QString KindAdapter::panelText(int) const { notSupported(); }
void KindAdapter::setPanelText(int, const QString &) { notSupported(); }

void checkRow(int index, int count)
{
    // The upper bound is exclusive: a count of 3 takes 0 to 2, and a count of 0 refuses every
    // index, 0 included.
    if (index < 0 || index >= count) invalidCall();
}

int lineSelStart(const QLineEdit *edit)
{
    // Without a selection selectionStart gives -1, so the cursor stands in as the start of an
    // empty selection.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// Moving the cursor drops the selection, so a start has to be set before its length. A start past
// the text lands at its end.
void setLineSelStart(QLineEdit *edit, int start) { edit->setCursorPosition(qMin(start, int(edit->text().size()))); }

int lineSelLength(const QLineEdit *edit) { return int(edit->selectedText().size()); }

void setLineSelLength(QLineEdit *edit, int length)
{
    // Read before anything changes. With text selected this is the selection's left end, not the
    // cursor, so setting a new length keeps the same start.
    const int start = lineSelStart(edit);
    // Cut off at the end of the text: with 7 characters, start 5 and length 10, end is 7 and two
    // characters are selected.
    const int end = qMin(start + length, int(edit->text().size()));
    // A zero or negative length, or a start already at the end of the text, leaves just the cursor
    // at start and clears any old selection.
    if (end > start)
        edit->setSelection(start, end - start);
    else
        edit->setCursorPosition(start);
}

} // namespace forms
