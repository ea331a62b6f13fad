/*
 * Writes a random script as a JSON array of steps, using the map of a dialog to choose controls
 * that exist. session() plays a number of random actions on the main form and then picks an
 * ending; a button known to open a nested form leads through the same actions there, one level
 * deep, before the script returns to the main form. Along the way the writer tracks which tab it
 * last brought to the front, so that it can add tab steps when a control needs them. Answers to
 * prompts go into the script ahead of the click that may ask for them.
 */
#include "sessionscript.h"

#include "randominput.h"

namespace monkey {

namespace {

// Tells the buttons that end a form, in any letter case. act() leaves them out so that a form is
// not closed in the middle of its actions, and click() looks for them to end a nested form.
bool isClosing(const QString &name)
{
    const QString n = name.toLower();
    return n == QLatin1String("btnok") || n == QLatin1String("btncancel") || n == QLatin1String("cmdok")
           || n == QLatin1String("cmdcancel");
}

bool isList(const ControlInfo &c)
{
    return c.kind == QLatin1String("ListBox") || c.kind == QLatin1String("ComboBox")
           || c.kind == QLatin1String("MSFlexGrid") || c.kind == QLatin1String("VSFlexGrid");
}

// A negative index means that the name alone identifies the control, and the step gets no index.
QJsonObject withIndex(QJsonObject step, const ControlInfo &c)
{
    if (c.index >= 0) step.insert(QStringLiteral("index"), c.index);
    return step;
}

class Writer {
public:
    // Only references are kept, so all three arguments must outlive the writer.
    Writer(Rng &rng, const DialogMap &dialog, const ScriptContext &context)
        : rng_(rng), dialog_(dialog), context_(context)
    {}

