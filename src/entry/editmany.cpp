// One display of a tag type's dialog for several components. The dialog shows what the components share;
// a field they do not share shows empty with a hint and its values on hover, and keeps each component's own
// value unless the person changes it. What belongs to one component alone (its tag number, a picked key,
// its nested lists, its documents) is greyed: the declarations say which fields those are.
#include "entry/componentdialogs.h"

#include "automation/resume.h"
#include "binding/binding.h"
#include "binding/kinds.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "dialogs/componentdialog.h"
#include "entry/dispatcher.h"
#include "entry/manylists.h"
#include "forms/platform.h"
#include "links/lookups.h"

#include <QHash>
#include <QSet>

using TranslateMod::Translate;
using ZodeUtil::state;

namespace {

// The longest list of values a mixed field's tool tip names before it only counts the rest.
constexpr int ShownValues = 12;

QString valuesTip(const QStringList &values)
{
    QStringList lines;
    for (int i = 0; i < values.size() && i < ShownValues; ++i)
        lines << (values[i].isEmpty() ? Translate(QStringLiteral("(empty)")) : values[i]);
    if (values.size() > ShownValues) lines << Translate(QStringLiteral("and %1 more")).arg(values.size() - ShownValues);
    return Translate(QStringLiteral("Several values:")) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

bool isGridOrList(const forms::Control &c)
{
    const forms::Kind k = c.kind();
    return k == forms::Kind::ListBox || k == forms::Kind::DocGrid || k == forms::Kind::DataGrid;
}

// What the display needs besides the shown list: which controls belong to one component, and what each
// text box showed when the person got the dialog.
class ManyDisplay {
public:
    explicit ManyDisplay(ZodeUtil::ManyLists &lists) : lists_(lists) {}

    void prepare(forms::Form &dialog)
    {
        using namespace ZodeUtil;
        const QString oneAtATime = Translate(QStringLiteral("Edited one component at a time"));
        const QString several = Translate(QStringLiteral("(several values)"));

        QSet<QString> perComponent{QStringLiteral("TAG_NO")};
        QSet<QString> pickerButtons{QStringLiteral("CTRLBTN")};
        int documentsTab = -1;
        if (auto *declared = dynamic_cast<ComponentDialog *>(&dialog)) {
            for (const ComponentDialog::PickerOf &picker : declared->pickers()) {
                perComponent << picker.textBox.toUpper() << picker.key.toUpper();
                pickerButtons << picker.button.toUpper();
            }
            if (declared->hasDocumentsTab()) {
                automation::step([&] {
                    forms::Control &mainTab = dialog.at(QStringLiteral("MainTab"));
                    documentsTab = mainTab.tabs() - 1;
                    if (documentsTab == mainTab.tab()) mainTab.setTab(0);
                    mainTab.setTabEnabled(documentsTab, false, oneAtATime);
                });
            }
        }

        for (forms::Control *control : dialog.controls()) {
            const QString upper = control->name().toUpper();
            const bool onDocumentsTab = documentsTab >= 0 && control->container()
                                        && control->container()->name() == QLatin1String("MainTab")
                                        && control->containerTab() == documentsTab;
            const QString hidden = HiddenFieldOf(control->name());
            // A list the dialog fills from the project to set other items (the stream lists).
            const bool setsOthers = (control->definition().flags & forms::ShowsOtherField) && hidden.isEmpty();
            const bool mine = isGridOrList(*control) || onDocumentsTab || setsOthers || pickerButtons.contains(upper)
                              || (control->kind() != forms::Kind::CommandButton
                                  && (perComponent.contains(upper) || lists_.isNestedField(upper)));
            const QString field = hidden.isEmpty() ? control->name() : hidden;
            const bool mixed = lists_.isMixed(field);
            if (mine) {
                control->setEnabled(false);
                if (mixed && kinds::isTextBox(*control))
                    automation::step([&] { control->setPlaceholderText(several); });
                if (kinds::isTextBox(*control) || isGridOrList(*control))
                    automation::step([&] { control->setBackColor(forms::SysButtonFace); });
                if (!kinds::isLabel(*control)) automation::step([&] { control->setToolTipText(oneAtATime); });
            } else if (mixed && (kinds::isTextBox(*control) || kinds::isComboBox(*control))) {
                automation::step([&] {
                    if (kinds::isComboBox(*control)) control->setListIndex(-1);
                    control->setPlaceholderText(several);
                    control->setToolTipText(valuesTip(lists_.valuesOf(field)));
                });
            }
            if (kinds::isTextBox(*control)) shownTexts_.insert(control, control->text());
            if (!hidden.isEmpty()) familiesOf_[hidden.toUpper()] << control;
        }
    }

    // The person changed the text box: typed into it, or chose in a combo box that edits it, and it no
    // longer shows what it showed at first.
    bool changedByPerson(const forms::Control &textBox)
    {
        const QString field = textBox.name().toUpper();
        bool edited = textBox.editedByPerson();
        for (const QPointer<forms::Control> &member : familiesOf_.value(field))
            edited = edited || (member && member->editedByPerson());
        if (!edited || shownTexts_.value(&textBox) == textBox.text()) return false;
        changed_.insert(field);
        return true;
    }

    const QSet<QString> &changedFields() const { return changed_; }

private:
    ZodeUtil::ManyLists &lists_;
    QHash<const forms::Control *, QString> shownTexts_;
    QHash<QString, QList<QPointer<forms::Control>>> familiesOf_;
    QSet<QString> changed_;
};

// The save of the display writes only what the person changed, for as long as the display lasts.
class ManyEditScope {
public:
    explicit ManyEditScope(ManyDisplay &display)
    {
        auto &many = state().many;
        many.Active = true;
        many.WritesBack = [&display](const forms::Control &textBox) { return display.changedByPerson(textBox); };
    }
    ~ManyEditScope() { state().many = ZodeUtil::ManyEditState{}; }
    ManyEditScope(const ManyEditScope &) = delete;
    ManyEditScope &operator=(const ManyEditScope &) = delete;
};

} // namespace

bool ComponentDialogs::EditMany(QString &sTagType, QVector<host::VariablesPtr> &vDataLists)
{
    sTagType = sTagType.toUpper();
    state().entry.CurrentTagType = sTagType;
    // Every list is checked before anything opens.
    ZodeUtil::ManyLists lists(sTagType, vDataLists);
    if (!projDb_) {
        forms::MsgBox(Translate(QStringLiteral("Method [EditMany] is not available unless project is initialized.")),
                      forms::vbCritical);
        return false;
    }
    const QString dialogName = dialogNameFor(sTagType);
    host::VariablesPtr shown = lists.shown();
    ManyDisplay display(lists);
    bool ok = false;
    {
        ManyEditScope scope(display);
        ok = ZodeUtil::EditComponent(dialogName, shown, this, [&](forms::Form &dialog) { display.prepare(dialog); });
    }
    if (ok) lists.writeChanged(display.changedFields());
    return ok;
}