    // Meant for one call per writer, because steps_ is not cleared. Out of 20 rolls, 8 click OK, 2
    // press Enter, 3 click Cancel, 2 press Esc, 2 close the form, 1 tries OK twice and 2 add no
    // ending.
    QJsonArray session()
    {
        onForm(dialog_.main, 0);
        // The ending.
        switch (rng_.below(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7: clickNamed(dialog_.main, QStringLiteral("btnOk")); break;
        case 8:
        case 9: key(QStringLiteral("Enter")); break;
        case 10:
        case 11:
        case 12: clickNamed(dialog_.main, QStringLiteral("btnCancel")); break;
        case 13:
        case 14: key(QStringLiteral("Esc")); break;
        case 15:
        case 16: steps_ << QJsonObject{{QStringLiteral("close"), true}}; break;
        case 17:
            // The OK that a message box may refuse, then a second try.
            clickNamed(dialog_.main, QStringLiteral("btnOk"));
            answerBox();
            clickNamed(dialog_.main, QStringLiteral("btnOk"));
            break;
        default: break; // left for the close box
        }
        return steps_;
    }

private:
    void onForm(const FormMap &form, int depth)
    {
        // A dialog object outlives an edit: the tab in front is whichever the last edit left there.
        tabs_.clear();
        // Zero actions is a valid outcome: the form is then ended untouched. An action may add
        // several steps or none, so this is not the length of the script.
        const int actions = depth == 0 ? rng_.between(0, 14) : rng_.between(0, 5);
        for (int i = 0; i < actions; ++i) act(form, depth);
    }

    // Hidden or disabled controls get in with a chance of 3 in 100, drawn anew for each of them on
    // each call, so that the script also tries what a person could not reach.
    QList<ControlInfo> usable(const FormMap &form, bool (*fits)(const ControlInfo &)) const
    {
        QList<ControlInfo> out;
        for (const ControlInfo &c : form.controls)
            if (fits(c) && ((c.visible && c.enabled) || rng_.chance(0.03))) out << c;
        return out;
    }

    // A person brings the control's tab to the front first, nearly always.
    void reach(const ControlInfo &c)
    {
        // An unknown tab reads as -1 and so leads to tab steps. When the 8 in 100 chance skips
        // them, tabs_ stays as it was and the next control on that tab tries again.
        if (c.tabControl.isEmpty() || tabs_.value(c.tabControl, -1) == c.tab || rng_.chance(0.08)) return;
        for (const QJsonValue &step : tabStepsFor(c)) steps_ << step;
        tabs_.insert(c.tabControl, c.tab);
    }

    // One roll of 0 to 99 picks the action: 34 in 100 type text, 24 use a list or grid, 20 click a
    // button, 8 change a tab, 9 press a key, 3 take a snapshot, 1 answers a box and 1 moves the
    // pointer. If the form has no fitting control, the action adds nothing.
    void act(const FormMap &form, int depth)
    {
        const int roll = rng_.below(100);
        if (roll < 34) {
            const auto boxes = usable(form, [](const ControlInfo &c) {
                return c.kind == QLatin1String("TextBox") || c.kind == QLatin1String("ComboBox");
            });
            if (boxes.isEmpty()) return;
            const ControlInfo &c = rng_.pick(boxes);
            reach(c);
            steps_ << withIndex(
                QJsonObject{{QStringLiteral("type"), c.name}, {QStringLiteral("text"), randomText(rng_)}}, c);
        } else if (roll < 58) {
            const auto lists = usable(form, isList);
            if (lists.isEmpty()) return;
            const ControlInfo &c = rng_.pick(lists);
            reach(c);
            const bool grid = c.kind.endsWith(QLatin1String("Grid"));
            // The record grid takes typing: a cell typed into and committed, now and then one not there.
            // The map is learnt before any record shows, so a few rows past it are tried too.
            if (c.kind == QLatin1String("VSFlexGrid") && rng_.chance(0.4)) {
                if (rng_.chance(0.3)) answerBox();
                // Rows count from 1 here: a grid with 0 known rows gives 1 to 4, one with 10 gives
                // 1 to 10.
                steps_ << withIndex(QJsonObject{{QStringLiteral("typeCell"), c.name},
                                                {QStringLiteral("row"), 1 + rng_.below(qMax(c.rows, 4))},
                                                {QStringLiteral("column"), 1 + rng_.below(18)},
                                                {QStringLiteral("text"), randomText(rng_)}},
                                    c);
                return;
            }
            int row = c.rows > 0 ? rng_.below(c.rows) : 0;
            // Now and then the row lies past the end: with 5 rows, valid from 0 to 4, this gives
            // 5, 6 or 7.
            if (rng_.chance(0.08)) row = c.rows + rng_.below(3);
            const bool twice = !c.kind.startsWith(QLatin1String("Combo")) && rng_.chance(0.15);
            // The answer has to stand before the double click, in case that opens a tag picker.
            if (twice && c.kind == QLatin1String("ListBox")) answerPrompt(QStringLiteral("tag-picker"), {});
            // On a grid, row 0 is turned into row 1 in 7 of 10 cases, so it stays possible but
            // rare.
            steps_ << withIndex(QJsonObject{{twice ? QStringLiteral("doubleClick") : QStringLiteral("choose"), c.name},
                                            {QStringLiteral("row"), grid && row == 0 && rng_.chance(0.7) ? 1 : row}},
                                c);
            if (twice && rng_.chance(0.5)) answerBox();
        } else if (roll < 78) {
            const auto buttons = usable(form, [](const ControlInfo &c) {
                return c.kind == QLatin1String("CommandButton") && !isClosing(c.name)
                       && c.name.compare(QLatin1String("btnHelp"), Qt::CaseInsensitive) != 0;
            });
            if (buttons.isEmpty()) return;
            click(rng_.pick(buttons), depth);
        } else if (roll < 86) {
            if (form.tabCounts.isEmpty()) return;
            const QString control = rng_.pick(form.tabCounts.keys());
            const int count = form.tabCounts.value(control);
            // A control with 3 tabs gets 0, 1 or 2, and in 4 of 100 cases 3, one past the last.
            const int tab = rng_.chance(0.04) ? count : rng_.below(count);
            steps_ << QJsonObject{{QStringLiteral("tab"), tab}, {QStringLiteral("control"), control}};
            tabs_.insert(control, tab);
        } else if (roll < 95) {
            static const QStringList Keys{QStringLiteral("Tab"),   QStringLiteral("Shift+Tab"), QStringLiteral("F2"),
                                          QStringLiteral("Space"), QStringLiteral("Up"),        QStringLiteral("Down")};
            if (rng_.chance(0.3)) answerBox();
            // Enter is also a way to end a form, so it is kept rare among the other keys.
            key(rng_.chance(0.04) ? QStringLiteral("Enter") : rng_.pick(Keys));
        } else if (roll < 98) {
            // The counter runs through nested forms too, so names do not repeat within a script.
            steps_ << QJsonObject{{QStringLiteral("snapshot"), QStringLiteral("s%1").arg(++snapshots_)}};
        } else if (roll < 99) {
            answerBox();
        } else {
            // The pointer passes over a control, a greyed one too: its MouseMove runs.
            QList<ControlInfo> shown;
            for (const ControlInfo &c : form.controls)
                if (c.visible) shown << c;
            if (shown.isEmpty()) return;
            const ControlInfo &c = rng_.pick(shown);
            reach(c);
            steps_ << withIndex(QJsonObject{{QStringLiteral("mouseMove"), c.name}}, c);
        }
    }

    // Adds the answers first and the click after them. What a button asks for is looked up only on
    // the main form; on a nested form nothing is known about it, so a tag number and a box answer
    // are added by chance.
    void click(const ControlInfo &c, int depth)
    {
        reach(c);
        const ButtonEffect effect = depth == 0 ? dialog_.buttons.value(c.key()) : ButtonEffect{};
        for (const QString &kind : effect.prompts) answerPrompt(kind, effect.offered);
        if (depth > 0 && rng_.chance(0.5)) answerPrompt(QStringLiteral("tag-number"), {});
        // Each expected box is answered in 7 of 10 cases, which leaves some without an answer.
        for (int i = 0; i < effect.boxes; ++i)
            if (rng_.chance(0.7)) answerBox();
        if (depth > 0 && rng_.chance(0.4)) answerBox();
        steps_ << withIndex(QJsonObject{{QStringLiteral("click"), c.name}}, c);
        if (effect.subForm.isEmpty() || depth > 0) return;
        const FormMap sub = dialog_.subForms.value(effect.subForm);
        // onForm() clears tabs_ for the nested form. The main form keeps its tabs meanwhile, so
        // the saved state is put back at the end.
        const QHash<QString, int> outer = tabs_;
        onForm(sub, depth + 1);
        // The nested form ends as a person ends it.
        QList<ControlInfo> closers;
        for (const ControlInfo &s : sub.controls)
            if (s.kind == QLatin1String("CommandButton") && isClosing(s.name)) closers << s;
        // With closing buttons, 6 in 10 click one, 2 press a key and 2 close the form. Without
        // them, a roll of 0 to 5 falls through to the keys, which then get 8 in 10.
        const int how = rng_.below(10);
        if (how < 6 && !closers.isEmpty()) {
            const ControlInfo &s = rng_.pick(closers);
            if (rng_.chance(0.3)) answerBox();
            steps_ << withIndex(QJsonObject{{QStringLiteral("click"), s.name}}, s);
        } else if (how < 8) {
            key(rng_.chance(0.5) ? QStringLiteral("Esc") : QStringLiteral("Enter"));
        } else {
            steps_ << QJsonObject{{QStringLiteral("close"), true}};
        }
        tabs_ = outer;
    }

    // Clicks the first control of that name, even a hidden or disabled one. If there is none, a
    // key stands in for it. That last comparison is case-sensitive, so callers must write btnOk
    // exactly; any other spelling gives Esc.
    void clickNamed(const FormMap &form, const QString &name)
    {
        for (const ControlInfo &c : form.controls)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                reach(c);
                steps_ << withIndex(QJsonObject{{QStringLiteral("click"), c.name}}, c);
                return;
            }
        key(name == QLatin1String("btnOk") ? QStringLiteral("Enter") : QStringLiteral("Esc"));
    }

    void key(const QString &name) { steps_ << QJsonObject{{QStringLiteral("key"), name}}; }

    // The choice ignores which buttons the box has, so an answer may not fit it.
    void answerBox()
    {
        static const QStringList Answers{QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("No")};
        steps_ << QJsonObject{{QStringLiteral("answer"), rng_.pick(Answers)}};
    }

    // A document viewer only reports whether it opened. Other prompts are cancelled in a quarter
    // of the cases, and a cancelled answer carries no tag number.
    void answerPrompt(const QString &kind, const QStringList &offered)
    {
        QJsonObject answer;
        if (kind == QLatin1String("document-viewer")) {
            answer.insert(QStringLiteral("opened"), rng_.chance(0.7));
        } else if (rng_.chance(0.25)) {
            answer.insert(QStringLiteral("cancel"), true);
        } else if (kind == QLatin1String("tag-picker")) {
            // Numbers offered by the button come before the project's full list. With both empty,
            // the answer is random text.
            const QStringList &from = offered.isEmpty() ? context_.allTagNos : offered;
            answer.insert(QStringLiteral("tagno"),
                          rng_.chance(0.85) && !from.isEmpty() ? rng_.pick(from) : randomText(rng_));
        } else {
            QString tagNo;
            const int how = rng_.below(10);
            // Four in ten build a number from an existing one, such as P-101 to P-101C42; two in
            // ten reuse an existing number unchanged to cause a collision; the rest is random
            // text. Without numbers of this type it is random text in each case.
            if (how < 4 && !context_.tagNosOfType.isEmpty())
                tagNo = rng_.pick(context_.tagNosOfType) + QChar(QLatin1Char('A' + rng_.below(26)))
                        + QString::number(rng_.below(1000));
            else if (how < 6 && !context_.tagNosOfType.isEmpty())
                tagNo = rng_.pick(context_.tagNosOfType);
            else
                tagNo = randomText(rng_);
            answer.insert(QStringLiteral("tagno"), tagNo);
        }
        steps_ << QJsonObject{{QStringLiteral("prompt"), answer}};
    }

    Rng &rng_;
    const DialogMap &dialog_;
    const ScriptContext &context_;
    QJsonArray steps_;
    // The tab last chosen by the script for each tab control. A missing entry means that the tab
    // in front is unknown.
    QHash<QString, int> tabs_;
    int snapshots_ = 0;
};

} // namespace

QJsonArray randomScript(Rng &rng, const DialogMap &dialog, const ScriptContext &context)
{
    // The writer lives for this call alone, so its references stay valid and its steps start
    // empty.
    return Writer(rng, dialog, context).session();
}

} // namespace monkey
